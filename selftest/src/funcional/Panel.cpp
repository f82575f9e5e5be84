// El panel en el escritorio de verdad: se abre con el teclado, recuerda a quién devolverle el
// foco, la lista lleva la barra superpuesta y la ventana deja ver lo de detrás donde debe.
#include "Modos.h"

#include "autoprueba/Autoprueba.h"
#include "autoprueba/Diagnostico.h"
#include "autoprueba/Informe.h"
#include "funcional/FotoDelPanel.h"
#include "funcional/ManejoDelPanel.h"

#include <panel/ControlPanel.h>
#include <panel/FondoPanel.h>
#include <panel/GeometriaPanel.h>
#include <panel/PanelFlotante.h>
#include <rebisco/EstadoApp.h>
#include <vista/BarraSuperpuesta.h>
#include <vista/ListaHistorial.h>

#include <QApplication>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
#include <QWheelEvent>
#include <QWindow>

namespace rebisco::Funcional {

namespace {

namespace Panel = ManejoDelPanel;
namespace G = GeometriaPanel;

// Lo que se ve alrededor de la ventana en las fotos.
constexpr int banda = 24;

// Recortes de más, para que la lista tenga que desplazarse.
void llenar(Autoprueba& a, int cuantos) {
    for (int i = 1; i <= cuantos; ++i)
        Panel::guardar(a, QStringLiteral("recorte de relleno %1").arg(i));
    a.estado.recargar(true);
}

// El escritorio cambia de parecer sobre las barras de desplazamiento: el estilo dice lo
// contrario que antes y Qt avisa a todas las ventanas.
class PreferenciaContraria : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint pista, const QStyleOption* opcion, const QWidget* w,
                  QStyleHintReturn* vuelta) const override {
        const int valor = QProxyStyle::styleHint(pista, opcion, w, vuelta);
        return pista == SH_ScrollBar_Transient ? !valor : valor;
    }
};

// Desplaza la lista con la rueda y mira la barra: la del estilo nunca se ve, la superpuesta
// aparece y se desvanece. Da lo que vio mal, o nada.
std::optional<QString> probarBarra(Autoprueba& a) {
    auto* lista = Panel::lista(a);
    if (!lista || !lista->isVisible()) return QStringLiteral("la lista no está a la vista");
    auto* barraDelEstilo = lista->verticalScrollBar();
    auto& superpuesta = lista->barra();
    if (barraDelEstilo->maximum() <= barraDelEstilo->minimum())
        return QStringLiteral("la lista no tiene nada que desplazar");
    if (!a.hasta(4, [&] { return !superpuesta.isVisible(); }))
        return QStringLiteral("la barra superpuesta ya estaba a la vista antes de desplazar");
    const int antes = barraDelEstilo->value();
    const bool bajar = antes < (barraDelEstilo->maximum() + barraDelEstilo->minimum()) / 2;
    auto* vista = lista->viewport();
    const QPointF dentro(vista->width() / 2.0, vista->height() / 2.0);
    QWheelEvent rueda(dentro, vista->mapToGlobal(dentro), QPoint(), QPoint(0, bajar ? -120 : 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(vista, &rueda);
    if (!a.hasta(1, [&] { return barraDelEstilo->value() != antes; }))
        return QStringLiteral("la rueda no desplazó la lista");
    if (!a.hasta(1, [&] { return superpuesta.isVisible() && superpuesta.opacidad() > 0.9; }))
        return QStringLiteral("al desplazar no apareció la barra superpuesta");
    if (barraDelEstilo->isVisible()) return QStringLiteral("se ve la barra fija del estilo");
    if (!a.hasta(4, [&] { return !superpuesta.isVisible(); }))
        return QStringLiteral("la barra superpuesta no se desvaneció al dejar de desplazar");
    if (barraDelEstilo->isVisible())
        return QStringLiteral("al desvanecerse quedó la barra fija del estilo");
    return std::nullopt;
}

void comprobarBarra(Autoprueba& a, const QString& nombre) {
    const auto mal = probarBarra(a);
    a.comprobar(nombre, !mal, [&] { return *mal; });
}

} // namespace

void panel(Autoprueba& a) {
    llenar(a, 24);
    auto& escritorio = a.estado.plataforma().escritorio();
    const auto delante = escritorio.ventanaActiva();
    const bool otraDelante = delante && delante->pid != escritorio.pidPropio();

    // Como lo abre el atajo global.
    a.estado.alternarPanel();
    a.comprobar(QStringLiteral("el panel se muestra"), a.esperarPanel(5),
                [] { return QStringLiteral("no se mostró en 5 s"); });
    a.comprobar(QStringLiteral("el panel recibe el teclado"),
                a.hasta(8, [&] { return Panel::tieneElTeclado(a); }),
                [&] { return Panel::porQueSinTeclado(a); });
    auto* ventana = a.control.panel();
    const QRect marco = ventana ? ventana->frameGeometry() : QRect();

    // En X11 el panel tiene que ser la ventana activa para tener el teclado: lo que no puede
    // perder es a quién devolvérselo, ni dejar de hacerlo al cerrarse.
    const QString noLeQuita = QStringLiteral("no le quita el primer plano a la app en uso");
    if (!otraDelante) {
        a.omitir(noLeQuita, QStringLiteral("antes de abrir el panel no había otra aplicación "
                                           "delante (la corrida no puso ninguna)"));
        Panel::cerrar(a);
    } else {
        const auto recordada = a.control.appAnterior();
        const bool cerrado = Panel::cerrar(a);
        const bool devuelto = a.hasta(5, [&] {
            const auto activa = escritorio.ventanaActiva();
            return activa && activa->id == delante->id;
        });
        a.comprobar(
            noLeQuita, recordada && recordada->id == delante->id && cerrado && devuelto, [&] {
                return QStringLiteral("la app en uso era la ventana %1; el panel recordaba "
                                      "%2; cerrado=%3, foco devuelto=%4")
                    .arg(QString::number(delante->id, 16))
                    .arg(recordada ? QString::number(recordada->id, 16) : QStringLiteral("ninguna"))
                    .arg(Informe::siNo(cerrado), Informe::siNo(devuelto));
            });
    }

    // Detrás del panel, un fondo liso: la foto sin el panel es la referencia.
    const bool bloqueada = Autoprueba::pantallaBloqueada();
    const QRect zona = marco.adjusted(-banda, -banda, banda, banda);
    std::optional<FotoDelPanel::Telon> telon;
    QImage fondo;
    if (!bloqueada && marco.isValid()) {
        telon.emplace(zona);
        if (telon->cubre(a)) {
            a.esperar(0.5);
            fondo = FotoDelPanel::foto(zona);
        }
    }

    // Con el panel oculto la selección se movió; al abrir vuelve al primero.
    a.estado.moverSeleccion(1);
    a.estado.moverSeleccion(1);
    const auto movida = a.estado.seleccion();
    const bool desdeElFondo = !a.control.appEnPrimerPlano();
    const bool abierto = Panel::abrir(a);
    const auto& recortes = a.estado.recortes();
    a.comprobar(QStringLiteral("al abrir selecciona el primero"),
                abierto && !recortes.empty() && movida != recortes.front().id &&
                    a.estado.seleccion() == recortes.front().id,
                [&] {
                    if (!abierto)
                        return QStringLiteral("no se abrió: ") + Panel::porQueSinTeclado(a);
                    const auto& r = a.estado.recortes();
                    const auto s = a.estado.seleccion();
                    const auto posicion = std::find_if(
                        r.begin(), r.end(), [&](const auto& x) { return s && x.id == *s; });
                    return QStringLiteral("seleccionado el %1 de %2")
                        .arg(posicion == r.end() ? -1 : posicion - r.begin() + 1)
                        .arg(r.size());
                });
    a.comprobar(QStringLiteral("con el panel abierto desde el fondo, la app se da por activa"),
                desdeElFondo && abierto && a.estado.appEnPrimerPlano(), [&] {
                    return QStringLiteral("antes de abrir la app ya estaba delante=%1; "
                                          "abierto=%2; se da por activa=%3")
                        .arg(Informe::siNo(!desdeElFondo), Informe::siNo(abierto),
                             Informe::siNo(a.estado.appEnPrimerPlano()));
                });

    // La foto con el panel, cuando el compositor ya lo pintó.
    FotoDelPanel::Fotos fotos;
    QString sinFoto;
    if (!bloqueada) {
        ventana = a.control.panel();
        if (!ventana || fondo.isNull()) {
            sinFoto = QStringLiteral("no se pudo capturar la ventana (ni el fondo sin ella)");
        } else if (ventana->frameGeometry() != marco) {
            sinFoto = QStringLiteral("el panel se abrió en otro sitio que la primera vez");
        } else {
            a.esperar(0.8);
            fotos.fondo = fondo;
            fotos.conPanel =
                Diagnostico::imagen(*ventana, true, banda).convertToFormat(QImage::Format_RGB32);
            fotos.compositor = ventana->conCompositor();
            fotos.radio = G::radio;
            fotos.ventana = QRect(QPoint(banda, banda), marco.size());
            fotos.tarjeta = ventana->fondo().tarjeta().translated(
                ventana->fondo().mapTo(ventana, QPoint(0, 0)) + QPoint(banda, banda));
            if (fotos.conPanel.isNull() || fotos.conPanel.size() != fondo.size())
                sinFoto = QStringLiteral("no se pudo capturar la ventana");
        }
    }

    const QString sinSombra =
        QStringLiteral("la ventana no lleva la sombra rectangular del escritorio");
    if (bloqueada) {
        a.omitir(sinSombra, QStringLiteral("la pantalla está bloqueada"));
    } else {
        const bool sinMarco = ventana && ventana->frameGeometry() == ventana->geometry();
        const auto mal = sinFoto.isEmpty() ? FotoDelPanel::sinSombraAjena(fotos) : sinFoto;
        a.comprobar(sinSombra, sinMarco && !mal, [&] {
            return sinMarco ? *mal : QStringLiteral("el gestor de ventanas le puso un marco");
        });
    }

    const bool transitoria = QApplication::style()->styleHint(QStyle::SH_ScrollBar_Transient);
    a.medir(QStringLiteral("barra de desplazamiento que pide el escritorio"),
            QStringLiteral("%1 (estilo %2)")
                .arg(transitoria ? QStringLiteral("superpuesta") : QStringLiteral("fija"),
                     QApplication::style()->name()));
    comprobarBarra(a, QStringLiteral("la barra de la lista es la superpuesta, que se desvanece al "
                                     "dejar de desplazar"));
    {
        const QString estilo = QApplication::style()->name();
        QApplication::setStyle(new PreferenciaContraria(QStyleFactory::create(estilo)));
        comprobarBarra(a, QStringLiteral("y lo sigue siendo cuando el escritorio avisa que "
                                         "cambió su preferencia"));
        QApplication::setStyle(QStyleFactory::create(estilo));
    }
    {
        const bool reabierto = Panel::cerrar(a) && Panel::abrir(a);
        const auto mal = reabierto ? probarBarra(a) : std::optional(Panel::porQueSinTeclado(a));
        a.comprobar(QStringLiteral("y lo sigue siendo al cerrar y volver a abrir el panel"), !mal,
                    [&] { return *mal; });
    }

    const QString franja =
        QStringLiteral("alrededor del cristal queda la franja donde cae su sombra");
    if (bloqueada) {
        a.omitir(franja, QStringLiteral("la pantalla está bloqueada"));
    } else if (ventana && !ventana->conCompositor()) {
        a.omitir(franja, QStringLiteral("sin compositor la ventana es solo la tarjeta, opaca: no "
                                        "hay transparencia donde pintar la sombra"));
    } else {
        const bool medidas = ventana && ventana->size() == QSize(G::anchoTarjeta + 2 * G::margen,
                                                                 G::altoTarjeta + 2 * G::margen);
        const auto mal = sinFoto.isEmpty() ? FotoDelPanel::franjaDeLaSombra(fotos) : sinFoto;
        a.comprobar(franja, medidas && !mal, [&] {
            if (!medidas)
                return QStringLiteral("la ventana mide %1 × %2")
                    .arg(ventana ? ventana->width() : 0)
                    .arg(ventana ? ventana->height() : 0);
            return *mal;
        });
    }

    const QString esquinas = QStringLiteral(
        "las esquinas de la ventana quedan vacías y la sombra sigue la curva del cristal");
    if (bloqueada) {
        a.omitir(esquinas, QStringLiteral("la pantalla está bloqueada"));
    } else {
        const auto mal = sinFoto.isEmpty() ? FotoDelPanel::esquinas(fotos) : sinFoto;
        a.comprobar(esquinas, !mal, [&] { return *mal; });
    }

    Panel::cerrar(a);
    telon.reset();
}

} // namespace rebisco::Funcional
