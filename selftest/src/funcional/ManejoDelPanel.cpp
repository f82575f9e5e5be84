#include "funcional/ManejoDelPanel.h"

#include "autoprueba/Autoprueba.h"
#include "autoprueba/Informe.h"

#include <nucleo/Almacen.h>
#include <nucleo/Captura.h>
#include <panel/CampoBusqueda.h>
#include <panel/ControlPanel.h>
#include <panel/PanelFlotante.h>
#include <panel/TeclasPanel.h>
#include <rebisco/EstadoApp.h>
#include <rebisco/Preferencias.h>
#include <vista/ListaHistorial.h>
#include <vista/Pie.h>

#include <QApplication>

#include <map>

namespace rebisco::ManejoDelPanel {

namespace {

template <typename T> T* pieza(Autoprueba& a) {
    auto* panel = a.control.panel();
    return panel ? panel->findChild<T*>() : nullptr;
}

// Las posiciones de las teclas que escriben, con sus códigos de un teclado estadounidense.
int posicion(QChar c) {
    static const std::map<char16_t, int> posiciones{
        {u'a', 0},  {u's', 1},  {u'd', 2},  {u'f', 3},  {u'h', 4},  {u'g', 5},  {u'z', 6},
        {u'x', 7},  {u'c', 8},  {u'v', 9},  {u'b', 11}, {u'q', 12}, {u'w', 13}, {u'e', 14},
        {u'r', 15}, {u'y', 16}, {u't', 17}, {u'1', 18}, {u'2', 19}, {u'3', 20}, {u'4', 21},
        {u'6', 22}, {u'5', 23}, {u'9', 25}, {u'7', 26}, {u'8', 28}, {u'0', 29}, {u'o', 31},
        {u'u', 32}, {u'i', 34}, {u'p', 35}, {u'l', 37}, {u'j', 38}, {u'k', 40}, {u'n', 45},
        {u'm', 46}, {u' ', 49},
    };
    const auto encontrada = posiciones.find(c.unicode());
    return encontrada == posiciones.end() ? -1 : encontrada->second;
}

} // namespace

CampoBusqueda* campo(Autoprueba& a) {
    return pieza<CampoBusqueda>(a);
}

ListaHistorial* lista(Autoprueba& a) {
    return pieza<ListaHistorial>(a);
}

Pie* pie(Autoprueba& a) {
    return pieza<Pie>(a);
}

bool tieneElTeclado(Autoprueba& a) {
    auto* panel = a.control.panel();
    auto* enfocado = campo(a);
    if (!panel || !enfocado || !a.control.visible()) return false;
    const auto activa = a.estado.plataforma().escritorio().ventanaActiva();
    return activa && activa->id == panel->winId() && panel->isActiveWindow() &&
           enfocado->hasFocus();
}

QString porQueSinTeclado(Autoprueba& a) {
    auto* panel = a.control.panel();
    const auto activa = a.estado.plataforma().escritorio().ventanaActiva();
    auto* enfocado = campo(a);
    auto* foco = QApplication::focusWidget();
    return QStringLiteral("a la vista=%1, ventana activa=%2 (el panel es %3), foco en el campo=%4 "
                          "(el foco lo tiene %5)")
        .arg(Informe::siNo(a.control.visible()))
        .arg(activa ? QString::number(activa->id, 16) : QStringLiteral("ninguna"))
        .arg(panel ? QString::number(panel->winId(), 16) : QStringLiteral("ninguno"))
        .arg(Informe::siNo(enfocado && enfocado->hasFocus()))
        .arg(foco ? QString::fromLatin1(foco->metaObject()->className()) : QStringLiteral("nadie"));
}

bool abrir(Autoprueba& a) {
    if (!a.control.visible()) a.estado.alternarPanel();
    return a.hasta(8, [&] { return tieneElTeclado(a); });
}

bool cerrar(Autoprueba& a) {
    if (!a.control.visible()) return true;
    if (!a.estado.busqueda().isEmpty()) a.tecla(TeclasPanel::escape, QString());
    a.tecla(TeclasPanel::escape, QString());
    return a.hasta(5, [&] { return !a.control.visible(); });
}

void teclear(Autoprueba& a, const QString& texto) {
    for (const QChar c : texto)
        a.tecla(posicion(c), QString(c));
}

bool guardar(Autoprueba& a, const QString& texto, const QByteArray& rtf, const QByteArray& html) {
    auto* almacen = a.estado.almacenAbierto();
    if (!almacen) return false;
    nucleo::LecturaPortapapeles lectura;
    const auto poner = [&](std::string_view tipo, const QByteArray& datos) {
        if (datos.isEmpty()) return;
        lectura.tipos.emplace(tipo);
        lectura.datos[std::string(tipo)] = nucleo::Bytes(datos.begin(), datos.end());
    };
    poner(nucleo::TipoDato::texto, texto.toUtf8());
    poner(nucleo::TipoDato::rtf, rtf);
    poner(nucleo::TipoDato::html, html);
    const auto resultado = nucleo::Captura::interpretar(
        lectura, Preferencias::opcionesCaptura(a.estado.preferencias()));
    const auto* nuevo = std::get_if<nucleo::RecorteNuevo>(&resultado);
    if (!nuevo) return false;
    try {
        almacen->guardar(*nuevo, a.estado.ahora());
    } catch (const nucleo::ErrorAlmacen&) {
        return false;
    }
    return true;
}

} // namespace rebisco::ManejoDelPanel
