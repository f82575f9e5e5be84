#include "funcional/Copias.h"

#include "autoprueba/Autoprueba.h"

#include <rebisco/EstadoApp.h>

#include <nucleo/Captura.h>
#include <plataforma/Portapapeles.h>

#include <QDateTime>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>

namespace rebisco::Copias {

QString unico(const QString& base) {
    static int cuenta = 0;
    return QStringLiteral("%1 %2-%3")
        .arg(base)
        .arg(QDateTime::currentMSecsSinceEpoch())
        .arg(++cuenta);
}

std::vector<nucleo::Recorte> todos(Autoprueba& a) {
    auto* almacen = a.estado.almacenAbierto();
    if (!almacen) return {};
    try {
        return almacen->listar("", 1'000'000);
    } catch (const nucleo::ErrorAlmacen&) {
        return {};
    }
}

std::optional<nucleo::Recorte> buscar(Autoprueba& a, const QString& texto) {
    const auto buscado = texto.toStdString();
    for (auto& recorte : todos(a))
        if (recorte.vista == buscado) return recorte;
    return std::nullopt;
}

std::optional<nucleo::Recorte> empiezaPor(Autoprueba& a, const QString& comienzo) {
    const auto buscado = comienzo.toStdString();
    for (auto& recorte : todos(a))
        if (recorte.vista.starts_with(buscado)) return recorte;
    return std::nullopt;
}

std::int64_t ultimoId(Autoprueba& a) {
    std::int64_t mayor = 0;
    for (const auto& recorte : todos(a))
        mayor = std::max(mayor, recorte.id);
    return mayor;
}

std::vector<nucleo::Recorte> despuesDe(Autoprueba& a, std::int64_t id) {
    auto lista = todos(a);
    std::erase_if(lista, [id](const nucleo::Recorte& r) { return r.id <= id; });
    return lista;
}

namespace {

bool copiarDeFuera(Autoprueba& a, const QByteArray& datos, const QString& tipo,
                   const std::function<bool()>& sinXclip) {
    const auto xclip = QStandardPaths::findExecutable(QStringLiteral("xclip"));
    // Sin xclip escribe el propio proceso: lo copiado en una ventana propia también se captura.
    if (xclip.isEmpty()) return sinXclip();
    const auto antes = a.portapapeles.contadorCambios();
    QProcess proceso;
    // xclip se queda sirviendo en segundo plano hasta que otro toma el portapapeles.
    proceso.setStandardOutputFile(QProcess::nullDevice());
    proceso.setStandardErrorFile(QProcess::nullDevice());
    QStringList argumentos{QStringLiteral("-selection"), QStringLiteral("clipboard")};
    if (!tipo.isEmpty()) argumentos << QStringLiteral("-t") << tipo;
    argumentos << QStringLiteral("-i");
    proceso.start(xclip, argumentos);
    if (!proceso.waitForStarted(5000)) return false;
    proceso.write(datos);
    proceso.closeWriteChannel();
    if (!proceso.waitForFinished(20000)) {
        proceso.kill();
        proceso.waitForFinished(1000);
        return false;
    }
    return a.hasta(10, [&] { return a.portapapeles.contadorCambios() != antes; });
}

} // namespace

bool copiar(Autoprueba& a, const QString& texto) {
    return copiarDeFuera(a, texto.toUtf8(), QString(), [&] { return a.copiarTexto(texto); });
}

bool copiarImagen(Autoprueba& a, const QByteArray& png) {
    return copiarDeFuera(a, png, QStringLiteral("image/png"), [&] {
        return a.portapapeles.escribirPiezas(
            {{std::string(nucleo::TipoDato::png), plataforma::Datos(png.begin(), png.end())}});
    });
}

bool copiarYEsperar(Autoprueba& a, const QString& texto, double segundos) {
    if (!copiar(a, texto)) return false;
    return a.hasta(segundos, [&] { return buscar(a, texto).has_value(); });
}

void dejarVerCambio(Autoprueba& a) {
    // Cinco vueltas del vigilante, que mira cada 0,4 s aunque el sistema no avise.
    a.esperar(2.0);
}

} // namespace rebisco::Copias
