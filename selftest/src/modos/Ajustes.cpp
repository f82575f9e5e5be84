#include "Modos.h"

#include "autoprueba/Autoprueba.h"

namespace rebisco::Modos {

void ajustes(Autoprueba& a) {
    a.comprobar(QStringLiteral("el modo ajustes está construido"), false);
}

} // namespace rebisco::Modos
