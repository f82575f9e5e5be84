#include "Modos.h"

#include "autoprueba/Autoprueba.h"

namespace rebisco::Modos {

void arranque(Autoprueba& a) {
    a.comprobar(QStringLiteral("el modo arranque está construido"), false);
}

} // namespace rebisco::Modos
