#!/usr/bin/env bash
# Lo que conviene leer de los informes de la autoprueba tras una pasada de pruebas: las medidas
# de la carga enteras y cada comprobación omitida, con su motivo.
#
#   scripts/informes-autoprueba.sh build/ci
set -uo pipefail
carpeta="${1:?uso: $0 CARPETA_DE_COMPILACION}/autoprueba"
if [ ! -d "$carpeta" ]; then
  echo "informes-autoprueba: no hay informes en $carpeta"
  exit 0
fi
if [ -f "$carpeta/carga.txt" ]; then
  echo "== autoprueba carga ($carpeta/carga.txt)"
  cat "$carpeta/carga.txt"
fi
for informe in "$carpeta"/*.txt; do
  [ -f "$informe" ] || continue
  grep -H "^OMITIDA\|^FALLA\|^RESULTADO" "$informe" | sed "s#^$carpeta/##"
done
exit 0
