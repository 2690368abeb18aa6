#!/usr/bin/env bash
# The whole program on a private X desktop (Xvfb, openbox, featherpad): how long it
# takes from start until it holds the keys, how much memory it keeps after startup
# and after typing 1000 keys, and how long 1000 keypad keys take to type (SingleTap+,
# "hello world " over and over, one key every PACE_MS) against the designed 80 ms per
# key, with the editor's text checked. Run by scripts/bench; needs build/numquill.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PROGRAM="${1:-$ROOT/build/numquill}"
PACE_MS="${PACE_MS:-82}"
KEYS="${KEYS:-1000}"

WORK="$(mktemp -d /tmp/numquill-bench-XXXXXX)"
PIDS=()
cleanup() {
    local pid
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

exec 3> "$WORK/display"
Xvfb -displayfd 3 -screen 0 1024x640x24 -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
PIDS+=($!)
exec 3>&-
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$WORK/display")"
export HOME="$WORK" XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data"
export XDG_CACHE_HOME="$WORK/cache" XDG_RUNTIME_DIR="$WORK" QT_QPA_PLATFORM=xcb
chmod 700 "$WORK"
openbox >"$WORK/openbox.log" 2>&1 &
PIDS+=($!)
: >"$WORK/text.txt"
featherpad --standalone "$WORK/text.txt" >"$WORK/editor.log" 2>&1 &
PIDS+=($!)
editor="$(xdotool search --sync --class featherpad | tail -n1)"

rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }

# Startup: the best of three starts, each from a fresh set of user files.
best_ms=""
for run in 1 2 3; do
    rm -rf "$WORK/config" "$WORK/data"
    start_ns=$(date +%s%N)
    NUMQUILL_REPORT_STARTUP=1 "$PROGRAM" 2>"$WORK/numquill.log" &
    pid=$!
    for _ in $(seq 500); do grep -q "started at" "$WORK/numquill.log" && break; sleep 0.01; done
    ready=$(sed -n 's/.*started at \([0-9]*\)\.\([0-9]*\).*/\1\2/p' "$WORK/numquill.log")
    ms=$(( (ready - start_ns) / 1000000 ))
    if [ -z "$best_ms" ] || [ "$ms" -lt "$best_ms" ]; then best_ms=$ms; fi
    if [ "$run" -lt 3 ]; then kill "$pid"; wait "$pid" 2>/dev/null || true; fi
done
PIDS+=("$pid")
sleep 1
rss_start=$(rss_kb "$pid")

# Typing: SingleTap+ (the start mode is SingleTap; NumLock moves on once).
declare -A CODE
while read -r name code; do CODE[$name]=$code; done < <(
    xkbcomp "$DISPLAY" -xkb - 2>/dev/null | sed -n 's/^ *<\(KP[0-9]\|NMLK\)> *= *\([0-9]*\);.*/\1 \2/p')
xdotool windowactivate --sync "$editor" windowfocus --sync "$editor"
xdotool key "${CODE[NMLK]}"
sleep 0.5
# "hello world ": 4 9 5 5 6 0 3 6 1 5 9 0, twelve keys a round.
sequence=(KP4 KP9 KP5 KP5 KP6 KP0 KP3 KP6 KP1 KP5 KP9 KP0)
codes=()
expected=""
for ((i = 0; i < KEYS; i++)); do
    codes+=("${CODE[${sequence[i % 12]}]}")
done
rounds=$((KEYS / 12))
for ((i = 0; i < rounds; i++)); do expected+="hello world "; done
rest=$((KEYS % 12))
start_ns=$(date +%s%N)
xdotool key --delay "$PACE_MS" "${codes[@]}"
# Done once the editor has stopped changing for a second.
last=""
while :; do
    sleep 1
    xdotool windowactivate --sync "$editor" key --clearmodifiers ctrl+a ctrl+c
    sleep 0.3
    now="$(xclip -selection clipboard -o 2>/dev/null || true)"
    [ "$now" = "$last" ] && break
    last="$now"
done
end_ns=$(date +%s%N)
typing_s=$(awk -v ns=$((end_ns - start_ns)) 'BEGIN {printf "%.1f", ns / 1e9 - 1.3}')
rss_typed=$(rss_kb "$pid")
full_words=$(grep -o "hello world" <<<"$last" | wc -l)

printf '\nThe program under Xvfb\n'
printf '  %-44s %6d ms   (aim: <= 300 ms)\n' "start to keys taken (best of 3)" "$best_ms"
printf '  %-44s %6.1f MB  (aim: <= 60 MB)\n' "resident memory after startup" "$(awk -v k="$rss_start" 'BEGIN{print k/1024}')"
printf '  %-44s %6.1f MB  (aim: <= 60 MB)\n' "resident memory after $KEYS keys" "$(awk -v k="$rss_typed" 'BEGIN{print k/1024}')"
printf '  %-44s %6.1f s    %.2fx of %d x 80 ms (aim: <= 1.1x), one key every %d ms\n' \
    "$KEYS keys typed in SingleTap+" "$typing_s" "$(awk -v s="$typing_s" -v k=$KEYS 'BEGIN{print s/(k*0.08)}')" "$KEYS" "$PACE_MS"
if [ "${last:0:${#expected}}" = "$expected" ]; then
    printf '  %-44s exact (%d x "hello world", %d keys of a round to go)\n' "text" "$full_words" "$rest"
else
    printf '  %-44s DIFFERS: %d of %d "hello world" found\n' "text" "$full_words" "$rounds"
    printf "  it begins: %q\n" "${last:0:80}"
fi
