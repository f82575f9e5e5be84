#include "Modos.h"

#include "autoprueba/Autoprueba.h"

namespace rebisco::Funcional {

void teclado(Autoprueba& a) {
    a.comprobar(QStringLiteral("el grupo teclado está construido"), false);
}

} // namespace rebisco::Funcional
