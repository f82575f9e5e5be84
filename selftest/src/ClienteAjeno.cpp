#include "ClienteAjeno.h"

#include <plataforma/Teclado.h>

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace rebisco {

namespace {

template <typename T> struct LiberarC {
    void operator()(T* p) const { std::free(p); }
};
template <typename T> using Respuesta = std::unique_ptr<T, LiberarC<T>>;

struct CerrarConexion {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

constexpr std::uint8_t errorDeAcceso = 10; // BadAccess: otro cliente ya la tiene

constexpr xcb_keysym_t altIzquierda = 0xffe9, altDerecha = 0xffea;
constexpr xcb_keysym_t superIzquierda = 0xffeb, superDerecha = 0xffec;

} // namespace

struct ClienteAjeno::Datos {
    std::unique_ptr<xcb_connection_t, CerrarConexion> conexion;
    xcb_window_t raiz = XCB_NONE;
    xcb_window_t ventana = XCB_NONE;
    xcb_atom_t clipboard = XCB_NONE, targets = XCB_NONE, timestamp = XCB_NONE, utf8 = XCB_NONE,
               mimeUtf8 = XCB_NONE, mime = XCB_NONE, propiedadHora = XCB_NONE;
    QByteArray contenido;
    xcb_timestamp_t desde = XCB_CURRENT_TIME;
    std::unique_ptr<QSocketNotifier> notificador;
    QTimer repaso;
    QObject contexto;

    xcb_connection_t* c() const { return conexion.get(); }

    xcb_atom_t atomo(const char* nombre) {
        Respuesta<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
            c(), xcb_intern_atom(c(), 0, static_cast<std::uint16_t>(std::strlen(nombre)), nombre),
            nullptr));
        return r ? r->atom : XCB_NONE;
    }

    void atenderEvento(const xcb_generic_event_t& evento) {
        const auto tipo = evento.response_type & 0x7F;
        if (tipo == XCB_SELECTION_REQUEST)
            contestar(reinterpret_cast<const xcb_selection_request_event_t&>(evento));
        else if (tipo == XCB_SELECTION_CLEAR)
            contenido.clear();
    }

    // Lo que xcb ya tenga leído no despierta al notificador: se mira también lo encolado.
    void atender() {
        while (Respuesta<xcb_generic_event_t> e{xcb_poll_for_event(c())})
            atenderEvento(*e);
    }

    void contestar(const xcb_selection_request_event_t& pedido) {
        // Los clientes antiguos no dicen propiedad: se usa el destino.
        xcb_atom_t propiedad = pedido.property == XCB_NONE ? pedido.target : pedido.property;
        if (pedido.selection != clipboard || contenido.isEmpty()) {
            propiedad = XCB_NONE;
        } else if (pedido.target == targets) {
            const xcb_atom_t lista[] = {targets, timestamp, utf8, mimeUtf8, mime};
            xcb_change_property(c(), XCB_PROP_MODE_REPLACE, pedido.requestor, propiedad,
                                XCB_ATOM_ATOM, 32, std::size(lista), lista);
        } else if (pedido.target == timestamp) {
            xcb_change_property(c(), XCB_PROP_MODE_REPLACE, pedido.requestor, propiedad,
                                XCB_ATOM_INTEGER, 32, 1, &desde);
        } else if (pedido.target == utf8 || pedido.target == mimeUtf8 || pedido.target == mime) {
            xcb_change_property(c(), XCB_PROP_MODE_REPLACE, pedido.requestor, propiedad,
                                pedido.target, 8, static_cast<std::uint32_t>(contenido.size()),
                                contenido.constData());
        } else {
            propiedad = XCB_NONE;
        }
        xcb_selection_notify_event_t aviso{};
        aviso.response_type = XCB_SELECTION_NOTIFY;
        aviso.time = pedido.time;
        aviso.requestor = pedido.requestor;
        aviso.selection = pedido.selection;
        aviso.target = pedido.target;
        aviso.property = propiedad;
        xcb_send_event(c(), 0, pedido.requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&aviso));
        xcb_flush(c());
    }

    // La hora del servidor, que ICCCM pide para tomar una selección: la de un cambio vacío
    // de una propiedad propia.
    xcb_timestamp_t hora() {
        xcb_change_property(c(), XCB_PROP_MODE_APPEND, ventana, propiedadHora, XCB_ATOM_STRING, 8,
                            0, nullptr);
        xcb_flush(c());
        std::vector<Respuesta<xcb_generic_event_t>> otros;
        xcb_timestamp_t t = XCB_CURRENT_TIME;
        while (t == XCB_CURRENT_TIME) {
            Respuesta<xcb_generic_event_t> e(xcb_wait_for_event(c()));
            if (!e) break;
            const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e.get());
            if ((e->response_type & 0x7F) == XCB_PROPERTY_NOTIFY && p->window == ventana &&
                p->atom == propiedadHora)
                t = p->time;
            else
                otros.push_back(std::move(e));
        }
        for (const auto& e : otros)
            atenderEvento(*e);
        return t;
    }

    // Dónde tiene el servidor Alt y Súper (Mod1 y Mod4 casi siempre).
    std::pair<std::uint16_t, std::uint16_t> mascarasAltSuper() {
        std::uint16_t alt = XCB_MOD_MASK_1, super = XCB_MOD_MASK_4;
        const xcb_setup_t* datos = xcb_get_setup(c());
        Respuesta<xcb_get_modifier_mapping_reply_t> mods(
            xcb_get_modifier_mapping_reply(c(), xcb_get_modifier_mapping(c()), nullptr));
        Respuesta<xcb_get_keyboard_mapping_reply_t> teclado(xcb_get_keyboard_mapping_reply(
            c(),
            xcb_get_keyboard_mapping(
                c(), datos->min_keycode,
                static_cast<std::uint8_t>(datos->max_keycode - datos->min_keycode + 1)),
            nullptr));
        if (!mods || !teclado) return {alt, super};
        const xcb_keycode_t* teclas = xcb_get_modifier_mapping_keycodes(mods.get());
        const xcb_keysym_t* simbolos = xcb_get_keyboard_mapping_keysyms(teclado.get());
        const int porTecla = teclado->keysyms_per_keycode;
        const int total = xcb_get_keyboard_mapping_keysyms_length(teclado.get());
        const auto tiene = [&](xcb_keycode_t tecla, xcb_keysym_t a, xcb_keysym_t b) {
            if (tecla < datos->min_keycode) return false;
            const int base = (tecla - datos->min_keycode) * porTecla;
            for (int i = 0; i < porTecla && base + i < total; ++i)
                if (simbolos[base + i] == a || simbolos[base + i] == b) return true;
            return false;
        };
        bool conAlt = false, conSuper = false;
        for (int indice = 3; indice < 8; ++indice) {
            for (int j = 0; j < mods->keycodes_per_modifier; ++j) {
                const auto tecla = teclas[indice * mods->keycodes_per_modifier + j];
                const auto bit = static_cast<std::uint16_t>(1u << indice);
                if (!conAlt && tiene(tecla, altIzquierda, altDerecha)) {
                    alt = bit;
                    conAlt = true;
                }
                if (!conSuper && tiene(tecla, superIzquierda, superDerecha)) {
                    super = bit;
                    conSuper = true;
                }
            }
        }
        return {alt, super};
    }
};

ClienteAjeno::ClienteAjeno(std::unique_ptr<Datos> datos)
    : d(std::move(datos)) {}

ClienteAjeno::~ClienteAjeno() {
    d->notificador.reset();
}

std::unique_ptr<ClienteAjeno> ClienteAjeno::conectar() {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return nullptr;
    auto d = std::make_unique<Datos>();
    d->conexion.reset(xcb_connect(nullptr, nullptr));
    if (!d->conexion || xcb_connection_has_error(d->c())) return nullptr;
    const xcb_screen_t* pantalla = xcb_setup_roots_iterator(xcb_get_setup(d->c())).data;
    if (!pantalla) return nullptr;
    d->raiz = pantalla->root;
    d->clipboard = d->atomo("CLIPBOARD");
    d->targets = d->atomo("TARGETS");
    d->timestamp = d->atomo("TIMESTAMP");
    d->utf8 = d->atomo("UTF8_STRING");
    d->mimeUtf8 = d->atomo("text/plain;charset=utf-8");
    d->mime = d->atomo("text/plain");
    d->propiedadHora = d->atomo("REBISCO_AUTOPRUEBA_HORA");
    d->ventana = xcb_generate_id(d->c());
    const std::uint32_t valores[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_create_window(d->c(), XCB_COPY_FROM_PARENT, d->ventana, d->raiz, -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                      XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, valores);
    xcb_flush(d->c());
    auto* datos = d.get();
    d->notificador =
        std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(d->c()), QSocketNotifier::Read);
    QObject::connect(d->notificador.get(), &QSocketNotifier::activated, &d->contexto,
                     [datos] { datos->atender(); });
    // Lo que quedó encolado al esperar una respuesta no vuelve a despertar al notificador.
    QObject::connect(&d->repaso, &QTimer::timeout, &d->contexto, [datos] { datos->atender(); });
    d->repaso.start(50);
    return std::unique_ptr<ClienteAjeno>(new ClienteAjeno(std::move(d)));
}

bool ClienteAjeno::copiar(const QByteArray& utf8) {
    if (utf8.isEmpty()) return false;
    d->desde = d->hora();
    d->contenido = utf8;
    xcb_set_selection_owner(d->c(), d->ventana, d->clipboard, d->desde);
    Respuesta<xcb_get_selection_owner_reply_t> dueno(xcb_get_selection_owner_reply(
        d->c(), xcb_get_selection_owner(d->c(), d->clipboard), nullptr));
    d->atender();
    return dueno && dueno->owner == d->ventana;
}

std::optional<bool> ClienteAjeno::puedeCapturar(std::uint8_t tecla, int modificadores) {
    namespace M = plataforma::Modificador;
    const auto [alt, super] = d->mascarasAltSuper();
    std::uint16_t mascara = 0;
    if (modificadores & M::mayusculas) mascara |= XCB_MOD_MASK_SHIFT;
    if (modificadores & M::control) mascara |= XCB_MOD_MASK_CONTROL;
    if (modificadores & M::opcion) mascara |= alt;
    if (modificadores & M::comando) mascara |= super;
    const auto galleta = xcb_grab_key_checked(d->c(), 0, d->raiz, mascara, tecla,
                                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    Respuesta<xcb_generic_error_t> error(xcb_request_check(d->c(), galleta));
    std::optional<bool> libre;
    if (!error) {
        xcb_ungrab_key(d->c(), tecla, d->raiz, mascara);
        xcb_flush(d->c());
        libre = true;
    } else if (error->error_code == errorDeAcceso) {
        libre = false;
    }
    d->atender();
    return libre;
}

} // namespace rebisco
