// La ventana de Ajustes y el grabador del atajo, manejados como un usuario: clics en el
// centro de los botones y pulsaciones entregadas a la ventana, que el grabador recoge por su
// filtro de toda la aplicación. Las capturas globales se observan en el servidor X, desde
// otro cliente, además de en el servicio de atajos del programa.
#include "ClienteAjeno.h"
#include "Modos.h"

#include "autoprueba/Autoprueba.h"
#include "autoprueba/Diagnostico.h"
#include "autoprueba/Informe.h"

#include <ajustes/AjustesGenerales.h>
#include <ajustes/GrabadorAtajo.h>
#include <ajustes/VentanaAjustes.h>
#include <panel/ControlPanel.h>
#include <rebisco/EstadoApp.h>
#include <rebisco/Preferencias.h>
#include <rebisco/Teclas.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabBar>
#include <QWindow>

#include <algorithm>
#include <map>

namespace rebisco::Modos {

namespace {

namespace M = plataforma::Modificador;
namespace P = Preferencias;

constexpr int todos = M::control | M::opcion | M::mayusculas | M::comando;
constexpr int teclaV = 9, teclaC = 8, teclaA = 0, teclaF18 = 79, teclaF19 = 80;

VentanaAjustes* buscarVentana() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* ventana = qobject_cast<VentanaAjustes*>(w)) return ventana;
    return nullptr;
}

bool expuesta(const QWidget& ventana) {
    return ventana.isVisible() && ventana.windowHandle() && ventana.windowHandle()->isExposed();
}

bool activaEs(plataforma::Escritorio& escritorio, const QWidget& ventana) {
    const auto activa = escritorio.ventanaActiva();
    return activa && activa->id == ventana.winId();
}

// Un clic del botón izquierdo en ese punto del control, entregado a la ventana nativa: Qt
// busca qué hay debajo, como con un clic de verdad. false si debajo hay otra cosa.
bool clic(QWidget& control, QPoint punto) {
    QWidget* ventana = control.window();
    QWindow* nativa = ventana->windowHandle();
    if (!nativa || !control.isVisible()) return false;
    const QPoint enVentana = control.mapTo(ventana, punto);
    QWidget* debajo = ventana->childAt(enVentana);
    if (debajo != &control && !control.isAncestorOf(debajo)) return false;
    const QPointF global = control.mapToGlobal(QPointF(punto));
    QMouseEvent pulsa(QEvent::MouseButtonPress, QPointF(enVentana), global, Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(nativa, &pulsa);
    QMouseEvent suelta(QEvent::MouseButtonRelease, QPointF(enVentana), global, Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(nativa, &suelta);
    return true;
}

bool clicEnElCentro(QWidget& control) {
    return clic(control, control.rect().center());
}

// La pulsación llega a la ventana nativa, como la manda el servidor a la ventana activa.
void pulsar(Autoprueba& a, QWidget& ventana, int codigo, const QString& caracteres,
            int modificadores) {
    auto evento = a.pulsacion(codigo, caracteres, modificadores);
    if (QWindow* nativa = ventana.windowHandle()) QApplication::sendEvent(nativa, evento.get());
}

// Un texto visible en la ventana, como lo lee el usuario.
bool seLee(const QWidget& ventana, const QString& texto) {
    const auto etiquetas = ventana.findChildren<QLabel*>();
    return std::any_of(etiquetas.begin(), etiquetas.end(), [&](const QLabel* etiqueta) {
        return etiqueta->isVisible() && etiqueta->text() == texto;
    });
}

std::pair<qint64, qint64> atajoGuardado(EstadoApp& estado) {
    return {estado.preferencias().integer(P::atajoCodigo),
            estado.preferencias().integer(P::atajoModificadores)};
}

QString enTexto(std::pair<qint64, qint64> atajo) {
    return QStringLiteral("%1/%2").arg(atajo.first).arg(atajo.second);
}

void guardarCaptura(Autoprueba& a, QWidget& ventana, const QString& nombre) {
    const QString carpeta = qEnvironmentVariable("REBISCO_CAPTURAS");
    if (carpeta.isEmpty()) return;
    // Lo recién cambiado aún no está en la pantalla: el alto nuevo pasa por el gestor de
    // ventanas y la pintura sale en una vuelta posterior del bucle.
    a.esperar(0.4);
    ventana.repaint();
    a.esperar(0.1);
    QDir().mkpath(carpeta);
    if (const auto png = Diagnostico::capturar(ventana, false)) {
        QFile archivo(QDir(carpeta).filePath(nombre));
        if (archivo.open(QIODevice::WriteOnly)) archivo.write(*png);
    }
}

// Lo que hay en una carpeta: cada archivo con su tamaño y su hora de cambio.
std::map<QString, QString> contenido(const QString& carpeta) {
    std::map<QString, QString> archivos;
    QDirIterator it(carpeta, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        archivos[info.filePath()] =
            QStringLiteral("%1@%2").arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
    }
    return archivos;
}

// Quién tiene una combinación: el servicio de atajos del programa (que no deja tomar dos
// veces lo mismo) y, en X11, el servidor, al que otro cliente le pide capturarla.
class Capturas {
public:
    explicit Capturas(Autoprueba& a)
        : a(a)
        , servicio(a.estado.plataforma().atajos())
        , manejador(servicio.instalarManejador([] {})) {
        if (a.estado.plataforma().nombre() == "x11") otro = ClienteAjeno::conectar();
    }
    ~Capturas() { servicio.quitarManejador(manejador); }

    struct Respuesta {
        bool servicioLaDa = false;
        std::optional<bool> servidorLaDa; // nada: no hay servidor X o no contestó
    };

    Respuesta preguntar(int codigo, int modificadores) {
        Respuesta r;
        if (const auto tomada =
                servicio.registrar(static_cast<std::uint32_t>(codigo),
                                   static_cast<std::uint32_t>(modificadores), manejador)) {
            r.servicioLaDa = true;
            servicio.retirar(*tomada);
        }
        if (otro) {
            const auto tecla = a.pulsacion(codigo, QString())->nativeScanCode();
            if (tecla > 0 && tecla < 256)
                r.servidorLaDa =
                    otro->puedeCapturar(static_cast<std::uint8_t>(tecla), modificadores);
        }
        return r;
    }

    // Tomada por la app: nadie más puede tenerla.
    bool tomada(int codigo, int modificadores) {
        const auto r = preguntar(codigo, modificadores);
        return !r.servicioLaDa && (!otro || r.servidorLaDa == false);
    }
    bool libre(int codigo, int modificadores) {
        const auto r = preguntar(codigo, modificadores);
        return r.servicioLaDa && (!otro || r.servidorLaDa == true);
    }
    QString describir(int codigo, int modificadores) {
        const auto r = preguntar(codigo, modificadores);
        QString texto =
            QStringLiteral("%1: servicio la da=%2")
                .arg(Teclas::texto(a.estado.plataforma().teclado(), codigo, modificadores),
                     Informe::siNo(r.servicioLaDa));
        if (otro)
            texto += QStringLiteral(" servidor X la da=%1")
                         .arg(r.servidorLaDa ? Informe::siNo(*r.servidorLaDa)
                                             : QStringLiteral("sin respuesta"));
        return texto;
    }

private:
    Autoprueba& a;
    plataforma::ServicioAtajos& servicio;
    plataforma::ServicioAtajos::Referencia manejador;
    std::unique_ptr<ClienteAjeno> otro;
};

QString nombreDe(const QWidget& w) {
    const auto* etiqueta = qobject_cast<const QLabel*>(&w);
    const QString texto = etiqueta ? etiqueta->text() : w.accessibleName();
    return QString::fromLatin1(w.metaObject()->className()) +
           (texto.isEmpty() ? QString() : QStringLiteral(" «%1»").arg(texto));
}

// El alto que un control necesita para verse entero a su ancho actual.
int altoNecesario(const QWidget& w) {
    if (w.sizePolicy().verticalPolicy() == QSizePolicy::Ignored) return 0;
    if (w.hasHeightForWidth()) return w.heightForWidth(w.width());
    return w.minimumSize().height() > 0 ? w.minimumSize().height() : w.minimumSizeHint().height();
}

// Lo que no se ve entero: un control a la vista que se sale de quien lo contiene o que
// quedó más bajo de lo que necesita (su contenido, cortado), una barra de desplazamiento
// visible o la ventana fuera de la pantalla.
QStringList loQueNoCabe(QWidget& ventana) {
    QStringList fuera;
    for (QWidget* w : ventana.findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        if (qobject_cast<QScrollBar*>(w)) {
            fuera << QStringLiteral("barra de desplazamiento");
            continue;
        }
        const QWidget* padre = w->parentWidget();
        if (padre && !padre->rect().contains(w->geometry()))
            fuera << QStringLiteral("%1 se sale de %2").arg(nombreDe(*w), nombreDe(*padre));
        else if (const int necesita = altoNecesario(*w); w->height() < necesita)
            fuera << QStringLiteral("%1 tiene %2 de alto y necesita %3")
                         .arg(nombreDe(*w))
                         .arg(w->height())
                         .arg(necesita);
    }
    if (QScreen* pantalla = ventana.screen();
        pantalla && !pantalla->availableGeometry().contains(ventana.frameGeometry()))
        fuera << QStringLiteral("la ventana se sale de la pantalla");
    return fuera;
}

QString resumen(const QStringList& lista) {
    constexpr int cuantos = 4;
    if (lista.size() <= cuantos) return lista.join(QStringLiteral("; "));
    return lista.mid(0, cuantos).join(QStringLiteral("; ")) +
           QStringLiteral("; y %1 más").arg(lista.size() - cuantos);
}

} // namespace

void ajustes(Autoprueba& a) {
    if (Autoprueba::pantallaBloqueada()) {
        a.omitir(QStringLiteral("la ventana de Ajustes"),
                 QStringLiteral("la pantalla está bloqueada"));
        return;
    }
    auto& estado = a.estado;
    auto& escritorio = estado.plataforma().escritorio();
    auto& teclado = estado.plataforma().teclado();

    // Las combinaciones se registran de verdad, para ver quién las tiene.
    estado.registrarEnPruebas = true;
    estado.registrarAtajo();
    Capturas capturas(a);

    a.control.abrirAjustes();
    VentanaAjustes* ventana = nullptr;
    const bool abierta = a.hasta(5, [&] {
        ventana = buscarVentana();
        return ventana && expuesta(*ventana) && ventana->isActiveWindow() &&
               activaEs(escritorio, *ventana);
    });
    a.comprobar(QStringLiteral("se abre la ventana de Ajustes"), abierta, [&] {
        return QStringLiteral("activa=%1 principal=%2 botones=%3")
            .arg(Informe::siNo(a.control.appEnPrimerPlano()),
                 Informe::siNo(ventana && ventana->isActiveWindow()))
            .arg(ventana ? ventana->findChildren<QAbstractButton*>().size() : 0);
    });
    if (!ventana) return;

    {
        // Nada que lo guarde: ni una preferencia ni un archivo de configuración.
        QStringList claves;
        QObject testigo;
        QObject::connect(&estado.preferencias(), &AlmacenPreferencias::cambio, &testigo,
                         [&](const QString& clave) { claves << clave; });
        const QString configuracion =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        const auto archivosAntes = contenido(configuracion);
        const QPoint antes = ventana->frameGeometry().topLeft();
        ventana->move(ventana->pos() + QPoint(60, 40));
        const bool movida = a.hasta(2, [&] { return ventana->frameGeometry().topLeft() != antes; });
        ventana->close();
        const bool cerrada = a.hasta(2, [&] { return !ventana->isVisible(); });
        a.control.abrirAjustes();
        const bool reabierta = a.hasta(3, [&] {
            ventana = buscarVentana();
            return ventana && expuesta(*ventana) && ventana->isActiveWindow();
        });
        const auto archivosDespues = contenido(configuracion);
        a.comprobar(QStringLiteral("en las pruebas la ventana de Ajustes no guarda su posición"),
                    movida && cerrada && reabierta && claves.isEmpty() &&
                        archivosAntes == archivosDespues,
                    [&] {
                        QStringList nuevos;
                        for (const auto& [ruta, marca] : archivosDespues)
                            if (archivosAntes.find(ruta) == archivosAntes.end() ||
                                archivosAntes.at(ruta) != marca)
                                nuevos << ruta;
                        return QStringLiteral("movida=%1 cerrada=%2 reabierta=%3 claves=[%4] "
                                              "archivos=[%5]")
                            .arg(Informe::siNo(movida), Informe::siNo(cerrada),
                                 Informe::siNo(reabierta), claves.join(u','), nuevos.join(u','));
                    });
        if (!ventana) return;
    }

    auto* grabador = ventana->findChild<GrabadorAtajo*>();
    const auto atajoPorDefecto = atajoGuardado(estado);
    // Elige una combinación con el grabador: clic en el botón y la pulsación.
    const auto elegir = [&](int codigo, const QString& caracteres, int modificadores) {
        if (!clicEnElCentro(*grabador)) return false;
        if (!a.hasta(1, [&] { return grabador->grabando(); })) return false;
        pulsar(a, *ventana, codigo, caracteres, modificadores);
        return a.hasta(1, [&] { return !grabador->grabando(); });
    };

    if (!grabador || !grabador->isVisible()) {
        a.omitir(QStringLiteral("el grabador del atajo con clic y teclas"),
                 QStringLiteral("Qt no dejó en la ventana, a la vista, el botón del atajo en el "
                                "que hacer clic"));
    } else {
        const bool conClic = clicEnElCentro(*grabador);
        const bool grabando = a.hasta(1, [&] {
            return grabador->grabando() && estado.grabandoAtajo() &&
                   grabador->text() == QStringLiteral("Pulsa el nuevo atajo…");
        });
        // Mientras graba, el atajo de antes queda suelto: su pulsación es para el grabador.
        const bool suelto = capturas.libre(teclaV, M::mayusculas | M::comando);
        a.comprobar(QStringLiteral("un clic en el atajo empieza a grabar"),
                    conClic && grabando && suelto, [&] {
                        return QStringLiteral("clic=%1 grabando=%2 botón=«%3» %4")
                            .arg(Informe::siNo(conClic), Informe::siNo(grabador->grabando()),
                                 grabador->text(),
                                 capturas.describir(teclaV, M::mayusculas | M::comando));
                    });

        const QString porSuperC =
            QStringLiteral("Súper+C es un atajo de todas las apps. Elige otra combinación.");
        pulsar(a, *ventana, teclaC, QStringLiteral("c"), M::comando);
        const bool rechazada = a.hasta(
            1, [&] { return estado.rechazoAtajo() == porSuperC && seLee(*ventana, porSuperC); });
        a.comprobar(
            QStringLiteral("Súper+C se rechaza, Ajustes dice por qué y sigue grabando"),
            rechazada && grabador->grabando() && atajoGuardado(estado) == atajoPorDefecto, [&] {
                return QStringLiteral("aviso=«%1» se lee=%2 grabando=%3 guardado=%4")
                    .arg(estado.rechazoAtajo().value_or(QString()),
                         Informe::siNo(seLee(*ventana, porSuperC)),
                         Informe::siNo(grabador->grabando()), enTexto(atajoGuardado(estado)));
            });
        guardarCaptura(a, *ventana, QStringLiteral("ajustes-rechazo.png"));

        pulsar(a, *ventana, teclaA, QStringLiteral("a"), 0);
        const QString sinModificador = QStringLiteral("Incluye Ctrl, Alt o Súper");
        const bool sinMod = a.hasta(1, [&] {
            const auto aviso = estado.rechazoAtajo();
            return aviso && aviso->startsWith(sinModificador) && seLee(*ventana, *aviso);
        });
        a.comprobar(
            QStringLiteral("una tecla sin Ctrl, Alt ni Súper se rechaza"),
            sinMod && grabador->grabando() && atajoGuardado(estado) == atajoPorDefecto, [&] {
                return QStringLiteral("aviso=«%1» grabando=%2 guardado=%3")
                    .arg(estado.rechazoAtajo().value_or(QString()),
                         Informe::siNo(grabador->grabando()), enTexto(atajoGuardado(estado)));
            });

        // Una de las del escritorio que lleve Ctrl, Alt o Súper y que se pueda pulsar aquí.
        std::optional<Teclas::Combinacion> delEscritorio;
        for (const auto& combinacion : Teclas::atajosDeMacOS(teclado)) {
            if (!(combinacion.modificadores & (M::control | M::opcion | M::comando))) continue;
            if (a.pulsacion(combinacion.codigo, QString())->nativeScanCode() == 0) continue;
            delEscritorio = combinacion;
            break;
        }
        if (!delEscritorio) {
            a.omitir(QStringLiteral("una combinación del escritorio en el grabador"),
                     QStringLiteral("este equipo no tiene activa ninguna con Ctrl, Alt o Súper"));
        } else {
            const QString texto =
                Teclas::texto(teclado, delEscritorio->codigo, delEscritorio->modificadores);
            const QString esperado =
                QStringLiteral("El escritorio ya usa %1 para otra función. Elige otra "
                               "combinación.")
                    .arg(texto);
            pulsar(a, *ventana, delEscritorio->codigo,
                   Teclas::caracter(teclado, static_cast<std::uint16_t>(delEscritorio->codigo))
                       .value_or(QString()),
                   delEscritorio->modificadores);
            const bool dicho = a.hasta(
                1, [&] { return estado.rechazoAtajo() == esperado && seLee(*ventana, esperado); });
            a.comprobar(
                texto + QStringLiteral(", que es del escritorio, se rechaza y Ajustes lo "
                                       "dice"),
                dicho && grabador->grabando() && atajoGuardado(estado) == atajoPorDefecto, [&] {
                    return QStringLiteral("aviso=«%1» grabando=%2 guardado=%3")
                        .arg(estado.rechazoAtajo().value_or(QString()),
                             Informe::siNo(grabador->grabando()), enTexto(atajoGuardado(estado)));
                });
        }

        const int ctrlAltSuper = M::control | M::opcion | M::comando;
        const QString avisoAntes = estado.rechazoAtajo().value_or(QString());
        pulsar(a, *ventana, teclaV, QStringLiteral("v"), ctrlAltSuper);
        const QString aceptada = QStringLiteral("Ctrl+Alt+Súper+V");
        const bool terminada = a.hasta(1, [&] { return !grabador->grabando(); });
        const bool sinAviso = !estado.rechazoAtajo() && ventana->general().avisoAtajo().isEmpty() &&
                              (avisoAntes.isEmpty() || !seLee(*ventana, avisoAntes));
        a.comprobar(QStringLiteral("Ctrl+Alt+Súper+V se acepta: termina la grabación, el atajo "
                                   "cambia y el aviso se va"),
                    terminada && !estado.grabandoAtajo() &&
                        atajoGuardado(estado) == std::pair<qint64, qint64>(teclaV, ctrlAltSuper) &&
                        estado.atajoTexto() == aceptada && grabador->text() == aceptada &&
                        !estado.problemaAtajo() && sinAviso,
                    [&] {
                        return QStringLiteral("grabando=%1 guardado=%2 botón=«%3» aviso=«%4» "
                                              "problema=%5")
                            .arg(Informe::siNo(grabador->grabando()),
                                 enTexto(atajoGuardado(estado)), grabador->text(),
                                 ventana->general().avisoAtajo(),
                                 Informe::siNo(estado.problemaAtajo().has_value()));
                    });
        guardarCaptura(a, *ventana, QStringLiteral("ajustes-aceptado.png"));
    }

    auto& pestanas = ventana->pestanas();
    for (int i = 0; i < pestanas.count(); ++i) {
        const QString nombre = pestanas.tabText(i);
        const bool elegida = clic(pestanas, pestanas.tabRect(i).center()) && a.hasta(2, [&] {
            return static_cast<int>(estado.pestanaAjustes()) == i && ventana->pagina(i).isVisible();
        });
        // Que el alto de la ventana alcance al de la pestaña nueva.
        a.esperar(0.3);
        const auto fuera = loQueNoCabe(*ventana);
        a.comprobar(nombre + QStringLiteral(" cabe entera, sin barra de desplazamiento"),
                    elegida && fuera.isEmpty(), [&] {
                        return QStringLiteral("elegida=%1 %2×%3: %4")
                            .arg(Informe::siNo(elegida))
                            .arg(ventana->width())
                            .arg(ventana->height())
                            .arg(resumen(fuera));
                    });
        guardarCaptura(a, *ventana, QStringLiteral("ajustes-") + nombre + QStringLiteral(".png"));
    }
    clic(pestanas, pestanas.tabRect(static_cast<int>(PestanaAjustes::general)).center());
    a.hasta(2, [&] { return estado.pestanaAjustes() == PestanaAjustes::general; });

    // El botón que ya no se puede localizar se sustituye por lo que hace al aceptar.
    const auto elegirAtajo = [&](int codigo, const QString& caracteres, int modificadores) {
        if (grabador && grabador->isVisible()) return elegir(codigo, caracteres, modificadores);
        estado.cambiarAtajo(codigo, modificadores);
        return true;
    };

    const bool f19 = elegirAtajo(teclaF19, QString(), todos);
    const QString textoF19 = QStringLiteral("Ctrl+Alt+Mayús+Súper+F19");
    a.comprobar(QStringLiteral("con Ctrl+Alt+Mayús+Súper+F19 elegido, la app tiene tomada esa "
                               "combinación"),
                f19 && estado.atajoTexto() == textoF19 && !estado.problemaAtajo() &&
                    capturas.tomada(teclaF19, todos),
                [&] {
                    return QStringLiteral("elegido=%1 texto=«%2» problema=%3 %4")
                        .arg(Informe::siNo(f19), estado.atajoTexto(),
                             Informe::siNo(estado.problemaAtajo().has_value()),
                             capturas.describir(teclaF19, todos));
                });

    const bool f18 = elegirAtajo(teclaF18, QString(), todos);
    const QString textoF18 = QStringLiteral("Ctrl+Alt+Mayús+Súper+F18");
    a.comprobar(QStringLiteral("al cambiarlo por Ctrl+Alt+Mayús+Súper+F18, el anterior queda "
                               "libre y el nuevo tomado"),
                f18 && estado.atajoTexto() == textoF18 && !estado.problemaAtajo() &&
                    capturas.libre(teclaF19, todos) && capturas.tomada(teclaF18, todos),
                [&] {
                    return QStringLiteral("elegido=%1 texto=«%2» problema=%3 %4; %5")
                        .arg(Informe::siNo(f18), estado.atajoTexto(),
                             Informe::siNo(estado.problemaAtajo().has_value()),
                             capturas.describir(teclaF19, todos),
                             capturas.describir(teclaF18, todos));
                });

    const int porDefecto = M::mayusculas | M::comando;
    const bool vuelta = elegirAtajo(teclaV, QStringLiteral("v"), porDefecto);
    a.comprobar(
        QStringLiteral("el atajo vuelve a Mayús+Súper+V"),
        vuelta && atajoGuardado(estado) == atajoPorDefecto &&
            estado.atajoTexto() == QStringLiteral("Mayús+Súper+V") && !estado.problemaAtajo() &&
            capturas.tomada(teclaV, porDefecto) && capturas.libre(teclaF18, todos),
        [&] {
            return QStringLiteral("elegido=%1 guardado=%2 texto=«%3» %4; %5")
                .arg(Informe::siNo(vuelta), enTexto(atajoGuardado(estado)), estado.atajoTexto(),
                     capturas.describir(teclaV, porDefecto), capturas.describir(teclaF18, todos));
        });
}

} // namespace rebisco::Modos
