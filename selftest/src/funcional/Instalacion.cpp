// Dónde corre el programa y qué código es: fuera de sitio en una imagen de solo lectura o en
// una carpeta temporal, en su sitio instalado; la huella de la compilación y su anotación.
#include "Modos.h"

#include "autoprueba/Autoprueba.h"

#include <rebisco/EstadoApp.h>
#include <rebisco/InicioSesion.h>
#include <rebisco/Instalacion.h>
#include <rebisco/Preferencias.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>

namespace rebisco::Funcional {

namespace {

namespace fs = std::filesystem;
namespace P = Preferencias;

// Los de mountinfo escriben el espacio, el tabulador, el salto y la barra inversa en octal.
QString sinEscapes(const QString& campo) {
    QString texto;
    for (qsizetype i = 0; i < campo.size(); ++i) {
        if (campo[i] == u'\\' && i + 3 < campo.size()) {
            bool bien = false;
            const int valor = campo.mid(i + 1, 3).toInt(&bien, 8);
            if (bien) {
                texto += QChar(valor);
                i += 3;
                continue;
            }
        }
        texto += campo[i];
    }
    return texto;
}

bool bajo(const QString& ruta, const QString& carpeta) {
    const QString limpia = QDir::cleanPath(carpeta);
    return ruta == limpia || ruta.startsWith(limpia + u'/');
}

bool bajoCarpetaTemporal(const QString& ruta) {
    QStringList temporales{QStringLiteral("/tmp"), QStringLiteral("/var/tmp")};
    if (const char* propia = std::getenv("TMPDIR"); propia && *propia == '/')
        temporales << QString::fromLocal8Bit(propia);
    for (const auto& carpeta : temporales)
        if (bajo(ruta, carpeta) || bajo(ruta, QDir(carpeta).canonicalPath())) return true;
    return false;
}

// Un montaje de solo lectura de un disco o de una imagen (no uno del sistema en memoria), fuera
// de las carpetas temporales: donde estaría un programa abierto desde la imagen de instalación.
std::optional<QString> montajeDeSoloLectura() {
    static const std::set<QString> deDisco{
        QStringLiteral("iso9660"), QStringLiteral("udf"),     QStringLiteral("squashfs"),
        QStringLiteral("erofs"),   QStringLiteral("ext2"),    QStringLiteral("ext3"),
        QStringLiteral("ext4"),    QStringLiteral("xfs"),     QStringLiteral("btrfs"),
        QStringLiteral("vfat"),    QStringLiteral("exfat"),   QStringLiteral("ntfs"),
        QStringLiteral("ntfs3"),   QStringLiteral("hfsplus"), QStringLiteral("overlay")};
    QFile montajes(QStringLiteral("/proc/self/mountinfo"));
    if (!montajes.open(QIODevice::ReadOnly)) return std::nullopt;
    while (!montajes.atEnd()) {
        const QString linea = QString::fromUtf8(montajes.readLine()).trimmed();
        const auto partes = linea.split(QStringLiteral(" - "));
        if (partes.size() != 2) continue;
        const auto propios = partes[0].split(u' ');
        const auto delSistema = partes[1].split(u' ');
        if (propios.size() < 6 || delSistema.size() < 3) continue;
        const QString punto = sinEscapes(propios[4]);
        const QString tipo = delSistema[0];
        const bool soloLectura = propios[5].split(u',').contains(QStringLiteral("ro")) ||
                                 delSistema[2].split(u',').contains(QStringLiteral("ro"));
        if (!soloLectura || bajoCarpetaTemporal(punto)) continue;
        if (deDisco.contains(tipo) || tipo.startsWith(QStringLiteral("fuse."))) return punto;
    }
    return std::nullopt;
}

// El build-id que dice readelf del programa, si hay readelf.
std::optional<QString> buildIdSegunReadelf(const QString& programa) {
    const auto readelf = QStandardPaths::findExecutable(QStringLiteral("readelf"));
    if (readelf.isEmpty()) return std::nullopt;
    QProcess proceso;
    // Sus textos en inglés, que son los que se buscan.
    auto entorno = QProcessEnvironment::systemEnvironment();
    entorno.remove(QStringLiteral("LANGUAGE"));
    entorno.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    proceso.setProcessEnvironment(entorno);
    proceso.start(readelf, {QStringLiteral("-n"), programa});
    if (!proceso.waitForFinished(10000)) {
        proceso.kill();
        proceso.waitForFinished(1000);
        return QString();
    }
    const auto salida = QString::fromUtf8(proceso.readAllStandardOutput());
    const auto encontrado =
        QRegularExpression(QStringLiteral("Build ID: ([0-9a-f]+)")).match(salida);
    return encontrado.hasMatch()
               ? encontrado.captured(1)
               : QStringLiteral("salida %1: %2 %3")
                     .arg(proceso.exitCode())
                     .arg(salida.left(200), QString::fromUtf8(proceso.readAllStandardError()));
}

QString carpetaPersonalDeVerdad() {
    // HOME puede apuntar a una carpeta de usar y tirar; la de la cuenta es donde se instala.
    if (const passwd* cuenta = ::getpwuid(::getuid()); cuenta && cuenta->pw_dir)
        return QString::fromLocal8Bit(cuenta->pw_dir);
    return QDir::homePath();
}

} // namespace

void instalacion(Autoprueba& a) {
    const QString nombreImagen =
        QStringLiteral("desde la imagen de instalación pide que la muevan");
    if (const auto montaje = montajeDeSoloLectura()) {
        a.comprobar(nombreImagen, Instalacion::fueraDeSitio(montaje->toStdString()), [&] {
            return QStringLiteral("en %1 no se cree fuera de sitio").arg(*montaje);
        });
    } else {
        a.omitir(nombreImagen, QStringLiteral("no hay ningún montaje de solo lectura de un disco o "
                                              "una imagen donde probarlo"));
    }

    {
        // Un programa recién descargado o desempaquetado en una carpeta temporal.
        QTemporaryDir temporal;
        const QString ruta = temporal.filePath(QStringLiteral("recibida/rebisco"));
        bool creada =
            temporal.isValid() && QDir().mkpath(temporal.filePath(QStringLiteral("recibida")));
        if (creada) {
            QFile programa(ruta);
            creada = programa.open(QIODevice::WriteOnly) &&
                     programa.setPermissions(programa.permissions() | QFileDevice::ExeOwner);
        }
        a.comprobar(QStringLiteral("desde la copia temporal de una app recién recibida, también"),
                    creada && Instalacion::fueraDeSitio(ruta.toStdString()),
                    [&] { return QStringLiteral("%1 (creada=%2)").arg(ruta).arg(creada); });
    }

    {
        const QString ruta = carpetaPersonalDeVerdad() + QStringLiteral("/.local/bin/rebisco");
        a.comprobar(QStringLiteral("instalada en ~/.local/bin no pide nada"),
                    !Instalacion::fueraDeSitio(ruta.toStdString()),
                    [&] { return QStringLiteral("%1 se cree fuera de sitio").arg(ruta); });
    }

    {
        const QString nombre = QStringLiteral("la app de pruebas no se cree fuera de sitio");
        const QString programa = InicioSesion::programa();
        const QString real = QFileInfo(programa).canonicalFilePath();
        if (bajoCarpetaTemporal(programa) || bajoCarpetaTemporal(real))
            a.omitir(nombre, QStringLiteral("el programa de pruebas corre desde una carpeta "
                                            "temporal (%1): ahí sí estaría fuera de sitio")
                                 .arg(programa));
        else
            a.comprobar(nombre, !Instalacion::fueraDeSitio(programa.toStdString()),
                        [&] { return programa; });
    }

    const auto huella = Instalacion::huella();
    const QString propia = QString::fromStdString(huella.value_or(std::string()));
    {
        const bool forma =
            QRegularExpression(QStringLiteral("^([0-9a-f]{2}){8,}$")).match(propia).hasMatch();
        const auto segunReadelf = buildIdSegunReadelf(QCoreApplication::applicationFilePath());
        a.comprobar(QStringLiteral("la app conoce su propia huella"),
                    forma && (!segunReadelf || *segunReadelf == propia), [&] {
                        return QStringLiteral("huella=«%1» readelf=«%2»")
                            .arg(propia, segunReadelf.value_or(QStringLiteral("(no hay)")));
                    });
    }

    // Fuera de una prueba: el arranque de un usuario, con sus preferencias en memoria.
    const Entorno normal{};
    {
        PreferenciasEnMemoria anterior;
        anterior.registrar(P::registrados());
        anterior.set(P::huellaConocida, QStringLiteral("0123456789abcdef0123456789abcdef01234567"));
        const bool otraVersion = Instalacion::renovarPermisoSiCambioLaApp(normal, anterior);
        PreferenciasEnMemoria primera;
        primera.registrar(P::registrados());
        const bool primeraVez = Instalacion::renovarPermisoSiCambioLaApp(normal, primera);
        a.comprobar(QStringLiteral("una versión nueva olvida la autorización anterior"),
                    huella && otraVersion && anterior.string(P::huellaConocida) == propia &&
                        primeraVez && primera.string(P::huellaConocida) == propia,
                    [&] {
                        return QStringLiteral("tras otra versión: cambió=%1 anotada=«%2»; la "
                                              "primera vez: cambió=%3 anotada=«%4»")
                            .arg(otraVersion)
                            .arg(anterior.string(P::huellaConocida).value_or(QString()))
                            .arg(primeraVez)
                            .arg(primera.string(P::huellaConocida).value_or(QString()));
                    });
    }
    {
        PreferenciasEnMemoria misma;
        misma.registrar(P::registrados());
        misma.set(P::huellaConocida, propia);
        misma.set(P::pegarAlElegir, false);
        const bool cambio = Instalacion::renovarPermisoSiCambioLaApp(normal, misma);
        // Una prueba no anota nada, ni siquiera la primera vez.
        PreferenciasEnMemoria deLaPrueba;
        const bool enPrueba =
            Instalacion::renovarPermisoSiCambioLaApp(a.estado.entorno(), deLaPrueba);
        a.comprobar(QStringLiteral("la misma copia conserva lo que tiene"),
                    huella && !cambio && misma.string(P::huellaConocida) == propia &&
                        misma.object(P::pegarAlElegir) == QVariant(false) && !enPrueba &&
                        !deLaPrueba.object(P::huellaConocida).isValid(),
                    [&] {
                        return QStringLiteral("cambió=%1 anotada=«%2»; en la prueba cambió=%3 "
                                              "anotó=%4")
                            .arg(cambio)
                            .arg(misma.string(P::huellaConocida).value_or(QString()))
                            .arg(enPrueba)
                            .arg(deLaPrueba.object(P::huellaConocida).isValid());
                    });
    }
}

} // namespace rebisco::Funcional
