#pragma once

#include <nucleo/Modelo.h>

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace rebisco {

class Autoprueba;

// Lo que los grupos de la batería necesitan para copiar y buscar en el historial de la corrida,
// mirando el almacén y no la lista visible (que puede estar filtrada por una búsqueda).
namespace Copias {

// Un texto que no se repite entre corridas ni dentro de una.
QString unico(const QString& base);

// Todo el historial, en el orden de la lista: los fijados arriba y luego del más nuevo al más
// viejo. Vacío si no hay historial abierto.
std::vector<nucleo::Recorte> todos(Autoprueba& a);
// El recorte cuya vista es ese texto (el de una línea corta, tal cual).
std::optional<nucleo::Recorte> buscar(Autoprueba& a, const QString& texto);
// El recorte cuya vista empieza así (la de un texto largo es solo su principio).
std::optional<nucleo::Recorte> empiezaPor(Autoprueba& a, const QString& comienzo);
// El id más alto del historial; los recortes nuevos tendrán uno mayor.
std::int64_t ultimoId(Autoprueba& a);
std::vector<nucleo::Recorte> despuesDe(Autoprueba& a, std::int64_t id);

// Copia como lo hace otra aplicación: xclip toma el portapapeles y lo sirve, y el programa
// lo lee por el camino de cualquier dueño ajeno. Sin xclip, lo escribe el propio proceso. Dice
// si el portapapeles llegó a cambiar.
bool copiar(Autoprueba& a, const QString& texto);
bool copiarImagen(Autoprueba& a, const QByteArray& png);

// Copia el texto y espera, con plazo, a que quede guardado.
bool copiarYEsperar(Autoprueba& a, const QString& texto, double segundos = 10);
// Espera a que el vigilante haya tenido tiempo de atender el cambio que se acaba de hacer: unas
// cuantas de sus vueltas.
void dejarVerCambio(Autoprueba& a);

} // namespace Copias

} // namespace rebisco
