#pragma once

#include <QByteArray>
#include <QString>

namespace rebisco {

class Autoprueba;
class CampoBusqueda;
class ListaHistorial;
class Pie;

// Lo que varios grupos de la batería necesitan del panel: abrirlo como el atajo, saber si
// tiene el teclado, escribir en él y encontrar sus piezas.
namespace ManejoDelPanel {

// Las piezas del panel; nulas mientras el panel no exista.
CampoBusqueda* campo(Autoprueba& a);
ListaHistorial* lista(Autoprueba& a);
Pie* pie(Autoprueba& a);

// El panel está a la vista, es la ventana activa del escritorio y el campo tiene el foco.
bool tieneElTeclado(Autoprueba& a);
// Lo que se ve de eso, para el detalle de una comprobación que falla.
QString porQueSinTeclado(Autoprueba& a);
// Lo abre como lo abre el atajo global, si estaba cerrado, y espera a que tenga el teclado.
bool abrir(Autoprueba& a);
// Lo cierra con Esc (vaciando antes la búsqueda) y espera a que desaparezca.
bool cerrar(Autoprueba& a);

// Escribe en el panel tecla a tecla, cada una por su posición en un teclado estadounidense:
// letras minúsculas, cifras y espacios.
void teclear(Autoprueba& a, const QString& texto);

// Pone un recorte en el historial como lo dejaría esa copia, sin pasar por el portapapeles
// (para tener qué listar, no para probar la captura); false si no se pudo. No recarga.
bool guardar(Autoprueba& a, const QString& texto, const QByteArray& rtf = {},
             const QByteArray& html = {});

} // namespace ManejoDelPanel

} // namespace rebisco
