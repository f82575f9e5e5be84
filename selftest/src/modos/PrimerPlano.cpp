#include "Modos.h"

#include "autoprueba/Autoprueba.h"

namespace rebisco::Modos {

void primerPlano(Autoprueba& a) {
    a.comprobar(QStringLiteral("el modo primerPlano está construido"), false);
}

} // namespace rebisco::Modos
