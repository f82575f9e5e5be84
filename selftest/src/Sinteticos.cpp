// Lo que la corrida fabrica: pulsaciones para el panel e imágenes para copiar.
#include "autoprueba/Autoprueba.h"

#include <panel/ControlPanel.h>
#include <panel/TeclasPanel.h>
#include <plataforma/Teclado.h>
#include <rebisco/EstadoApp.h>

#include <QBuffer>
#include <QImage>
#include <QKeyEvent>
#include <QRandomGenerator>

#include <map>
#include <random>

namespace rebisco {

namespace {

namespace M = plataforma::Modificador;

// Las teclas que no escriben nada, por su posición.
int teclaDeQt(int codigo, const QString& caracteres) {
    static const std::map<int, int> especiales{
        {TeclasPanel::retorno, Qt::Key_Return},
        {TeclasPanel::intro, Qt::Key_Enter},
        {TeclasPanel::borrar, Qt::Key_Backspace},
        {TeclasPanel::escape, Qt::Key_Escape},
        {TeclasPanel::abajo, Qt::Key_Down},
        {TeclasPanel::arriba, Qt::Key_Up},
        {117, Qt::Key_Delete},
        {48, Qt::Key_Tab},
        {49, Qt::Key_Space},
        {123, Qt::Key_Left},
        {124, Qt::Key_Right},
        {115, Qt::Key_Home},
        {119, Qt::Key_End},
        {116, Qt::Key_PageUp},
        {121, Qt::Key_PageDown},
        {80, Qt::Key_F19},
        {79, Qt::Key_F18},
    };
    if (const auto especial = especiales.find(codigo); especial != especiales.end())
        return especial->second;
    // Las teclas de Qt de lo imprimible son su carácter en mayúsculas.
    if (caracteres.size() == 1) return caracteres.at(0).toUpper().unicode();
    return Qt::Key_unknown;
}

// El código nativo de esa posición en la distribución de ahora: así el panel y el grabador,
// que leen las teclas por su posición, la reconocen como a una de verdad.
quint32 nativoDe(plataforma::Teclado& teclado, int codigo) {
    for (quint32 nativo = 1; nativo < 256; ++nativo)
        if (teclado.codigoDeEvento(nativo) == codigo) return nativo;
    return 0;
}

} // namespace

std::unique_ptr<QKeyEvent> Autoprueba::pulsacion(int codigo, const QString& caracteres,
                                                 int modificadores) {
    Qt::KeyboardModifiers qt;
    if (modificadores & M::control) qt |= Qt::ControlModifier;
    if (modificadores & M::comando) qt |= Qt::MetaModifier;
    if (modificadores & M::opcion) qt |= Qt::AltModifier;
    if (modificadores & M::mayusculas) qt |= Qt::ShiftModifier;
    // Con Ctrl o Súper la tecla no escribe; con Mayús escribe su mayúscula.
    QString texto;
    if (!(modificadores & (M::control | M::comando)))
        texto = (modificadores & M::mayusculas) ? caracteres.toUpper() : caracteres;
    return std::make_unique<QKeyEvent>(QEvent::KeyPress, teclaDeQt(codigo, caracteres), qt,
                                       nativoDe(estado.plataforma().teclado(), codigo), 0, 0,
                                       texto);
}

void Autoprueba::tecla(int codigo, const QString& caracteres, int modificadores) {
    control.entregar(*pulsacion(codigo, caracteres, modificadores));
}

QByteArray Autoprueba::png(int ancho, int alto, int semilla) {
    QImage imagen(ancho, alto, QImage::Format_RGBA8888);
    if (imagen.isNull()) return {};
    std::mt19937 azar(QRandomGenerator::global()->generate());
    std::uint64_t indice = 0;
    for (int y = 0; y < alto; ++y) {
        auto* fila = imagen.scanLine(y);
        for (int x = 0; x < ancho; ++x) {
            for (int canal = 0; canal < 3; ++canal, ++indice)
                fila[4 * x + canal] = static_cast<uchar>(
                    ((static_cast<std::uint64_t>(semilla) + 31 * indice) % 251) ^ (azar() & 7));
            fila[4 * x + 3] = 255;
            ++indice;
        }
    }
    QByteArray datos;
    QBuffer salida(&datos);
    salida.open(QIODevice::WriteOnly);
    if (!imagen.save(&salida, "PNG")) return {};
    return datos;
}

} // namespace rebisco
