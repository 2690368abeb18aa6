#!/bin/bash
# The IBus engine's press-to-text time against an empty engine's, in one private
# D-Bus session with its own ibus-daemon (no display needed).
#   ibus_bench.sh BUILD_DIR [ROUNDS]
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
if [ -z "${NQ_WORK:-}" ]; then
  NQ_WORK=$(mktemp -d)
  export NQ_WORK HOME="$NQ_WORK/home" XDG_CONFIG_HOME="$NQ_WORK/home/.config"
  export XDG_DATA_HOME="$NQ_WORK/home/.local/share" XDG_CACHE_HOME="$NQ_WORK/home/.cache"
  mkdir -p "$XDG_CONFIG_HOME"
  exec dbus-run-session -- "$0" "$@"
fi
BUILD=$1
ROUNDS=${2:-100}
trap 'kill $(jobs -p) 2>/dev/null; wait 2>/dev/null; rm -rf "$NQ_WORK"' EXIT
export IBUS_COMPONENT_PATH="$BUILD/ibus/component:$BUILD/ibus/bench-component"
ibus-daemon --panel=disable --emoji-extension=disable --config=disable >"$NQ_WORK/ibus.log" 2>&1 &
for _ in $(seq 100); do
  ibus address 2>/dev/null | grep -q "^unix:" && break
  sleep 0.1
done
/usr/bin/python3 "$HERE/ibus_roundtrip.py" "$ROUNDS" numquill numquill-bench-empty
