#include "Modos.h"

#include "autoprueba/Autoprueba.h"

namespace rebisco::Modos {

void carga(Autoprueba& a) {
    a.comprobar(QStringLiteral("el modo carga está construido"), false);
}

} // namespace rebisco::Modos
