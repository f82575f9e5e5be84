// La mudanza desde olvane, por el camino del arranque de un usuario, con las carpetas XDG
// llevadas un momento a una carpeta de usar y tirar: el historial y los ajustes de la corrida
// no se tocan.
#include "Modos.h"

#include "autoprueba/Autoprueba.h"

#include <nucleo/Almacen.h>
#include <nucleo/Captura.h>
#include <plataforma/Teclado.h>
#include <rebisco/Mudanza.h>
#include <rebisco/Preferencias.h>

#include <QFile>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <variant>

namespace rebisco::Funcional {

namespace {

namespace fs = std::filesystem;
namespace M = plataforma::Modificador;
namespace P = Preferencias;

// XDG_DATA_HOME y XDG_CONFIG_HOME dentro de una carpeta temporal mientras vive; luego, como
// estaban.
class CarpetasProvisionales {
public:
    CarpetasProvisionales() {
        for (auto& [variable, antes] : guardadas) {
            antes = qEnvironmentVariableIsSet(variable) ? std::optional(qgetenv(variable))
                                                        : std::nullopt;
        }
        qputenv("XDG_DATA_HOME", QFile::encodeName(raiz.filePath(QStringLiteral("datos"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(raiz.filePath(QStringLiteral("config"))));
    }
    ~CarpetasProvisionales() {
        for (const auto& [variable, antes] : guardadas) {
            if (antes)
                qputenv(variable, *antes);
            else
                qunsetenv(variable);
        }
    }
    CarpetasProvisionales(const CarpetasProvisionales&) = delete;
    CarpetasProvisionales& operator=(const CarpetasProvisionales&) = delete;

    // Si Qt ya las ve ahí: si no, la mudanza iría a las carpetas de verdad y no se hace.
    bool enUso() const {
        const auto dentro = [this](QStandardPaths::StandardLocation donde) {
            return QStandardPaths::writableLocation(donde).startsWith(raiz.path() + u'/');
        };
        return raiz.isValid() && dentro(QStandardPaths::GenericDataLocation) &&
               dentro(QStandardPaths::GenericConfigLocation);
    }
    fs::path datos() const {
        return QFile::encodeName(raiz.filePath(QStringLiteral("datos"))).toStdString();
    }
    fs::path config() const {
        return QFile::encodeName(raiz.filePath(QStringLiteral("config"))).toStdString();
    }
    fs::path olvane() const { return datos() / "olvane" / "historial.sqlite"; }
    fs::path nuestro() const { return datos() / "rebisco" / "historial.sqlite"; }

private:
    QTemporaryDir raiz;
    std::pair<const char*, std::optional<QByteArray>> guardadas[2] = {{"XDG_DATA_HOME", {}},
                                                                      {"XDG_CONFIG_HOME", {}}};
};

nucleo::RecorteNuevo deTexto(const std::string& texto) {
    const auto resultado = nucleo::Captura::interpretar(
        {.tipos = {std::string(nucleo::TipoDato::texto)},
         .datos = {{std::string(nucleo::TipoDato::texto),
                    nucleo::Bytes(texto.begin(), texto.end())}}},
        {.ignorarConfidencial = true, .guardarImagenes = true, .bytesMaximos = 1 << 20});
    return std::get<nucleo::RecorteNuevo>(resultado);
}

// Lo que se ve de un historial: cada recorte con su vista y si está fijado, en orden.
QStringList contenido(nucleo::Almacen& almacen) {
    QStringList lista;
    for (const auto& r : almacen.listar("", 100000))
        lista << QString::fromStdString(r.vista) +
                     (r.fijado ? QStringLiteral(" (fijado)") : QString());
    return lista;
}

std::optional<QStringList> contenido(const fs::path& base) {
    std::error_code fallo;
    if (!fs::exists(base, fallo)) return std::nullopt;
    try {
        nucleo::Almacen almacen(base);
        return contenido(almacen);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::unique_ptr<PreferenciasEnMemoria> preferenciasNuevas() {
    auto preferencias = std::make_unique<PreferenciasEnMemoria>();
    preferencias->registrar(P::registrados());
    return preferencias;
}

// Las claves con un valor guardado distinto del registrado.
QStringList cambiadas(const AlmacenPreferencias& preferencias) {
    QStringList claves;
    const auto registrados = P::registrados();
    for (const char* clave : Mudanza::clavesQueSeMudan)
        if (preferencias.object(clave) != registrados.value(clave))
            claves << QString::fromLatin1(clave);
    for (const char* clave : {P::huellaConocida, P::mudanzaDeOlvane})
        if (preferencias.object(clave).isValid()) claves << QString::fromLatin1(clave);
    return claves;
}

} // namespace

void mudanza(Autoprueba& a) {
    const QString nombreHistorial =
        QStringLiteral("la mudanza trae el historial de olvane completo, aunque esté abierto");
    const QString nombreAjustes = QStringLiteral("y trae los ajustes que corresponden, pero no la "
                                                 "huella de olvane ni lo que no conoce");
    const QString nombreSegunda = QStringLiteral("una segunda vez no pisa nada");
    const QString nombreSinOlvane = QStringLiteral("sin olvane no hace nada");
    // El arranque de un usuario, no el de una prueba, que se salta la mudanza.
    const Entorno normal{};

    {
        CarpetasProvisionales carpetas;
        if (!carpetas.enUso()) {
            const auto motivo =
                QStringLiteral("no se pudieron llevar las carpetas XDG a una temporal");
            for (const auto& nombre : {nombreHistorial, nombreAjustes, nombreSegunda})
                a.omitir(nombre, motivo);
        } else {
            // olvane, abierta: su historial con un fijado y lo último aún en el registro WAL.
            auto olvane = std::make_unique<nucleo::Almacen>(carpetas.olvane());
            const auto ahora = std::chrono::system_clock::now();
            for (int i = 1; i <= 6; ++i)
                olvane->guardar(deTexto("de olvane " + std::to_string(i)),
                                ahora - std::chrono::minutes(10 - i));
            olvane->fijar(olvane->listar("de olvane 2", 1).front().id, true);
            const QStringList deOlvane = contenido(*olvane);
            {
                PreferenciasEnArchivo suyas(carpetas.config() / "olvane" / "preferencias.json");
                suyas.set(P::pegarAlElegir, false);
                suyas.set(P::maximoRecortes, 200);
                suyas.set(P::atajoCodigo, 11);
                suyas.set(P::atajoModificadores, M::control | M::opcion);
                suyas.set(P::yaSeAbrio, true);
                suyas.set(P::huellaConocida, QStringLiteral("huella de olvane"));
                suyas.set(QStringLiteral("temaDeOlvane"), QStringLiteral("oscuro"));
            }

            auto nuestras = preferenciasNuevas();
            Mudanza::traerDeOlvaneSiHaceFalta(normal, *nuestras);
            const auto traido = contenido(carpetas.nuestro());
            a.comprobar(nombreHistorial, deOlvane.size() == 6 && traido == deOlvane, [&] {
                return QStringLiteral("olvane: [%1]; traído: %2")
                    .arg(deOlvane.join(QStringLiteral(", ")),
                         traido ? u'[' + traido->join(QStringLiteral(", ")) + u']'
                                : QStringLiteral("nada"));
            });

            const QStringList esperadas{QString(P::maximoRecortes), QString(P::pegarAlElegir),
                                        QString(P::atajoCodigo),    QString(P::atajoModificadores),
                                        QString(P::yaSeAbrio),      QString(P::mudanzaDeOlvane)};
            auto vistas = cambiadas(*nuestras);
            vistas.sort();
            auto ordenadas = esperadas;
            ordenadas.sort();
            const bool valores =
                nuestras->object(P::pegarAlElegir) == QVariant(false) &&
                nuestras->integer(P::maximoRecortes) == 200 &&
                nuestras->integer(P::atajoCodigo) == 11 &&
                nuestras->integer(P::atajoModificadores) == (M::control | M::opcion) &&
                nuestras->boolean(P::yaSeAbrio) && nuestras->boolean(P::mudanzaDeOlvane) &&
                !nuestras->object(QStringLiteral("temaDeOlvane")).isValid() &&
                !nuestras->object(P::huellaConocida).isValid();
            a.comprobar(nombreAjustes, valores && vistas == ordenadas, [&] {
                return QStringLiteral("cambiadas: %1; esperadas: %2")
                    .arg(vistas.join(QStringLiteral(", ")), ordenadas.join(QStringLiteral(", ")));
            });

            // olvane sigue: copia algo y cambia un ajuste; el usuario cambió uno de los traídos.
            olvane->guardar(deTexto("de olvane, después"), std::chrono::system_clock::now());
            {
                PreferenciasEnArchivo suyas(carpetas.config() / "olvane" / "preferencias.json");
                suyas.set(P::maximoRecortes, 300);
                suyas.set(P::megasMaximos, 5);
            }
            nuestras->set(P::pegarAlElegir, true);
            Mudanza::traerDeOlvaneSiHaceFalta(normal, *nuestras);
            const auto otraVez = contenido(carpetas.nuestro());
            a.comprobar(
                nombreSegunda,
                otraVez == traido && nuestras->integer(P::maximoRecortes) == 200 &&
                    nuestras->integer(P::megasMaximos) == 20 && nuestras->boolean(P::pegarAlElegir),
                [&] {
                    return QStringLiteral("historial: %1; maximoRecortes=%2 "
                                          "megasMaximos=%3 pegarAlElegir=%4")
                        .arg(otraVez ? otraVez->join(QStringLiteral(", ")) : QStringLiteral("nada"))
                        .arg(nuestras->integer(P::maximoRecortes))
                        .arg(nuestras->integer(P::megasMaximos))
                        .arg(nuestras->boolean(P::pegarAlElegir));
                });
        }
    }

    {
        CarpetasProvisionales vacias;
        if (!vacias.enUso()) {
            a.omitir(nombreSinOlvane,
                     QStringLiteral("no se pudieron llevar las carpetas XDG a una temporal"));
        } else {
            auto nuestras = preferenciasNuevas();
            Mudanza::traerDeOlvaneSiHaceFalta(normal, *nuestras);
            std::error_code fallo;
            const bool sinCarpeta = !fs::exists(vacias.datos() / "rebisco", fallo);
            const auto tocadas = cambiadas(*nuestras);
            a.comprobar(nombreSinOlvane, sinCarpeta && tocadas.isEmpty(), [&] {
                return QStringLiteral("creó la carpeta de datos=%1 ajustes cambiados: %2")
                    .arg(!sinCarpeta)
                    .arg(tocadas.join(QStringLiteral(", ")));
            });
        }
    }
}

} // namespace rebisco::Funcional
