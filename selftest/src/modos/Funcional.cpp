#include "Modos.h"

namespace rebisco::Modos {

void funcional(Autoprueba& a) {
    Funcional::entorno(a);
    Funcional::captura(a);
    Funcional::panel(a);
    Funcional::teclado(a);
    Funcional::atajo(a);
    Funcional::pausa(a);
    Funcional::limites(a);
    Funcional::recursos(a);
    Funcional::instalacion(a);
    Funcional::mudanza(a);
}

} // namespace rebisco::Modos
