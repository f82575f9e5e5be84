#include "Modos.h"

#include "autoprueba/Autoprueba.h"

namespace rebisco::Funcional {

void captura(Autoprueba& a) {
    a.comprobar(QStringLiteral("el grupo captura está construido"), false);
}

} // namespace rebisco::Funcional
