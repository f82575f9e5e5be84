#include "Modos.h"

#include "autoprueba/Autoprueba.h"

namespace rebisco::Funcional {

void entorno(Autoprueba& a) {
    a.comprobar(QStringLiteral("el grupo entorno está construido"), false);
}

} // namespace rebisco::Funcional
