// El atajo global: registrarlo de verdad en el servidor X, sus choques dentro del programa, los
// atajos del escritorio y las reglas del grabador de los ajustes.
#include "Modos.h"

#include "autoprueba/Autoprueba.h"

#include <ajustes/AjustesGenerales.h>
#include <ajustes/GrabadorAtajo.h>
#include <ajustes/VentanaAjustes.h>
#include <panel/ControlPanel.h>
#include <rebisco/AtajoGlobal.h>
#include <rebisco/EstadoApp.h>
#include <rebisco/Teclas.h>

#include <QApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QWindow>

#include <memory>
#include <optional>
#include <vector>

namespace rebisco::Funcional {

namespace {

namespace M = plataforma::Modificador;
namespace P = Preferencias;

constexpr int teclaV = 9, teclaC = 8, teclaS = 1, teclaEscape = 53, teclaF19 = 80;
constexpr int porDefecto = M::mayusculas | M::comando;
constexpr int todos = M::control | M::opcion | M::mayusculas | M::comando;

const QString textoPorDefecto = QStringLiteral("Mayús+Súper+V");

std::pair<qint64, qint64> guardado(Autoprueba& a) {
    return {a.estado.preferencias().integer(P::atajoCodigo),
            a.estado.preferencias().integer(P::atajoModificadores)};
}

QString describir(Autoprueba& a) {
    const auto [codigo, modificadores] = guardado(a);
    return QStringLiteral("guardado=%1/%2 texto=%3 registrado=%4 problema=%5 grabando=%6 "
                          "rechazo=«%7»")
        .arg(codigo)
        .arg(modificadores)
        .arg(a.estado.atajoTexto())
        .arg(a.estado.atajoGlobal().registrado())
        .arg(a.estado.problemaAtajo() ? static_cast<int>(*a.estado.problemaAtajo()) : -1)
        .arg(a.estado.grabandoAtajo())
        .arg(a.estado.rechazoAtajo().value_or(QString()));
}

// Una pulsación de verdad, por XTest, que el servidor entrega a quien tenga la captura. Nada
// si no hay xdotool con que hacerla.
std::optional<bool> pulsarEnElServidor(const QString& combinacion) {
    const auto xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty()) return std::nullopt;
    QProcess proceso;
    proceso.start(xdotool, {QStringLiteral("key"), combinacion});
    if (!proceso.waitForFinished(5000)) {
        proceso.kill();
        proceso.waitForFinished(1000);
        return false;
    }
    return proceso.exitStatus() == QProcess::NormalExit && proceso.exitCode() == 0;
}

// Los atajos del escritorio que el grabador tendría que rechazar: los que llevan Ctrl, Alt o
// Súper (sin ellos la regla de los modificadores ya rechaza).
std::vector<Teclas::Combinacion> atajosConModificador(plataforma::Teclado& teclado) {
    std::vector<Teclas::Combinacion> lista;
    for (const auto& atajo : Teclas::atajosDeMacOS(teclado))
        if (atajo.modificadores & (M::control | M::opcion | M::comando)) lista.push_back(atajo);
    return lista;
}

// Los ajustes abiertos en su pestaña general, con el grabador del atajo.
class Ajustes {
public:
    explicit Ajustes(Autoprueba& a)
        : a(a) {
        a.estado.ponerPestanaAjustes(PestanaAjustes::general);
        ventana = std::make_unique<VentanaAjustes>(a.estado);
        ventana->mostrar();
        a.hasta(5,
                [this] { return ventana->windowHandle() && ventana->windowHandle()->isExposed(); });
    }

    GrabadorAtajo& grabador() { return ventana->general().grabador(); }
    QString aviso() const { return ventana->general().avisoAtajo(); }

    // Un clic en el botón del atajo, y luego la tecla, como las recibe la ventana.
    void empezar() {
        if (!grabador().grabando()) grabador().click();
    }
    void pulsar(int codigo, const QString& caracteres, int modificadores) {
        auto evento = a.pulsacion(codigo, caracteres, modificadores);
        QApplication::sendEvent(&grabador(), evento.get());
    }

private:
    Autoprueba& a;
    std::unique_ptr<VentanaAjustes> ventana;
};

} // namespace

void atajo(Autoprueba& a) {
    auto& teclado = a.estado.plataforma().teclado();
    auto& servicio = a.estado.plataforma().atajos();
    auto& preferencias = a.estado.preferencias();

    // Se parte de la combinación por defecto, registrada de verdad aunque sea una prueba.
    preferencias.removeObject(P::atajoCodigo);
    preferencias.removeObject(P::atajoModificadores);
    a.estado.registrarEnPruebas = true;
    a.estado.registrarAtajo();
    {
        const bool registrado =
            a.estado.atajoGlobal().registrado() && !a.estado.problemaAtajo().has_value();
        // La prueba de que el servidor la tiene: pulsada de verdad, abre el panel.
        std::optional<bool> abre;
        if (registrado && !a.control.visible()) {
            const auto pulsada = pulsarEnElServidor(QStringLiteral("shift+super+v"));
            if (pulsada) abre = *pulsada && a.esperarPanel(5);
            if (a.control.visible()) {
                a.control.ocultar();
                a.hasta(3, [&] { return !a.control.visible(); });
            }
        }
        a.comprobar(QStringLiteral("un atajo global se registra"),
                    registrado && abre.value_or(true), [&] {
                        return registrado ? QStringLiteral("registrado, pero pulsar %1 en el "
                                                           "servidor no abrió el panel")
                                                .arg(textoPorDefecto)
                                          : describir(a);
                    });
    }

    {
        AtajoGlobal uno(servicio), dos(servicio), otro(servicio);
        const bool primero = uno.registrar(teclaF19, todos);
        const bool segundo = dos.registrar(teclaF19, todos);
        // También la que ya tiene el estado.
        const bool delEstado = otro.registrar(teclaV, porDefecto);
        a.comprobar(QStringLiteral("la misma combinación dos veces dentro de la app se rechaza"),
                    primero && !segundo && !delEstado, [&] {
                        return QStringLiteral("primera=%1 segunda=%2 la del estado otra vez=%3")
                            .arg(primero)
                            .arg(segundo)
                            .arg(delEstado);
                    });

        uno.retirar();
        const bool retomada = dos.registrar(teclaF19, todos);
        a.estado.suspenderAtajo();
        const bool soltadaPorElEstado = otro.registrar(teclaV, porDefecto);
        otro.retirar();
        a.estado.registrarAtajo();
        const bool devuelta = a.estado.atajoGlobal().registrado();
        a.comprobar(QStringLiteral("un atajo liberado se puede volver a tomar"),
                    retomada && soltadaPorElEstado && devuelta, [&] {
                        return QStringLiteral("otra vez tras retirarla=%1 la del estado "
                                              "suspendido=%2 el estado la recupera=%3")
                            .arg(retomada)
                            .arg(soltadaPorElEstado)
                            .arg(devuelta);
                    });
    }

    a.comprobar(QStringLiteral("el texto del atajo por defecto"),
                guardado(a) == std::pair<qint64, qint64>{teclaV, porDefecto} &&
                    a.estado.atajoTexto() == textoPorDefecto &&
                    Teclas::texto(teclado, teclaV, porDefecto) == textoPorDefecto,
                [&] { return describir(a); });
    a.comprobar(QStringLiteral("el atajo por defecto no es del escritorio en este equipo"),
                !Teclas::usadaPorMacOS(teclado, teclaV, porDefecto) &&
                    a.estado.problemaAtajo() != ProblemaAtajo::deMacOS,
                [&] { return describir(a); });

    a.estado.cambiarAtajo(teclaF19, todos);
    a.comprobar(QStringLiteral("una combinación libre no se toma por un atajo del escritorio"),
                !Teclas::usadaPorMacOS(teclado, teclaF19, todos) &&
                    !a.estado.problemaAtajo().has_value() && a.estado.atajoGlobal().registrado(),
                [&] { return describir(a); });

    // La ventana se cierra antes de dejar el atajo como estaba.
    {
        Ajustes ajustes(a);
        {
            // Desde otra combinación, para que aceptar se note en lo guardado.
            ajustes.empezar();
            const bool grabando = ajustes.grabador().grabando() && a.estado.grabandoAtajo() &&
                                  !a.estado.atajoGlobal().registrado();
            ajustes.pulsar(teclaV, QStringLiteral("v"), porDefecto);
            a.comprobar(QStringLiteral("Ajustes acepta Mayús+Súper+V"),
                        grabando && !ajustes.grabador().grabando() &&
                            guardado(a) == std::pair<qint64, qint64>{teclaV, porDefecto} &&
                            a.estado.atajoTexto() == textoPorDefecto &&
                            ajustes.grabador().text() == textoPorDefecto &&
                            a.estado.atajoGlobal().registrado() && !a.estado.rechazoAtajo() &&
                            ajustes.aviso().isEmpty(),
                        [&] {
                            return QStringLiteral("al hacer clic grababa=%1; %2 botón=«%3»")
                                .arg(grabando)
                                .arg(describir(a), ajustes.grabador().text());
                        });
        }
        {
            ajustes.empezar();
            ajustes.pulsar(teclaC, QStringLiteral("c"), M::comando);
            const QString esperado =
                QStringLiteral("Súper+C es un atajo de todas las apps. Elige otra combinación.");
            a.comprobar(QStringLiteral("Ajustes rechaza Súper+C y dice por qué"),
                        ajustes.grabador().grabando() && a.estado.rechazoAtajo() == esperado &&
                            ajustes.aviso() == esperado &&
                            guardado(a) == std::pair<qint64, qint64>{teclaV, porDefecto},
                        [&] {
                            return QStringLiteral("sigue grabando=%1 aviso=«%2»; %3")
                                .arg(ajustes.grabador().grabando())
                                .arg(ajustes.aviso(), describir(a));
                        });
        }
        {
            ajustes.pulsar(teclaS, QStringLiteral("s"), M::mayusculas);
            const QString esperado = QStringLiteral(
                "Incluye Ctrl, Alt o Súper: sin ellas, el atajo se dispararía al escribir.");
            const bool rechazada = ajustes.grabador().grabando() &&
                                   a.estado.rechazoAtajo() == esperado &&
                                   ajustes.aviso() == esperado &&
                                   guardado(a) == std::pair<qint64, qint64>{teclaV, porDefecto};
            // Esc deja de grabar y devuelve la combinación de antes.
            ajustes.pulsar(teclaEscape, QString(), 0);
            const bool restaurada = !ajustes.grabador().grabando() &&
                                    a.estado.atajoGlobal().registrado() && !a.estado.rechazoAtajo();
            a.comprobar(QStringLiteral("Ajustes rechaza una tecla sin Ctrl, Alt ni Súper"),
                        rechazada && restaurada, [&] {
                            return QStringLiteral("rechazada=%1 tras Esc restaurada=%2; %3")
                                .arg(rechazada)
                                .arg(restaurada)
                                .arg(describir(a));
                        });
        }

        const auto delEscritorio = atajosConModificador(teclado);
        if (delEscritorio.empty()) {
            a.omitir(QStringLiteral("los atajos del escritorio"),
                     QStringLiteral("este equipo no tiene activo ninguno con Ctrl, Alt o Súper"));
        } else {
            std::vector<QString> sinReconocer;
            for (const auto& atajo : delEscritorio)
                if (!Teclas::usadaPorMacOS(teclado, atajo.codigo, atajo.modificadores))
                    sinReconocer.push_back(
                        Teclas::texto(teclado, atajo.codigo, atajo.modificadores));
            a.comprobar(QStringLiteral("los atajos que informa el escritorio se reconocen (%1)")
                            .arg(delEscritorio.size()),
                        sinReconocer.empty(), [&] {
                            return QStringLiteral("sin reconocer: %1")
                                .arg(QStringList(sinReconocer.begin(), sinReconocer.end())
                                         .join(QStringLiteral(", ")));
                        });

            // Uno cuya tecla escribe algo: la pulsación sintética la lleva como la de verdad.
            auto elegido = delEscritorio.front();
            for (const auto& atajo : delEscritorio) {
                const auto letra =
                    Teclas::caracter(teclado, static_cast<std::uint16_t>(atajo.codigo));
                if (letra && letra->size() == 1 && letra->at(0).isPrint()) {
                    elegido = atajo;
                    break;
                }
            }
            const auto letra = Teclas::caracter(teclado, static_cast<std::uint16_t>(elegido.codigo))
                                   .value_or(QString());
            const QString texto = Teclas::texto(teclado, elegido.codigo, elegido.modificadores);
            ajustes.empezar();
            ajustes.pulsar(elegido.codigo, letra, elegido.modificadores);
            const QString esperado =
                QStringLiteral("El escritorio ya usa %1 para otra función. Elige otra combinación.")
                    .arg(texto);
            a.comprobar(QStringLiteral("Ajustes rechaza %1 porque es del escritorio").arg(texto),
                        ajustes.grabador().grabando() && a.estado.rechazoAtajo() == esperado &&
                            ajustes.aviso() == esperado &&
                            guardado(a) == std::pair<qint64, qint64>{teclaV, porDefecto},
                        [&] { return describir(a); });
            ajustes.pulsar(teclaEscape, QString(), 0);

            // Uno que ya estaba guardado (de otra versión, de un archivo editado a mano).
            a.estado.cambiarAtajo(elegido.codigo, elegido.modificadores);
            a.comprobar(
                QStringLiteral("un atajo del escritorio que quedó elegido se marca y no se usa"),
                a.estado.problemaAtajo() == ProblemaAtajo::deMacOS &&
                    !a.estado.atajoGlobal().registrado() && a.estado.atajoTexto() == texto &&
                    ajustes.aviso() ==
                        QStringLiteral("El escritorio ya usa esa combinación para otra "
                                       "función. Elige otra."),
                [&] { return QStringLiteral("%1 aviso=«%2»").arg(describir(a), ajustes.aviso()); });

            a.estado.cambiarAtajo(teclaV, porDefecto);
            a.comprobar(
                QStringLiteral("al volver a Mayús+Súper+V el aviso desaparece"),
                !a.estado.problemaAtajo().has_value() && a.estado.atajoGlobal().registrado() &&
                    ajustes.aviso().isEmpty(),
                [&] { return QStringLiteral("%1 aviso=«%2»").arg(describir(a), ajustes.aviso()); });
        }
    }

    // Como estaba: la combinación por defecto, y en una prueba ninguna captura en el servidor.
    preferencias.removeObject(P::atajoCodigo);
    preferencias.removeObject(P::atajoModificadores);
    a.estado.registrarEnPruebas = false;
    a.estado.suspenderAtajo();
    a.estado.registrarAtajo();
}

} // namespace rebisco::Funcional
