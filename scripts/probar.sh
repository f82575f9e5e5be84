#!/usr/bin/env bash
# Todo lo necesario para probar rebisco desde un clon limpio: instala lo que falte,
# configura, compila y ejecuta todas las pruebas.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/preparar.sh
cmake --preset ci
cmake --build --preset ci -j "$(nproc)"
# Las pruebas de X11 necesitan un servidor propio: todo ctest corre dentro de uno. Una prueba
# que falla se repite una vez: con la máquina cargada, algún caso de X11 con programas reales
# que salen (xclip -loops 1) puede perder su carrera; lo que falla dos veces, falla.
estado=0
scripts/con-x11.sh ctest --preset ci -j "$(nproc)" --repeat until-pass:2 || estado=$?
scripts/informes-autoprueba.sh build/ci
exit "$estado"
