#include "Modos.h"

#include "autoprueba/Autoprueba.h"

namespace rebisco::Funcional {

void mudanza(Autoprueba& a) {
    a.comprobar(QStringLiteral("el grupo mudanza está construido"), false);
}

} // namespace rebisco::Funcional
