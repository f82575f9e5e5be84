#pragma once

namespace rebisco {

class Autoprueba;

// Los modos de la autoprueba, cada uno en su archivo.
namespace Modos {
void funcional(Autoprueba& a);
void carga(Autoprueba& a);
void arranque(Autoprueba& a);
void idioma(Autoprueba& a);
void primerPlano(Autoprueba& a);
void ajustes(Autoprueba& a);
} // namespace Modos

// Los grupos de la batería funcional, en su orden.
namespace Funcional {
void entorno(Autoprueba& a);
void captura(Autoprueba& a);
void panel(Autoprueba& a);
void teclado(Autoprueba& a);
void atajo(Autoprueba& a);
void pausa(Autoprueba& a);
void limites(Autoprueba& a);
void recursos(Autoprueba& a);
void instalacion(Autoprueba& a);
void mudanza(Autoprueba& a);
} // namespace Funcional

} // namespace rebisco
