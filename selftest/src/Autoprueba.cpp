#include "autoprueba/Autoprueba.h"

#include "Modos.h"
#include "autoprueba/Informe.h"

#include <panel/ControlPanel.h>
#include <rebisco/EstadoApp.h>
#include <rebisco/Preferencias.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSaveFile>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace rebisco {

namespace {

void dormir(qint64 milisegundos) {
    if (milisegundos <= 0) {
        QCoreApplication::processEvents();
        return;
    }
    QEventLoop bucle;
    QTimer::singleShot(std::chrono::milliseconds(milisegundos), Qt::PreciseTimer, &bucle,
                       &QEventLoop::quit);
    bucle.exec();
}

void correrModo(const QString& modo, Autoprueba& a) {
    if (modo == u"carga")
        Modos::carga(a);
    else if (modo == u"arranque")
        Modos::arranque(a);
    else if (modo == u"idioma")
        Modos::idioma(a);
    else if (modo == u"primerplano")
        Modos::primerPlano(a);
    else if (modo == u"ajustes")
        Modos::ajustes(a);
    else
        Modos::funcional(a);
}

} // namespace

Autoprueba::Autoprueba(EstadoApp& estado, ControlPanel& control,
                       plataforma::Portapapeles& portapapeles)
    : estado(estado)
    , control(control)
    , portapapeles(portapapeles) {}

void Autoprueba::correr(const QString& modo) {
    // Una sola corrida por proceso, viva hasta que el proceso acaba.
    static std::unique_ptr<Autoprueba> corrida;
    auto& estado = EstadoApp::compartido();
    corrida =
        std::make_unique<Autoprueba>(estado, ControlPanel::compartido(), estado.portapapeles());
    QTimer::singleShot(0, QCoreApplication::instance(), [modo] {
        correrModo(modo, *corrida);
        QCoreApplication::exit(corrida->terminar());
    });
}

bool Autoprueba::comprobar(const QString& nombre, bool correcto,
                           const std::function<QString()>& detalle) {
    if (correcto) {
        lineas << Informe::ok(nombre);
    } else {
        ++fallas;
        lineas << Informe::falla(nombre, detalle ? detalle() : QString());
    }
    // Quien mira una corrida larga la ve avanzar en el registro.
    std::fprintf(stderr, "autoprueba: %s\n", qPrintable(lineas.back()));
    return correcto;
}

void Autoprueba::omitir(const QString& nombre, const QString& motivo) {
    lineas << Informe::omitida(nombre, motivo);
    std::fprintf(stderr, "autoprueba: %s\n", qPrintable(lineas.back()));
}

void Autoprueba::medir(const QString& nombre, const QString& valor) {
    lineas << Informe::medida(nombre, valor);
    std::fprintf(stderr, "autoprueba: %s\n", qPrintable(lineas.back()));
}

bool Autoprueba::hasta(double segundos, const std::function<bool()>& condicion) {
    const qint64 plazo = static_cast<qint64>(segundos * 1000);
    QElapsedTimer reloj;
    reloj.start();
    while (true) {
        if (condicion()) return true;
        const qint64 queda = plazo - reloj.elapsed();
        if (queda <= 0) break;
        dormir(std::min<qint64>(50, queda));
    }
    return condicion();
}

void Autoprueba::esperar(double segundos) {
    dormir(static_cast<qint64>(segundos * 1000));
}

bool Autoprueba::esperarPanel(double segundos) {
    return hasta(segundos, [this] { return control.visible(); });
}

bool Autoprueba::copiarTexto(const QString& texto) {
    return portapapeles.escribirTexto(texto.toStdString());
}

std::optional<QString> Autoprueba::textoEnPortapapeles() {
    const auto texto = portapapeles.texto();
    if (!texto) return std::nullopt;
    return QString::fromStdString(*texto);
}

std::vector<std::string> Autoprueba::tiposEnPortapapeles() {
    return portapapeles.tipos().value_or(std::vector<std::string>{});
}

std::int64_t Autoprueba::tamanoDeLaBase() const {
    const auto base = Preferencias::carpetaDatos(estado.entorno()) / "historial.sqlite";
    std::int64_t total = 0;
    for (const auto& ruta : {base, std::filesystem::path(base.string() + "-wal")}) {
        std::error_code error;
        const auto tamano = std::filesystem::file_size(ruta, error);
        if (!error) total += static_cast<std::int64_t>(tamano);
    }
    return total;
}

bool Autoprueba::pantallaBloqueada() {
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    const auto pregunta = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.ScreenSaver"),
        QStringLiteral("/org/freedesktop/ScreenSaver"),
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("GetActive"));
    const auto respuesta = bus.call(pregunta, QDBus::Block, 500);
    if (respuesta.type() != QDBusMessage::ReplyMessage || respuesta.arguments().isEmpty())
        return false;
    return respuesta.arguments().constFirst().toBool();
}

double Autoprueba::memoria() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const auto campos = statm.readAll().split(' ');
    if (campos.size() < 2) return 0;
    const double paginas = campos[1].toDouble();
    return paginas * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

int Autoprueba::terminar() {
    if (!terminado) {
        terminado = true;
        estado.cerrar();
        lineas << Informe::resultado(fallas);
    }
    const QByteArray informe = (lineas.join(u'\n') + u'\n').toUtf8();
    if (const auto& destino = estado.entorno().informe) {
        // Un informe que no se pudo escribir no cambia el resultado.
        QSaveFile archivo(QString::fromStdString(*destino));
        if (archivo.open(QIODevice::WriteOnly) && archivo.write(informe) == informe.size())
            archivo.commit();
    } else {
        std::fwrite(informe.constData(), 1, static_cast<std::size_t>(informe.size()), stdout);
        std::fflush(stdout);
    }
    return fallas == 0 ? 0 : 1;
}

} // namespace rebisco
