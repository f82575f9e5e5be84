#include "Modos.h"

#include "autoprueba/Autoprueba.h"

namespace rebisco::Funcional {

void atajo(Autoprueba& a) {
    a.comprobar(QStringLiteral("el grupo atajo está construido"), false);
}

} // namespace rebisco::Funcional
