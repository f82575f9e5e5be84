#!/usr/bin/env bash
# Corre un modo de la autoprueba del programa en un X virtual propio, con gestor de ventanas
# (openbox) y compositor (xcompmgr), y un historial y carpetas XDG de usar y tirar. Deja el
# informe en INFORME y sale con 0 solo si termina en «RESULTADO correcto».
#
#   correr.sh PROGRAMA MODO INFORME [--sin-compositor] [--delante PROGRAMA] [--idioma en]
#
# Las variables propias de la autoprueba (REBISCO_CARGA, REBISCO_APP_ANTERIOR,
# REBISCO_SANITIZADOR, REBISCO_CAPTURAS, REBISCO_PORTAPAPELES) pasan tal cual.
set -uo pipefail

programa="$1"; modo="$2"; informe="$3"; shift 3
compositor=1
delante=""
idioma=es
while [ $# -gt 0 ]; do
  case "$1" in
    --sin-compositor) compositor="" ;;
    --delante) delante="$2"; shift ;;
    --idioma) idioma="$2"; shift ;;
    *) echo "correr: opción desconocida $1" >&2; exit 2 ;;
  esac
  shift
done

temporal="$(mktemp -d "${TMPDIR:-/tmp}/autoprueba.XXXXXX")"
pids=()
terminar() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
  rm -rf "$temporal"
}
trap terminar EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

registros() {
  for f in "$temporal"/*.log; do [ -s "$f" ] && sed "s#^#  $(basename "$f"): #" "$f" >&2; done
}

falla() {
  echo "correr: $1" >&2
  registros
  exit 1
}

# Un servidor propio: -displayfd elige una pantalla libre y dice cuál cuando ya acepta
# conexiones.
: >"$temporal/pantalla"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$temporal/pantalla" 2>"$temporal/xvfb.log" &
pids+=($!)
numero=""
for _ in $(seq 100); do
  numero="$(head -n1 "$temporal/pantalla" 2>/dev/null | tr -d '[:space:]')"
  [ -n "$numero" ] && break
  sleep 0.1
done
[ -n "$numero" ] || falla "Xvfb no arrancó"
export DISPLAY=":$numero"

openbox --sm-disable >"$temporal/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" || falla "openbox no arrancó"

if [ -n "$compositor" ]; then
  xcompmgr >"$temporal/xcompmgr.log" 2>&1 &
  pids+=($!)
  # Sin forma sencilla de preguntar por la selección del compositor: se le da medio segundo.
  sleep 0.5
fi

# Nada de la sesión de quien lanza: ni su bus, ni su idioma, ni sus carpetas.
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY LC_ALL LC_MESSAGES LANG LANGUAGE
export LANGUAGE="$idioma" LC_ALL=C.UTF-8
export HOME="$temporal/casa"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache" XDG_RUNTIME_DIR="$temporal/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb

# Otra aplicación delante, la que el panel tiene que devolver al cerrarse.
if [ -n "$delante" ]; then
  "$delante" >"$temporal/delante.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do grep -q listo "$temporal/delante.log" 2>/dev/null && break; sleep 0.1; done
  grep -q listo "$temporal/delante.log" || falla "la aplicación de delante no tomó el foco"
fi

mkdir -p "$(dirname "$informe")"
rm -f "$informe"
REBISCO_DATOS="$temporal/datos" REBISCO_AUTOPRUEBA="$modo" REBISCO_INFORME="$informe" \
  timeout -k 10 "${REBISCO_PLAZO:-600}" "$programa" >"$temporal/rebisco.log" 2>&1
salida=$?

if [ -f "$informe" ]; then
  cat "$informe"
else
  falla "no hay informe (salida $salida)"
fi
if [ "$salida" -ne 0 ] || [ "$(tail -n1 "$informe")" != "RESULTADO correcto" ]; then
  registros
  exit 1
fi
exit 0
