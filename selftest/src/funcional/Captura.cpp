// La captura de punta a punta: lo que se copia en el portapapeles del escritorio llega al
// historial como debe, o no llega si no debe.
#include "Modos.h"

#include "autoprueba/Autoprueba.h"

#include <nucleo/Almacen.h>
#include <nucleo/Captura.h>
#include <plataforma/Portapapeles.h>
#include <rebisco/EstadoApp.h>

#include <QImage>

#include <algorithm>

namespace rebisco::Funcional {

namespace {

using nucleo::ClaseRecorte;
namespace TipoDato = nucleo::TipoDato;

// El vigilante lee en otro hilo; en una máquina cargada puede tardar.
constexpr double plazoCaptura = 6;

plataforma::Datos bytes(const QByteArray& datos) {
    return plataforma::Datos(datos.begin(), datos.end());
}

plataforma::Datos bytes(const QString& texto) {
    return bytes(texto.toUtf8());
}

plataforma::Pieza pieza(std::string_view tipo, plataforma::Datos datos) {
    return {std::string(tipo), std::move(datos)};
}

std::optional<nucleo::Recorte> conVista(Autoprueba& a, const QString& vista) {
    const auto& recortes = a.estado.recortes();
    const auto r = std::find_if(recortes.begin(), recortes.end(),
                                [&](const auto& r) { return r.vista == vista.toStdString(); });
    if (r == recortes.end()) return std::nullopt;
    return *r;
}

long cuantosConVista(Autoprueba& a, const QString& vista) {
    return std::count_if(a.estado.recortes().begin(), a.estado.recortes().end(),
                         [&](const auto& r) { return r.vista == vista.toStdString(); });
}

std::vector<nucleo::Representacion> representaciones(Autoprueba& a, std::int64_t id) {
    auto* almacen = a.estado.almacenAbierto();
    if (!almacen) return {};
    try {
        return almacen->representaciones(id);
    } catch (const nucleo::ErrorAlmacen&) {
        return {};
    }
}

// Espera a que el historial tenga un recorte más que antes.
bool esperarUnoMas(Autoprueba& a, qint64 antes) {
    return a.hasta(plazoCaptura, [&] { return a.estado.total() > antes; });
}

QString tipos(const std::vector<nucleo::Representacion>& reps) {
    QStringList nombres;
    for (const auto& r : reps)
        nombres << QString::fromStdString(r.tipo);
    return nombres.join(QStringLiteral(", "));
}

void capturaTexto(Autoprueba& a, const QStringList& textos) {
    const qint64 antes = a.estado.total();
    // Cada copia espera a la anterior: son tres copias del usuario, no una.
    for (const auto& texto : textos) {
        const qint64 previo = a.estado.total();
        if (a.copiarTexto(texto)) esperarUnoMas(a, previo);
    }
    const bool todos = std::all_of(textos.begin(), textos.end(),
                                   [&](const auto& t) { return cuantosConVista(a, t) == 1; });
    a.comprobar(QStringLiteral("captura texto"), todos && a.estado.total() == antes + textos.size(),
                [&] {
                    return QStringLiteral("total=%1 esperado=%2")
                        .arg(a.estado.total())
                        .arg(antes + textos.size());
                });
}

void clasificaEnlace(Autoprueba& a) {
    const QString enlace = QStringLiteral("https://rebisco.example.org/autoprueba?enlace=1");
    const qint64 antes = a.estado.total();
    if (a.copiarTexto(enlace)) esperarUnoMas(a, antes);
    const auto recorte = conVista(a, enlace);
    a.comprobar(
        QStringLiteral("clasifica un enlace"), recorte && recorte->clase == ClaseRecorte::enlace,
        [&] {
            if (!recorte) return QStringLiteral("no se guardó");
            return QStringLiteral("clase=%1").arg(QString::fromUtf8(nucleo::valor(recorte->clase)));
        });
}

void capturaImagen(Autoprueba& a) {
    const QByteArray png = Autoprueba::png(480, 320, 17);
    const QString vista = QStringLiteral("480 × 320");
    const qint64 antes = a.estado.total();
    if (a.portapapeles.escribirPiezas({pieza(TipoDato::png, bytes(png))})) esperarUnoMas(a, antes);
    const auto recorte = conVista(a, vista);
    const QImage miniatura = recorte && recorte->miniatura
                                 ? QImage::fromData(recorte->miniatura->data(),
                                                    static_cast<int>(recorte->miniatura->size()))
                                 : QImage();
    const auto reps =
        recorte ? representaciones(a, recorte->id) : std::vector<nucleo::Representacion>{};
    const bool pngIntacto =
        reps.size() == 1 && reps[0].tipo == TipoDato::png && reps[0].datos == bytes(png);
    const bool conMiniatura = !miniatura.isNull() &&
                              std::max(miniatura.width(), miniatura.height()) <= 320 &&
                              miniatura.width() > miniatura.height();
    a.comprobar(QStringLiteral("captura una imagen con miniatura"),
                recorte && recorte->clase == ClaseRecorte::imagen && conMiniatura && pngIntacto,
                [&] {
                    if (!recorte)
                        return QStringLiteral("no hay un recorte «%1» (total=%2 esperado=%3)")
                            .arg(vista)
                            .arg(a.estado.total())
                            .arg(antes + 1);
                    return QStringLiteral("clase=%1, miniatura %2 × %3, representaciones: %4%5")
                        .arg(QString::fromUtf8(nucleo::valor(recorte->clase)))
                        .arg(miniatura.width())
                        .arg(miniatura.height())
                        .arg(tipos(reps),
                             pngIntacto ? QString() : QStringLiteral(" (el PNG no es el copiado)"));
                });
}

void capturaFormato(Autoprueba& a) {
    const QString texto = QStringLiteral("texto con formato de la autoprueba");
    const auto rtf = bytes(QByteArray("{\\rtf1\\ansi texto con {\\b formato} de la autoprueba}"));
    const auto html = bytes(QByteArray("<p>texto con <b>formato</b> de la autoprueba</p>"));
    const qint64 antes = a.estado.total();
    if (a.portapapeles.escribirPiezas({pieza(TipoDato::texto, bytes(texto)),
                                       pieza(TipoDato::rtf, rtf), pieza(TipoDato::html, html)}))
        esperarUnoMas(a, antes);
    const auto recorte = conVista(a, texto);
    const auto reps =
        recorte ? representaciones(a, recorte->id) : std::vector<nucleo::Representacion>{};
    const std::vector<nucleo::Representacion> esperadas{
        {std::string(TipoDato::texto), bytes(texto)},
        {std::string(TipoDato::rtf), rtf},
        {std::string(TipoDato::html), html},
    };
    a.comprobar(QStringLiteral("captura texto con formato"),
                recorte && recorte->clase == ClaseRecorte::texto && reps == esperadas, [&] {
                    if (!recorte) return QStringLiteral("no se guardó");
                    return QStringLiteral("representaciones: %1").arg(tipos(reps));
                });
}

void ignoraConfidencial(Autoprueba& a) {
    // Como lo dejan los gestores de contraseñas: el texto y la marca de que es secreto.
    const QString secreto = QStringLiteral("contraseña de la autoprueba 7Qx!");
    const qint64 antes = a.estado.total();
    const bool escrito = a.portapapeles.escribirPiezas(
        {pieza(TipoDato::texto, bytes(secreto)),
         pieza(nucleo::Captura::marcasConfidenciales[0], bytes(QByteArray("secret")))});
    const auto anunciados = a.tiposEnPortapapeles();
    const bool marcado = std::find(anunciados.begin(), anunciados.end(),
                                   nucleo::Captura::marcasConfidenciales[0]) != anunciados.end();
    // Lo que no debe pasar se deja tiempo de sobra para pasar.
    a.esperar(2);
    const bool ignorado = a.estado.total() == antes && !conVista(a, secreto);
    // El mismo texto sin la marca sí se guarda: era la marca lo que lo dejaba fuera.
    const bool sinMarca =
        a.copiarTexto(secreto) && esperarUnoMas(a, antes) && conVista(a, secreto).has_value();
    a.comprobar(QStringLiteral("ignora lo confidencial"),
                escrito && marcado && ignorado && sinMarca, [&] {
                    if (!escrito || !marcado)
                        return QStringLiteral("el portapapeles no anunció la marca de secreto");
                    if (!ignorado)
                        return QStringLiteral("se guardó (total=%1 esperado=%2)")
                            .arg(a.estado.total())
                            .arg(antes);
                    return QStringLiteral("tampoco se guardó el mismo texto sin la marca");
                });
}

void repetidoSube(Autoprueba& a, const QString& texto) {
    const qint64 antes = a.estado.total();
    const bool noEraElPrimero =
        !a.estado.recortes().empty() && a.estado.recortes().front().vista != texto.toStdString();
    if (a.copiarTexto(texto))
        a.hasta(plazoCaptura, [&] {
            return !a.estado.recortes().empty() &&
                   a.estado.recortes().front().vista == texto.toStdString();
        });
    const bool arriba =
        !a.estado.recortes().empty() && a.estado.recortes().front().vista == texto.toStdString();
    a.comprobar(QStringLiteral("lo repetido sube sin duplicarse"),
                noEraElPrimero && arriba && cuantosConVista(a, texto) == 1 &&
                    a.estado.total() == antes,
                [&] {
                    return QStringLiteral("arriba=%1, copias=%2, total=%3 esperado=%4")
                        .arg(arriba ? QStringLiteral("sí") : QStringLiteral("no"))
                        .arg(cuantosConVista(a, texto))
                        .arg(a.estado.total())
                        .arg(antes);
                });
}

} // namespace

void captura(Autoprueba& a) {
    const QStringList textos{
        QStringLiteral("primer texto de la autoprueba"),
        QStringLiteral("segundo texto de la autoprueba"),
        QStringLiteral("tercer texto de la autoprueba"),
    };
    capturaTexto(a, textos);
    clasificaEnlace(a);
    capturaImagen(a);
    capturaFormato(a);
    ignoraConfidencial(a);
    repetidoSube(a, textos.front());
}

} // namespace rebisco::Funcional
