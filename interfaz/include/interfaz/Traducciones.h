#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace rebisco::Traducciones {

// Pone la tabla de rebisco del idioma de la interfaz (Idioma::actual()) y la de Qt del mismo
// idioma, para que también sus propios textos (el menú de un campo de texto) lo sigan. En
// español no hay tabla de rebisco: los textos del código ya lo son. La tabla se busca en
// carpetas(QCoreApplication::applicationDirPath()). Devuelve si quedó puesta la de rebisco.
bool instalar(QCoreApplication& aplicacion);
// Lo mismo con un idioma y unas carpetas dados; quita lo que pusiera una llamada anterior.
bool instalar(QCoreApplication& aplicacion, const QString& idioma, const QStringList& carpetas);

// Dónde se busca la tabla, por orden: "traducciones" junto al programa (una compilación) y
// "share/rebisco/traducciones" junto a su carpeta bin (una instalación).
QStringList carpetas(const QString& carpetaPrograma);

// La ruta de la tabla de rebisco puesta, o vacía si no hay ninguna.
QString cargada();

} // namespace rebisco::Traducciones
