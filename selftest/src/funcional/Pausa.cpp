#include "Modos.h"

#include "autoprueba/Autoprueba.h"

namespace rebisco::Funcional {

void pausa(Autoprueba& a) {
    a.comprobar(QStringLiteral("el grupo pausa está construido"), false);
}

} // namespace rebisco::Funcional
