#include "Modos.h"

#include "autoprueba/Autoprueba.h"

namespace rebisco::Funcional {

void instalacion(Autoprueba& a) {
    a.comprobar(QStringLiteral("el grupo instalacion está construido"), false);
}

} // namespace rebisco::Funcional
