#include "Modos.h"

#include "autoprueba/Autoprueba.h"

namespace rebisco::Funcional {

void recursos(Autoprueba& a) {
    a.comprobar(QStringLiteral("el grupo recursos está construido"), false);
}

} // namespace rebisco::Funcional
