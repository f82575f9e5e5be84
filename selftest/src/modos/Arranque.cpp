#include "Modos.h"

#include "autoprueba/Autoprueba.h"
#include "autoprueba/Informe.h"

#include <interfaz/Marca.h>
#include <rebisco/EstadoApp.h>
#include <rebisco/InicioSesion.h>
#include <rebisco/Instalacion.h>

namespace rebisco::Modos {

void arranque(Autoprueba& a) {
    a.comprobar(QStringLiteral("el historial se abrió"), a.estado.almacenAbierto() != nullptr,
                [&] { return a.estado.errorAlmacen().value_or(QString()); });
    a.medir(QStringLiteral("recortes al arrancar"), QString::number(a.estado.total()));
    a.medir(QStringLiteral("recortes cargados en la lista"),
            QString::number(a.estado.recortes().size()));
    a.medir(QStringLiteral("memoria al arrancar"), Informe::megas(Autoprueba::memoria()));
    // El programa que arrancaría el inicio de sesión, como cuando se decide si está fuera de
    // sitio.
    a.medir(QStringLiteral("abierta desde un sitio de solo lectura"),
            Informe::siNo(Instalacion::enSoloLectura(InicioSesion::programa().toStdString())));
    a.medir(QStringLiteral("dibujos propios en el paquete"), Informe::siNo(Marca::enPaquete()));
    if (const auto& aviso = a.estado.aviso()) a.medir(QStringLiteral("aviso"), *aviso);
}

} // namespace rebisco::Modos
