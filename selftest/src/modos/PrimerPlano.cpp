// Devolver el teclado a la ventana de antes. En X11 el panel no puede recibir teclas sin ser
// la ventana activa: lo que se comprueba es que al cerrarse la activación vuelve a la ventana
// de otro proceso que la tenía, y que rebisco no se queda con ella.
#include "ClienteAjeno.h"
#include "Modos.h"

#include "autoprueba/Autoprueba.h"
#include "autoprueba/Informe.h"

#include <panel/CampoBusqueda.h>
#include <panel/ControlPanel.h>
#include <panel/PanelFlotante.h>
#include <rebisco/EstadoApp.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace rebisco::Modos {

namespace {

const QString textoDePrueba = QStringLiteral("texto para la prueba de primer plano");

// El identificador de la aplicación de la ventana activa, como lo da la plataforma.
QString appDelante(plataforma::Escritorio& escritorio) {
    const auto app = escritorio.appEnPrimerPlano();
    if (!app || !app->id) return QStringLiteral("ninguna");
    return QString::fromStdString(*app->id);
}

bool esLaApp(plataforma::Escritorio& escritorio, const QString& id) {
    const auto app = escritorio.appEnPrimerPlano();
    if (!app) return false;
    if (app->id && QString::fromStdString(*app->id) == id) return true;
    return std::any_of(app->otrosIds.begin(), app->otrosIds.end(),
                       [&](const std::string& otro) { return QString::fromStdString(otro) == id; });
}

bool activaEs(plataforma::Escritorio& escritorio, std::uint64_t ventana) {
    const auto activa = escritorio.ventanaActiva();
    return activa && activa->id == ventana;
}

bool activaPropia(plataforma::Escritorio& escritorio) {
    const auto activa = escritorio.ventanaActiva();
    return activa && activa->pid == escritorio.pidPropio();
}

// El panel es la ventana activa del escritorio y Qt le da el teclado (el servidor le mandó
// el foco).
bool panelConTeclado(Autoprueba& a) {
    auto* panel = a.control.panel();
    return panel && a.control.visible() && panel->windowHandle() &&
           QGuiApplication::focusWindow() == panel->windowHandle() &&
           activaEs(a.estado.plataforma().escritorio(), panel->winId());
}

bool ventanaPropiaVisible() {
    const auto ventanas = QApplication::topLevelWidgets();
    return std::any_of(ventanas.begin(), ventanas.end(),
                       [](const QWidget* w) { return w->isVisible(); });
}

QString situacion(plataforma::Escritorio& escritorio) {
    return QStringLiteral("activa=%1 oculta=%2 al frente=%3")
        .arg(Informe::siNo(activaPropia(escritorio)), Informe::siNo(!ventanaPropiaVisible()),
             appDelante(escritorio));
}

QString ventanaActivaEnTexto(plataforma::Escritorio& escritorio) {
    const auto activa = escritorio.ventanaActiva();
    if (!activa) return QStringLiteral("ninguna");
    return QStringLiteral("0x%1 (pid %2, %3)")
        .arg(activa->id, 0, 16)
        .arg(activa->pid)
        .arg(appDelante(escritorio));
}

} // namespace

void primerPlano(Autoprueba& a) {
    auto& escritorio = a.estado.plataforma().escritorio();
    const QString anterior = qEnvironmentVariable("REBISCO_APP_ANTERIOR");

    if (Autoprueba::pantallaBloqueada()) {
        const auto motivo = QStringLiteral("la pantalla está bloqueada");
        a.omitir(QStringLiteral("al pegar devuelve el primer plano a la app anterior"), motivo);
        a.omitir(QStringLiteral("el panel vuelve a abrirse después de ceder el primer plano"),
                 motivo);
        return;
    }

    // rebisco no tiene ventanas hasta que se abre el panel o los ajustes: sin ventana propia
    // no hay nada suyo que el escritorio pueda activar.
    a.omitir(QStringLiteral("recién abierta queda en primer plano"),
             QStringLiteral("en X11 una app sin ventanas no puede estar activa, y una corrida de "
                            "prueba no abre ninguna al arrancar; el panel, que sí la toma, se "
                            "comprueba abajo"));
    a.omitir(QStringLiteral("al reabrirla queda en primer plano"),
             QStringLiteral("las corridas de prueba no usan la instancia única, así que un "
                            "segundo arranque no llega a esta; lo que haría, mostrar el panel, "
                            "se comprueba abajo"));

    const auto delante = escritorio.ventanaActiva();

    // openbox, al cerrarse una ventana activa, activa por su cuenta la última que tuvo el
    // foco. Para que lo observado sea la devolución de rebisco y no la del gestor, una
    // ventana propia sin marco (que no cuenta como los ajustes) tiene el foco justo antes
    // del panel: el gestor elegiría esa, y solo rebisco devuelve la de la otra app.
    QWidget senuelo(nullptr, Qt::Window | Qt::FramelessWindowHint);
    senuelo.resize(240, 80);
    if (auto* pantalla = QGuiApplication::primaryScreen())
        senuelo.move(pantalla->availableGeometry().bottomLeft() + QPoint(40, -200));
    senuelo.show();
    a.hasta(3, [&] { return senuelo.windowHandle() && senuelo.windowHandle()->isExposed(); });
    escritorio.activar(senuelo.winId());
    const bool conSenuelo = a.hasta(3, [&] { return activaEs(escritorio, senuelo.winId()); });

    a.control.mostrar();
    const bool abierto = a.hasta(3, [&] { return panelConTeclado(a); });

    // Lo que copia el propio rebisco no se captura: en el portapapeles del escritorio copia
    // otro cliente de X, como cualquier app.
    std::unique_ptr<ClienteAjeno> otraApp;
    if (&a.portapapeles == &a.estado.plataforma().general()) otraApp = ClienteAjeno::conectar();
    if (otraApp)
        otraApp->copiar(textoDePrueba.toUtf8());
    else
        a.copiarTexto(textoDePrueba);
    const bool capturado = a.hasta(3, [&] {
        const auto& recortes = a.estado.recortes();
        return !recortes.empty() && recortes.front().vista == textoDePrueba.toStdString();
    });
    a.comprobar(QStringLiteral("captura estando en primer plano"),
                abierto && capturado && activaPropia(escritorio), [&] {
                    return QStringLiteral("panel activo=%1 capturado=%2 activa=%3")
                        .arg(Informe::siNo(abierto), Informe::siNo(capturado),
                             ventanaActivaEnTexto(escritorio));
                });

    // «texto» por la posición de cada tecla: t, e, x, t, o.
    const std::pair<int, const char*> teclas[] = {
        {17, "t"}, {14, "e"}, {7, "x"}, {17, "t"}, {31, "o"}};
    for (const auto& [codigo, letra] : teclas)
        a.tecla(codigo, QString::fromLatin1(letra));
    const bool escrito = a.hasta(2, [&] { return a.estado.busqueda() == QStringLiteral("texto"); });
    auto* campo = qobject_cast<CampoBusqueda*>(QApplication::focusWidget());
    const bool campoConFoco = campo && a.control.panel() && campo->window() == a.control.panel();
    a.comprobar(QStringLiteral("el panel se abre y recibe el teclado"),
                panelConTeclado(a) && campoConFoco && escrito, [&] {
                    return QStringLiteral("visible=%1 activa=%2 foco en el campo=%3 "
                                          "búsqueda=«%4»")
                        .arg(Informe::siNo(a.control.visible()), ventanaActivaEnTexto(escritorio),
                             Informe::siNo(campoConFoco), a.estado.busqueda());
                });

    // ↩ elige el recorte; una corrida de prueba no manda la pulsación de pegar.
    const auto elegido = a.estado.recorteSeleccionado();
    a.tecla(36, QStringLiteral("\r"));
    const bool cedido =
        a.hasta(3, [&] { return !a.control.visible() && !activaPropia(escritorio); });
    // El gestor puede tardar un poco más en asentar la activación pedida.
    a.esperar(0.3);
    a.medir(QStringLiteral("app en primer plano después de pegar"), appDelante(escritorio));

    const auto enPortapapeles = a.textoEnPortapapeles();
    a.comprobar(QStringLiteral("al pegar el panel se cierra y el recorte queda en el "
                               "portapapeles"),
                !a.control.visible() && elegido && elegido->vista == textoDePrueba.toStdString() &&
                    enPortapapeles == textoDePrueba,
                [&] {
                    return QStringLiteral("visible=%1 elegido=«%2» portapapeles=«%3»")
                        .arg(Informe::siNo(a.control.visible()),
                             elegido ? QString::fromStdString(elegido->vista) : QString(),
                             enPortapapeles.value_or(QString()));
                });
    a.comprobar(QStringLiteral("al pegar rebisco deja el primer plano"),
                conSenuelo && cedido && !activaPropia(escritorio), [&] {
                    return QStringLiteral("señuelo=%1 activa=%2")
                        .arg(Informe::siNo(conSenuelo), ventanaActivaEnTexto(escritorio));
                });
    if (anterior.isEmpty()) {
        a.omitir(QStringLiteral("el primer plano vuelve a la misma app de antes"),
                 QStringLiteral("el guion no indicó cuál era"));
    } else {
        a.comprobar(QStringLiteral("el primer plano vuelve a la misma app de antes"),
                    a.hasta(1,
                            [&] {
                                return esLaApp(escritorio, anterior) && delante &&
                                       activaEs(escritorio, delante->id);
                            }),
                    [&] {
                        return QStringLiteral("activa=%1 esperada=%2 en 0x%3")
                            .arg(ventanaActivaEnTexto(escritorio), anterior)
                            .arg(delante ? delante->id : 0, 0, 16);
                    });
    }

    senuelo.hide();
    // Si elegir no lo cerró (ya contado arriba), reabrir no sería reabrir.
    if (a.control.visible()) a.control.ocultar();
    a.esperar(0.2);
    const auto antesDeReabrir = escritorio.ventanaActiva();
    a.medir(QStringLiteral("antes de reabrir el panel"), situacion(escritorio));

    a.control.mostrar();
    a.comprobar(QStringLiteral("el panel vuelve a abrirse después de ceder el primer plano"),
                a.hasta(3, [&] { return panelConTeclado(a); }), [&] {
                    return QStringLiteral("visible=%1 activa=%2")
                        .arg(Informe::siNo(a.control.visible()), ventanaActivaEnTexto(escritorio));
                });
    a.medir(QStringLiteral("con el panel reabierto"), situacion(escritorio));
    // En X11 el panel tiene que activarse para recibir teclas; no quitarle el primer plano a
    // nadie es recordar de quién era para devolvérselo.
    const auto recordada = a.control.appAnterior();
    a.comprobar(QStringLiteral("y esta vez no le quita el primer plano a nadie"),
                antesDeReabrir && recordada && recordada->id == antesDeReabrir->id &&
                    recordada->pid != escritorio.pidPropio(),
                [&] {
                    return QStringLiteral("recordada=0x%1 antes=0x%2")
                        .arg(recordada ? recordada->id : 0, 0, 16)
                        .arg(antesDeReabrir ? antesDeReabrir->id : 0, 0, 16);
                });

    a.tecla(53, QStringLiteral("\x1b"));
    a.comprobar(QStringLiteral("al cerrarlo con Esc el primer plano sigue donde estaba"),
                a.hasta(3,
                        [&] {
                            return !a.control.visible() && antesDeReabrir &&
                                   activaEs(escritorio, antesDeReabrir->id);
                        }),
                [&] {
                    return QStringLiteral("visible=%1 activa=%2")
                        .arg(Informe::siNo(a.control.visible()), ventanaActivaEnTexto(escritorio));
                });
}

} // namespace rebisco::Modos
