#include "Modos.h"

#include "autoprueba/Autoprueba.h"

namespace rebisco::Funcional {

void limites(Autoprueba& a) {
    a.comprobar(QStringLiteral("el grupo limites está construido"), false);
}

} // namespace rebisco::Funcional
