// El panel manejado solo con el teclado: buscar, moverse, fijar, eliminar, elegir con o sin
// formato, copiar sin cerrar, componer acentos y las elecciones rápidas.
#include "Modos.h"

#include "autoprueba/Autoprueba.h"
#include "autoprueba/Informe.h"
#include "funcional/ManejoDelPanel.h"

#include <nucleo/Almacen.h>
#include <nucleo/Captura.h>
#include <panel/CampoBusqueda.h>
#include <panel/ControlPanel.h>
#include <panel/TeclasPanel.h>
#include <plataforma/Portapapeles.h>
#include <plataforma/Teclado.h>
#include <rebisco/EstadoApp.h>
#include <rebisco/Textos.h>
#include <vista/Pie.h>

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProcess>

#include <algorithm>

namespace rebisco::Funcional {

namespace {

namespace Panel = ManejoDelPanel;
namespace M = plataforma::Modificador;
namespace T = TeclasPanel;
namespace TipoDato = nucleo::TipoDato;

// Posiciones de teclas con Ctrl (las de la fila de números y las letras de EE. UU.).
constexpr int teclaA = 0, teclaC = 8, teclaP = 35, teclaW = 13, tecla2 = 19, tecla3 = 20;

const QString formato = QStringLiteral("texto con formato de la autoprueba");
const QByteArray rtf("{\\rtf1\\ansi texto con {\\b formato} de la autoprueba}");
const QByteArray html("<p>texto con <b>formato</b> de la autoprueba</p>");

// La posición de la selección en la lista visible; -1 sin selección.
int posicion(Autoprueba& a) {
    const auto& r = a.estado.recortes();
    const auto s = a.estado.seleccion();
    const auto i = std::find_if(r.begin(), r.end(), [&](const auto& x) { return s && x.id == *s; });
    return i == r.end() ? -1 : static_cast<int>(i - r.begin());
}

int posicionDe(Autoprueba& a, std::int64_t id) {
    const auto& r = a.estado.recortes();
    const auto i = std::find_if(r.begin(), r.end(), [&](const auto& x) { return x.id == id; });
    return i == r.end() ? -1 : static_cast<int>(i - r.begin());
}

QString campo(Autoprueba& a) {
    auto* c = Panel::campo(a);
    return c ? c->text() : QString();
}

// El texto plano de un recorte, como está guardado.
std::optional<QString> textoDe(Autoprueba& a, std::int64_t id) {
    auto* almacen = a.estado.almacenAbierto();
    if (!almacen) return std::nullopt;
    try {
        for (const auto& r : almacen->representaciones(id))
            if (r.tipo == TipoDato::texto)
                return QString::fromUtf8(reinterpret_cast<const char*>(r.datos.data()),
                                         static_cast<qsizetype>(r.datos.size()));
    } catch (const nucleo::ErrorAlmacen&) {
    }
    return std::nullopt;
}

std::optional<QByteArray> datosEnPortapapeles(Autoprueba& a, std::string_view tipo) {
    const auto datos = a.portapapeles.datos(tipo);
    if (!datos) return std::nullopt;
    return QByteArray(reinterpret_cast<const char*>(datos->data()),
                      static_cast<qsizetype>(datos->size()));
}

bool hayTipo(Autoprueba& a, std::string_view tipo) {
    const auto tipos = a.tiposEnPortapapeles();
    return std::find(tipos.begin(), tipos.end(), tipo) != tipos.end();
}

QString tiposEnPortapapeles(Autoprueba& a) {
    QStringList nombres;
    for (const auto& t : a.tiposEnPortapapeles())
        nombres << QString::fromStdString(t);
    return nombres.join(QStringLiteral(", "));
}

bool cerrado(Autoprueba& a) {
    return a.hasta(3, [&] { return !a.control.visible(); });
}

bool listaCompleta(Autoprueba& a) {
    return static_cast<qint64>(a.estado.recortes().size()) ==
           std::min<qint64>(a.estado.total(), EstadoApp::limiteLista);
}

// Si el panel se abrió con el teclado y, si no, lo que se vio entonces.
struct Apertura {
    bool abierto = false;
    QString motivo;
};

Apertura abrir(Autoprueba& a) {
    if (Panel::abrir(a)) return {true, {}};
    return {false, Panel::porQueSinTeclado(a)};
}

void comprobarAbierto(Autoprueba& a, const QString& nombre, const Apertura& panel, bool correcto,
                      const std::function<QString()>& detalle) {
    a.comprobar(nombre, panel.abierto && correcto, [&] {
        return panel.abierto
                   ? detalle()
                   : QStringLiteral("el panel no se abrió con el teclado: ") + panel.motivo;
    });
}

// Cambia la distribución del servidor X (que es solo de esta corrida) y espera a que la
// plataforma la vea: la tecla del 3 escribe `tres` en ella.
bool distribucion(Autoprueba& a, const QString& nombre, const std::function<bool(QString)>& tres) {
    QProcess proceso;
    proceso.start(QStringLiteral("setxkbmap"), {nombre});
    if (!proceso.waitForFinished(5000) || proceso.exitCode() != 0) {
        proceso.kill();
        return false;
    }
    auto& teclado = a.estado.plataforma().teclado();
    return a.hasta(5, [&] {
        const auto c = teclado.caracter(tecla3);
        return c && tres(QString::fromStdString(*c));
    });
}

void buscarYFiltrar(Autoprueba& a, const Apertura& apertura) {
    Panel::teclear(a, QStringLiteral("tecla"));
    comprobarAbierto(
        a, QStringLiteral("lo tecleado llega al campo de búsqueda"), apertura,
        campo(a) == u"tecla" && a.estado.busqueda() == u"tecla", [&] {
            return QStringLiteral("campo=«%1» búsqueda=«%2»").arg(campo(a), a.estado.busqueda());
        });
    const auto& r = a.estado.recortes();
    const bool soloEsos = r.size() == 3 && std::all_of(r.begin(), r.end(), [](const auto& x) {
                              return x.vista.starts_with("tecla ");
                          });
    comprobarAbierto(a, QStringLiteral("la búsqueda filtra la lista"), apertura,
                     soloEsos && a.estado.total() > 3, [&] {
                         return QStringLiteral("%1 en la lista de %2 en el historial; esperados 3")
                             .arg(r.size())
                             .arg(a.estado.total());
                     });

    a.tecla(T::escape, QString());
    comprobarAbierto(a, QStringLiteral("Esc limpia la búsqueda sin cerrar"), apertura,
                     a.control.visible() && a.estado.busqueda().isEmpty() && campo(a).isEmpty() &&
                         listaCompleta(a),
                     [&] {
                         return QStringLiteral("a la vista=%1 campo=«%2» búsqueda=«%3»")
                             .arg(Informe::siNo(a.control.visible()), campo(a),
                                  a.estado.busqueda());
                     });
    Panel::teclear(a, QStringLiteral("q"));
    comprobarAbierto(a, QStringLiteral("tras limpiar, el campo empieza de cero"), apertura,
                     campo(a) == u"q" && a.estado.busqueda() == u"q",
                     [&] { return QStringLiteral("campo=«%1»").arg(campo(a)); });
    a.tecla(T::escape, QString());
}

void moverFijarEliminar(Autoprueba& a, const Apertura& apertura) {
    const auto seleccion = [&] { return QStringLiteral("selección en %1").arg(posicion(a)); };
    const int inicio = posicion(a);
    a.tecla(T::abajo, QString());
    comprobarAbierto(a, QStringLiteral("↓ baja la selección"), apertura,
                     inicio == 0 && posicion(a) == 1,
                     [&] { return QStringLiteral("de %1 a %2").arg(inicio).arg(posicion(a)); });
    a.tecla(T::arriba, QString());
    comprobarAbierto(a, QStringLiteral("↑ sube la selección"), apertura, posicion(a) == 0,
                     seleccion);
    a.tecla(T::arriba, QString());
    comprobarAbierto(a, QStringLiteral("↑ en el primero no se sale de la lista"), apertura,
                     posicion(a) == 0, seleccion);

    a.tecla(T::abajo, QString());
    a.tecla(T::abajo, QString());
    const auto elegido = a.estado.recorteSeleccionado();
    const int donde = posicion(a);
    a.tecla(teclaP, QStringLiteral("p"), M::control);
    const auto& r = a.estado.recortes();
    comprobarAbierto(a, QStringLiteral("Ctrl+P fija y lo lleva arriba"), apertura,
                     elegido && donde == 2 && !r.empty() && r.front().id == elegido->id &&
                         r.front().fijado,
                     [&] {
                         return QStringLiteral("el tercero quedó en %1, fijado=%2")
                             .arg(elegido ? posicionDe(a, elegido->id) : -1)
                             .arg(Informe::siNo(!r.empty() && r.front().fijado));
                     });
    comprobarAbierto(a, QStringLiteral("la selección sigue al recorte fijado"), apertura,
                     elegido && a.estado.seleccion() == elegido->id, seleccion);
    a.tecla(teclaP, QStringLiteral("p"), M::control);
    const bool suelto = elegido && posicionDe(a, elegido->id) == donde &&
                        std::none_of(r.begin(), r.end(), [](const auto& x) { return x.fijado; });
    comprobarAbierto(a, QStringLiteral("Ctrl+P otra vez lo suelta"), apertura, suelto, [&] {
        return QStringLiteral("quedó en %1 (estaba en %2)")
            .arg(elegido ? posicionDe(a, elegido->id) : -1)
            .arg(donde);
    });

    const int n = static_cast<int>(a.estado.recortes().size());
    for (int i = 0; i < n + 2; ++i)
        a.tecla(T::abajo, QString());
    comprobarAbierto(a, QStringLiteral("↓ repetida se detiene en el último"), apertura,
                     n > 3 && posicion(a) == n - 1, [&] {
                         return QStringLiteral("selección en %1 de %2").arg(posicion(a)).arg(n);
                     });

    // Uno del medio: su vecino de abajo ocupa su sitio y queda elegido.
    a.tecla(T::arriba, QString());
    a.tecla(T::arriba, QString());
    const auto borrado = a.estado.recorteSeleccionado();
    const int sitio = posicion(a);
    const qint64 total = a.estado.total();
    // El id del que ocupará su sitio; 0 no es de ningún recorte.
    const std::int64_t vecino = sitio >= 0 && sitio + 1 < n ? a.estado.recortes()[sitio + 1].id : 0;
    a.tecla(T::borrar, QString(), M::control);
    comprobarAbierto(a, QStringLiteral("tras eliminar selecciona el vecino"), apertura,
                     borrado && vecino != 0 && posicionDe(a, borrado->id) < 0 &&
                         a.estado.total() == total - 1 && a.estado.seleccion() == vecino &&
                         posicion(a) == sitio,
                     [&] {
                         return QStringLiteral("borrado=%1, total=%2 esperado=%3, selección en %4 "
                                               "(esperada en %5)")
                             .arg(Informe::siNo(borrado && posicionDe(a, borrado->id) < 0))
                             .arg(a.estado.total())
                             .arg(total - 1)
                             .arg(posicion(a))
                             .arg(sitio);
                     });
}

void eleccionRapida(Autoprueba& a, const Apertura& apertura) {
    // El segundo de una búsqueda: la elección rápida cuenta las filas que se ven.
    Panel::teclear(a, QStringLiteral("tecla"));
    const auto& r = a.estado.recortes();
    const auto segundo = r.size() >= 2 ? std::optional(r[1]) : std::nullopt;
    const auto esperado = segundo ? textoDe(a, segundo->id) : std::nullopt;
    const qint64 total = a.estado.total();
    a.tecla(tecla2, QStringLiteral("2"), M::control);
    const bool cerro = cerrado(a);
    comprobarAbierto(a, QStringLiteral("Ctrl+2 cierra el panel"), apertura, segundo && cerro, [&] {
        return segundo ? QStringLiteral("sigue abierto")
                       : QStringLiteral("la búsqueda dio menos de dos");
    });
    const auto enPortapapeles = a.textoEnPortapapeles();
    a.comprobar(QStringLiteral("Ctrl+2 deja ese recorte en el portapapeles"),
                esperado && enPortapapeles == esperado, [&] {
                    return QStringLiteral("en el portapapeles «%1», esperado «%2»")
                        .arg(enPortapapeles.value_or(QString()), esperado.value_or(QString()));
                });
    // Arriba de la lista buscada y del historial entero (los recientes no se filtran).
    const auto primero = [&] {
        return segundo && !a.estado.recortes().empty() && !a.estado.recientes().empty() &&
               a.estado.recortes().front().id == segundo->id &&
               a.estado.recientes().front().id == segundo->id;
    };
    a.comprobar(QStringLiteral("lo pegado sube al primer lugar"), a.hasta(2, primero), [&] {
        return QStringLiteral("está en %1").arg(segundo ? posicionDe(a, segundo->id) : -1);
    });
    // Si se capturara su propia escritura, el recorte se volvería a usar ahora.
    const auto usado = primero() ? std::optional(a.estado.recortes().front().usado) : std::nullopt;
    a.esperar(1.5);
    a.comprobar(QStringLiteral("no se captura a sí misma"),
                usado && primero() && a.estado.recortes().front().usado == *usado &&
                    a.estado.total() == total,
                [&] {
                    return QStringLiteral("total=%1 esperado=%2, vuelto a guardar=%3")
                        .arg(a.estado.total())
                        .arg(total)
                        .arg(Informe::siNo(usado && primero() &&
                                           a.estado.recortes().front().usado != *usado));
                });
}

void elegirConRetorno(Autoprueba& a) {
    Apertura apertura = abrir(a);
    comprobarAbierto(a, QStringLiteral("al abrir de nuevo, el campo está vacío"), apertura,
                     campo(a).isEmpty() && a.estado.busqueda().isEmpty(),
                     [&] { return QStringLiteral("campo=«%1»").arg(campo(a)); });
    Panel::teclear(a, QStringLiteral("formato"));
    const auto elegido = a.estado.recorteSeleccionado();
    const bool esElDeFormato = elegido && elegido->vista == formato.toStdString();
    a.tecla(T::retorno, QString());
    comprobarAbierto(a, QStringLiteral("↩ cierra el panel"), apertura, esElDeFormato && cerrado(a),
                     [&] {
                         return esElDeFormato ? QStringLiteral("sigue abierto")
                                              : QStringLiteral("la búsqueda no eligió el recorte "
                                                               "con formato");
                     });
    a.comprobar(
        QStringLiteral("↩ pega con formato"),
        esElDeFormato && a.textoEnPortapapeles() == formato &&
            datosEnPortapapeles(a, TipoDato::rtf) == rtf &&
            datosEnPortapapeles(a, TipoDato::html) == html,
        [&] { return QStringLiteral("en el portapapeles: %1").arg(tiposEnPortapapeles(a)); });

    apertura = abrir(a);
    comprobarAbierto(a, QStringLiteral("al reabrir la búsqueda está vacía"), apertura,
                     a.estado.busqueda().isEmpty() && campo(a).isEmpty() && listaCompleta(a), [&] {
                         return QStringLiteral("búsqueda=«%1», %2 en la lista de %3")
                             .arg(a.estado.busqueda())
                             .arg(a.estado.recortes().size())
                             .arg(a.estado.total());
                     });
    Panel::teclear(a, QStringLiteral("formato"));
    comprobarAbierto(a, QStringLiteral("al reabrir, lo tecleado empieza de cero"), apertura,
                     campo(a) == u"formato",
                     [&] { return QStringLiteral("campo=«%1»").arg(campo(a)); });
    const auto otraVez = a.estado.recorteSeleccionado();
    const bool esElMismo = otraVez && otraVez->vista == formato.toStdString();
    // Lo de antes fuera: así se ve que lo que queda es lo que dejó Mayús+↩.
    a.copiarTexto(QStringLiteral("lo que había antes de Mayús+↩"));
    a.tecla(T::retorno, QString(), M::mayusculas);
    comprobarAbierto(a, QStringLiteral("Mayús+↩ cierra el panel"), apertura,
                     esElMismo && cerrado(a), [] { return QStringLiteral("sigue abierto"); });
    a.comprobar(
        QStringLiteral("Mayús+↩ pega solo el texto"),
        esElMismo && a.textoEnPortapapeles() == formato && !hayTipo(a, TipoDato::rtf) &&
            !hayTipo(a, TipoDato::html),
        [&] { return QStringLiteral("en el portapapeles: %1").arg(tiposEnPortapapeles(a)); });

    apertura = abrir(a);
    a.tecla(T::escape, QString());
    comprobarAbierto(a, QStringLiteral("Esc con la búsqueda vacía cierra el panel"), apertura,
                     cerrado(a), [] { return QStringLiteral("sigue abierto"); });
}

// Un acento a medio componer: con un método de entrada (texto provisional) y con una tecla
// muerta sin él. Da lo que vio mal, o nada.
std::optional<QString> componer(Autoprueba& a) {
    auto* c = Panel::campo(a);
    if (!c) return QStringLiteral("no hay campo de búsqueda");
    const auto seleccion = a.estado.seleccion();
    const auto antes = a.textoEnPortapapeles();

    QInputMethodEvent provisional(QStringLiteral("´"), {});
    a.control.entregar(provisional);
    if (!c->componiendo()) return QStringLiteral("el campo no se da por componiendo");
    for (const int codigo : {T::retorno, T::abajo, T::arriba, T::escape})
        a.tecla(codigo, QString());
    a.esperar(0.3);
    if (!a.control.visible()) return QStringLiteral("una tecla de la composición cerró el panel");
    if (a.estado.seleccion() != seleccion)
        return QStringLiteral("una flecha de la composición movió la selección");
    if (a.textoEnPortapapeles() != antes)
        return QStringLiteral("el ↩ de la composición eligió un recorte");
    QInputMethodEvent fin;
    fin.setCommitString(QStringLiteral("é"));
    a.control.entregar(fin);
    if (a.estado.busqueda() != u"é")
        return QStringLiteral("el acento compuesto no llegó a la búsqueda («%1»)")
            .arg(a.estado.busqueda());

    QKeyEvent muerta(QEvent::KeyPress, Qt::Key_Dead_Acute, Qt::NoModifier);
    a.control.entregar(muerta);
    if (!c->componiendo()) return QStringLiteral("tras la tecla muerta el campo no compone");
    a.tecla(T::escape, QString());
    if (!a.control.visible() || a.estado.busqueda() != u"é")
        return QStringLiteral("el Esc de la tecla muerta llegó al panel (búsqueda «%1»)")
            .arg(a.estado.busqueda());
    a.tecla(T::escape, QString());
    if (!a.estado.busqueda().isEmpty())
        return QStringLiteral("acabada la composición, Esc no limpia la búsqueda");
    return std::nullopt;
}

void copiarYComponer(Autoprueba& a) {
    Apertura apertura = abrir(a);
    a.medir(QStringLiteral("memoria con el panel a la vista"),
            Informe::megas(Autoprueba::memoria()));

    Panel::teclear(a, QStringLiteral("abc"));
    a.tecla(teclaA, QStringLiteral("a"), M::control);
    auto* c = Panel::campo(a);
    comprobarAbierto(a, QStringLiteral("Ctrl+A selecciona todo el texto del campo"), apertura,
                     c && c->selectedText() == u"abc", [&] {
                         return QStringLiteral("seleccionado «%1» de «%2»")
                             .arg(c ? c->selectedText() : QString(), campo(a));
                     });

    a.tecla(T::escape, QString());
    a.tecla(T::abajo, QString());
    const auto elegido = a.estado.recorteSeleccionado();
    const auto esperado = elegido ? textoDe(a, elegido->id) : std::nullopt;
    a.copiarTexto(QStringLiteral("lo que había antes de Ctrl+C"));
    a.tecla(teclaC, QStringLiteral("c"), M::control);
    const auto copiado = a.textoEnPortapapeles();
    comprobarAbierto(a, QStringLiteral("Ctrl+C sin texto seleccionado copia el recorte elegido"),
                     apertura, esperado && copiado == esperado && a.control.visible(), [&] {
                         return QStringLiteral("en el portapapeles «%1», esperado «%2»; a la "
                                               "vista=%3")
                             .arg(copiado.value_or(QString()), esperado.value_or(QString()),
                                  Informe::siNo(a.control.visible()));
                     });
    const QString aviso = localizable("Copiado al portapapeles");
    auto* pie = Panel::pie(a);
    const auto enElPie = [&] {
        if (!pie) return false;
        const auto etiquetas = pie->findChildren<QLabel*>();
        return std::any_of(etiquetas.begin(), etiquetas.end(),
                           [&](QLabel* l) { return l->isVisible() && l->text() == aviso; });
    };
    comprobarAbierto(
        a, QStringLiteral("Ctrl+C avisa en el pie del panel"), apertura, a.hasta(1, enElPie),
        [&] { return QStringLiteral("el pie dice «%1»").arg(pie ? pie->texto() : QString()); });

    const auto mal = componer(a);
    comprobarAbierto(a,
                     QStringLiteral("durante la composición de un acento el panel no "
                                    "intercepta teclas"),
                     apertura, !mal, [&] { return *mal; });
    comprobarAbierto(a, QStringLiteral("el campo de búsqueda conserva el foco"), apertura,
                     Panel::tieneElTeclado(a), [&] {
                         return QStringLiteral("foco en el campo=%1, panel activo=%2")
                             .arg(Informe::siNo(c && c->hasFocus()),
                                  Informe::siNo(a.control.appEnPrimerPlano()));
                     });
}

// En una distribución francesa la tecla del 3 escribe «"»: Ctrl con ella elige el tercero.
void terceroSinCifra(Autoprueba& a) {
    const QString nombre = QStringLiteral("Ctrl+3 funciona aunque la tecla no escriba una cifra");
    const Apertura apertura = a.control.visible() ? Apertura{true, {}} : abrir(a);
    const auto esCifra = [](const QString& c) { return c.size() == 1 && c[0].isDigit(); };
    if (!distribucion(a, QStringLiteral("fr"), [&](const QString& c) { return !esCifra(c); })) {
        a.omitir(nombre, QStringLiteral("no se pudo poner una distribución francesa en el "
                                        "servidor X con setxkbmap"));
        distribucion(a, QStringLiteral("us"), esCifra);
        return;
    }
    const QString escribe =
        QString::fromStdString(a.estado.plataforma().teclado().caracter(tecla3).value_or(""));
    const auto& r = a.estado.recortes();
    const auto tercero = r.size() >= 3 ? std::optional(r[2]) : std::nullopt;
    const auto esperado = tercero ? textoDe(a, tercero->id) : std::nullopt;
    a.tecla(tecla3, escribe, M::control);
    const bool cerro = cerrado(a);
    const auto enPortapapeles = a.textoEnPortapapeles();
    const bool vuelta = distribucion(a, QStringLiteral("us"), esCifra);
    comprobarAbierto(a, nombre, apertura, esperado && cerro && enPortapapeles == esperado && vuelta,
                     [&] {
                         return QStringLiteral("la tecla escribe «%1»; cerró=%2; en el "
                                               "portapapeles «%3», esperado «%4»; vuelta a us=%5")
                             .arg(escribe, Informe::siNo(cerro), enPortapapeles.value_or(QString()),
                                  esperado.value_or(QString()), Informe::siNo(vuelta));
                     });
}

} // namespace

void teclado(Autoprueba& a) {
    // Tres recortes que solo encuentra una búsqueda, y el de formato por si la captura falló.
    for (const char* nombre : {"alfa", "beta", "gamma"})
        Panel::guardar(a, QStringLiteral("tecla %1 de la autoprueba").arg(QLatin1String(nombre)));
    Panel::guardar(a, formato, rtf, html);
    a.estado.recargar(false);

    Apertura apertura = abrir(a);
    buscarYFiltrar(a, apertura);
    moverFijarEliminar(a, apertura);
    eleccionRapida(a, apertura);
    elegirConRetorno(a);
    copiarYComponer(a);
    terceroSinCifra(a);

    apertura = abrir(a);
    a.tecla(teclaW, QStringLiteral("w"), M::control);
    comprobarAbierto(a, QStringLiteral("Ctrl+W cierra el panel"), apertura, cerrado(a),
                     [] { return QStringLiteral("sigue abierto"); });
    // Los grupos que siguen esperan el panel cerrado y la búsqueda vacía.
    Panel::cerrar(a);
}

} // namespace rebisco::Funcional
