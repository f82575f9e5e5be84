#include "Modos.h"

#include "autoprueba/Autoprueba.h"

namespace rebisco::Funcional {

void panel(Autoprueba& a) {
    a.comprobar(QStringLiteral("el grupo panel está construido"), false);
}

} // namespace rebisco::Funcional
