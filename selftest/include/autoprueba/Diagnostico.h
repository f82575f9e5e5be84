#pragma once

#include <QByteArray>
#include <QImage>

class QWidget;

#include <optional>

namespace rebisco::Diagnostico {

// Los dos símbolos de la bandeja en una hoja PNG de 768 × 192: normal y en pausa sobre claro,
// y luego los mismos sobre oscuro. Nada si no se pudo pintar o codificar.
std::optional<QByteArray> dibujarSimbolos();

// Lo que la pantalla muestra de una ventana ya expuesta: la ventana sola o, conFondo, su
// rectángulo con lo que haya detrás, ensanchado `margen` puntos por cada lado. Nula si no se
// pudo.
QImage imagen(QWidget& ventana, bool conFondo, int margen = 0);
// La misma foto en PNG; nada si no se pudo.
std::optional<QByteArray> capturar(QWidget& ventana, bool conFondo);

} // namespace rebisco::Diagnostico
