#include "Modos.h"

#include "autoprueba/Autoprueba.h"

namespace rebisco::Modos {

void idioma(Autoprueba& a) {
    a.comprobar(QStringLiteral("el modo idioma está construido"), false);
}

} // namespace rebisco::Modos
