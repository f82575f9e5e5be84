#include "Modos.h"

#include "autoprueba/Autoprueba.h"
#include "autoprueba/Diagnostico.h"
#include "autoprueba/Informe.h"

#include <nucleo/Captura.h>
#include <panel/ControlPanel.h>
#include <panel/PanelFlotante.h>
#include <plataforma/Portapapeles.h>
#include <rebisco/EstadoApp.h>
#include <rebisco/Preferencias.h>
#include <vista/ListaHistorial.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>

namespace rebisco::Modos {

namespace {

namespace P = Preferencias;

struct Captura {
    double milisegundos = 0;
    long long numero = 0;
    bool imagen = false;
};

struct Carga {
    long long unicas = 0;
    bool repetidoCopiado = false;
    long long escriturasFallidas = 0;
    double total = 0; // ms
    Captura masLenta;
};

QString textoDeCarga(long long i) {
    return QStringLiteral("recorte de carga %1 ").arg(i) +
           QString(static_cast<qsizetype>((i * 7919) % 3800 + 200), u'a');
}

// Pone en el portapapeles lo de la vuelta i; dice si es algo que aún no se había copiado.
bool copiar(Autoprueba& a, long long i, Carga& carga, bool& escrito) {
    if (i % 100 == 0) {
        const QByteArray png = Autoprueba::png(480, 320, static_cast<int>(i));
        escrito = a.portapapeles.escribirPiezas({plataforma::Pieza{
            std::string(nucleo::TipoDato::png), plataforma::Datos(png.begin(), png.end())}});
        return true;
    }
    if (i % 37 == 0) {
        escrito = a.copiarTexto(QStringLiteral("recorte repetido ") + QString(200, u'a'));
        return !std::exchange(carga.repetidoCopiado, true);
    }
    escrito = a.copiarTexto(textoDeCarga(i));
    return true;
}

// Lo que haría el bucle de Qt entre dos copias de verdad: atender lo pendiente y borrar lo que
// se dejó para después. Toda la corrida va dentro de una llamada del bucle principal, y lo
// dejado para después desde aquí no se borraría hasta que acabe.
void volverAlBucle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

Carga cargar(Autoprueba& a, long long cuantas) {
    Carga carga;
    QElapsedTimer reloj;
    for (long long i = 1; i <= cuantas; ++i) {
        bool escrito = false;
        if (copiar(a, i, carga, escrito)) ++carga.unicas;
        if (!escrito) ++carga.escriturasFallidas;
        reloj.start();
        a.estado.darCambioPorVisto();
        a.estado.alCambiarPortapapeles();
        const double ms = static_cast<double>(reloj.nsecsElapsed()) / 1e6;
        carga.total += ms;
        if (ms > carga.masLenta.milisegundos) carga.masLenta = {ms, i, i % 100 == 0};
        volverAlBucle();
        if (i % 10'000 == 0)
            std::fprintf(stderr, "autoprueba: %lld de %lld capturas\n", i, cuantas);
    }
    return carga;
}

// Un recorte de la carga que es texto, hacia la mitad.
long long numeroDeTexto(long long cuantas) {
    long long n = std::max(cuantas / 2, 1LL);
    while (n > 1 && (n % 100 == 0 || n % 37 == 0))
        --n;
    return n;
}

double cronometrar(const std::function<void()>& trabajo) {
    QElapsedTimer reloj;
    reloj.start();
    trabajo();
    return static_cast<double>(reloj.nsecsElapsed()) / 1e6;
}

void guardar(const QString& ruta, const std::optional<QByteArray>& png) {
    QFile archivo(ruta);
    if (!png || !archivo.open(QIODevice::WriteOnly) || archivo.write(*png) != png->size())
        std::fprintf(stderr, "autoprueba: no se pudo guardar %s\n", qPrintable(ruta));
}

// El panel ya está en la pantalla, pintado; al ocultarlo, Qt lo sabe cuando llega el aviso.
bool expuesto(Autoprueba& a) {
    auto* panel = a.control.panel();
    return panel && panel->windowHandle() && panel->windowHandle()->isExposed();
}

void fotografiarLista(Autoprueba& a, const QString& carpeta) {
    a.control.mostrar();
    auto* panel = a.control.panel();
    auto* lista = panel ? panel->findChild<ListaHistorial*>() : nullptr;
    if (!lista || !a.hasta(3, [&] { return expuesto(a); })) {
        std::fprintf(stderr, "autoprueba: el panel no se mostró para las fotos de la lista\n");
        a.control.ocultar();
        return;
    }
    QDir().mkpath(carpeta);
    // Que la barra se haya desvanecido del todo.
    a.esperar(1.5);
    guardar(QDir(carpeta).filePath(QStringLiteral("lista-quieta.png")),
            Diagnostico::capturar(*panel, false));
    // Unos golpes de rueda, como quien baja por la lista; la foto sale a mitad del gesto.
    for (int golpe = 0; golpe < 8; ++golpe) {
        const QPointF centro = lista->viewport()->rect().center();
        QWheelEvent rueda(centro, lista->viewport()->mapToGlobal(centro), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(lista->viewport(), &rueda);
        a.esperar(0.03);
    }
    guardar(QDir(carpeta).filePath(QStringLiteral("lista-desplazando.png")),
            Diagnostico::capturar(*panel, false));
    a.control.ocultar();
    a.hasta(3, [&] { return !expuesto(a); });
}

// Abre el panel, espera a que se vea y lo cierra, tantas veces; devuelve los segundos.
double abrirYCerrar(Autoprueba& a, int veces) {
    QElapsedTimer reloj;
    reloj.start();
    for (int vez = 0; vez < veces; ++vez) {
        a.control.mostrar();
        a.hasta(3, [&] { return expuesto(a); });
        a.control.ocultar();
        a.hasta(3, [&] { return !expuesto(a); });
        volverAlBucle();
    }
    return static_cast<double>(reloj.elapsed()) / 1000.0;
}

QString megasConSigno(double megas) {
    char texto[32];
    std::snprintf(texto, sizeof texto, "%+.1f MB", megas);
    return QString::fromUtf8(texto);
}

qint64 recortesGuardados(Autoprueba& a) {
    auto* almacen = a.estado.almacenAbierto();
    if (!almacen) return 0;
    try {
        return almacen->estadisticas().recortes;
    } catch (const nucleo::ErrorAlmacen&) {
        return 0;
    }
}

double megasDeLaBase(Autoprueba& a) {
    return static_cast<double>(a.tamanoDeLaBase()) / (1024.0 * 1024.0);
}

} // namespace

void carga(Autoprueba& a) {
    const long long cuantas =
        Informe::capturasDeCarga(qEnvironmentVariableIsSet("REBISCO_CARGA")
                                     ? std::optional(qEnvironmentVariable("REBISCO_CARGA"))
                                     : std::nullopt);
    auto& preferencias = a.estado.preferencias();
    preferencias.set(QLatin1String(P::maximoRecortes), 10'000'000);
    // Las imágenes de una carga grande pasan del tope de espacio, que también se aparta
    // mientras dura: la carga quiere ver guardado todo lo único.
    const QVariant limitarEspacio = preferencias.object(QLatin1String(P::limitarEspacio));
    preferencias.set(QLatin1String(P::limitarEspacio), false);
    a.medir(QStringLiteral("memoria al arrancar"), Informe::megas(Autoprueba::memoria()));

    const Carga carga = cargar(a, cuantas);
    const qint64 guardados = recortesGuardados(a);
    a.comprobar(QStringLiteral("todas las capturas únicas quedaron guardadas"),
                guardados == carga.unicas, [&] {
                    auto detalle =
                        QStringLiteral("total=%1 esperado=%2").arg(guardados).arg(carga.unicas);
                    if (carga.escriturasFallidas > 0)
                        detalle +=
                            QStringLiteral(" escrituras fallidas=%1").arg(carga.escriturasFallidas);
                    return detalle;
                });
    a.medir(QStringLiteral("capturas"), QString::number(cuantas) + QStringLiteral(" en ") +
                                            Informe::segundos(carga.total / 1000));
    a.medir(QStringLiteral("tiempo medio por captura"),
            Informe::milisegundos(cuantas > 0 ? carga.total / static_cast<double>(cuantas) : 0));
    a.medir(QStringLiteral("captura más lenta"),
            Informe::milisegundos(carga.masLenta.milisegundos));
    std::fprintf(stderr, "autoprueba: la más lenta fue la %lld (%s)\n", carga.masLenta.numero,
                 carga.masLenta.imagen ? "imagen" : "texto");
    a.medir(QStringLiteral("memoria tras la carga"), Informe::megas(Autoprueba::memoria()));
    a.medir(QStringLiteral("base en disco tras la carga"), Informe::megas(megasDeLaBase(a)));

    const long long buscado = numeroDeTexto(cuantas);
    const QString prefijo = QStringLiteral("recorte de carga %1 ").arg(buscado);
    const double busqueda =
        cronometrar([&] { a.estado.buscar(QStringLiteral("carga %1").arg(buscado), false); });
    a.medir(QStringLiteral("búsqueda de un recorte entre ") + QString::number(a.estado.total()),
            Informe::milisegundos(busqueda));
    a.comprobar(QStringLiteral("la búsqueda encuentra el recorte"),
                std::ranges::any_of(a.estado.recortes(),
                                    [&](const nucleo::Recorte& r) {
                                        return QString::fromStdString(r.vista).startsWith(prefijo);
                                    }),
                [&] {
                    return QStringLiteral("«%1» dio %2 recortes")
                        .arg(a.estado.busqueda())
                        .arg(a.estado.recortes().size());
                });
    a.medir(QStringLiteral("búsqueda sin resultados"), Informe::milisegundos(cronometrar([&] {
                a.estado.buscar(QStringLiteral("recorte que no existe"), false);
            })));
    a.estado.buscar(QString(), false);
    a.medir(QStringLiteral("recargar la lista completa"),
            Informe::milisegundos(cronometrar([&] { a.estado.recargar(false); })));

    if (qEnvironmentVariableIsSet("REBISCO_CAPTURAS"))
        fotografiarLista(a, qEnvironmentVariable("REBISCO_CAPTURAS"));

    const double inicial = Autoprueba::memoria();
    a.medir(QStringLiteral("120 aperturas del panel"), Informe::segundos(abrirYCerrar(a, 120)));
    const double tras120 = Autoprueba::memoria();
    a.medir(QStringLiteral("memoria tras abrir el panel 120 veces"),
            Informe::megas(tras120) + QStringLiteral(" (antes ") + Informe::megas(inicial) + u')');
    abrirYCerrar(a, 240);
    const double tras360 = Autoprueba::memoria();
    const double crecimiento = tras360 - tras120;
    a.medir(QStringLiteral("memoria tras otras 240 aperturas"),
            Informe::megas(tras360) + QStringLiteral(" (") + megasConSigno(crecimiento) + u')');
    if (qEnvironmentVariableIsSet("REBISCO_SANITIZADOR")) {
        a.omitir(QStringLiteral("abrir el panel no acumula memoria"),
                 QStringLiteral("con los sanitizadores la memoria residente no dice nada"));
    } else {
        a.comprobar(QStringLiteral("abrir el panel no acumula memoria"), crecimiento < 6, [&] {
            return megasConSigno(crecimiento) + QStringLiteral(" en 240 aperturas");
        });
    }

    preferencias.set(QLatin1String(P::maximoRecortes), 500);
    preferencias.set(QLatin1String(P::limitarEspacio), limitarEspacio);
    const qint64 antes = recortesGuardados(a);
    const double baseAntes = megasDeLaBase(a);
    a.medir(QStringLiteral("recorte a 500 recortes"),
            Informe::milisegundos(cronometrar([&] { a.estado.limpiar(); })));
    const qint64 despues = recortesGuardados(a);
    const qint64 esperados = std::min<qint64>(antes, 500);
    a.comprobar(QStringLiteral("el tope deja 500 recortes"), despues == esperados,
                [&] { return QStringLiteral("total=%1 esperado=%2").arg(despues).arg(esperados); });
    a.medir(QStringLiteral("base en disco tras el recorte"), Informe::megas(megasDeLaBase(a)) +
                                                                 QStringLiteral(" (antes ") +
                                                                 Informe::megas(baseAntes) + u')');
    a.medir(QStringLiteral("memoria al final"), Informe::megas(Autoprueba::memoria()));
}

} // namespace rebisco::Modos
