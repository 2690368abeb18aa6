#!/usr/bin/env bash
# The Windows program under wine on a private Xvfb display, as desktop_bench.sh measures
# the X11 one: from start until the keyboard hook is installed, memory (working set and
# committed bytes) after startup and after typing 1000 keys, and how long 1000 keypad keys
# take to type into wine's notepad (SingleTap+, "hello world " over and over, one key
# every PACE_MS, typed on the X keyboard) against the designed 80 ms per key, with
# notepad's text checked; each against a reference of the same run: the startup against
# a bare Win32 program's, and the fastest pace (of PACES ms) that types exactly. NumLock goes in on the Windows side, as the end-to-end tests
# do it (tests/scripts/windows_e2e.sh says why).
#   windows_bench.sh [BUILD]   (default build-win; scripts/windows builds it)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/lib/common.sh"
source "$ROOT/scripts/lib/windows.sh"
source "$ROOT/scripts/lib/windows_desktop.sh"
BUILD="${1:-$ROOT/build-win}"
PACE_MS="${PACE_MS:-82}"
KEYS="${KEYS:-1000}"
EXE="$BUILD/dist/numquill.exe"
PROBE="$BUILD/tests/win_probe.exe"
WORK="$(mktemp -d /tmp/numquill-winbench-XXXXXX)"
PIDS=()
cleanup() {
    local pid
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    stop_wine
    kill "${WIN_XVFB_PID:-}" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
probe() { wine "$PROBE" "$@"; }

stop_wine
start_windows_display "$WORK"
start_wine "$BUILD"
numlockx on
appdata="$(winepath -u "$(wine cmd /c 'echo %APPDATA%' | tr -d '\r')")"
wine notepad >/dev/null 2>&1 &
PIDS+=($!)
probe wait Notepad 20000

# The reference: a bare Win32 program showing a window, started the same way (best of 3).
bare_ms=""
for run in 1 2 3; do
    start_ns=$(date +%s%N)
    probe started 2>"$WORK/bare.log"
    ready=$(sed -n 's/.*started at \([0-9]*\)\.\([0-9]*\).*/\1\2/p' "$WORK/bare.log")
    ms=$(((ready - start_ns) / 1000000))
    if [ -z "$bare_ms" ] || [ "$ms" -lt "$bare_ms" ]; then bare_ms=$ms; fi
done

# Startup: the best of three starts, each from a fresh set of user files.
best_ms=""
for run in 1 2 3; do
    rm -rf "$appdata/Numquill"
    start_ns=$(date +%s%N)
    NUMQUILL_REPORT_STARTUP=1 wine "$EXE" 2>"$WORK/numquill.log" &
    pid=$!
    for _ in $(seq 1000); do grep -q "started at" "$WORK/numquill.log" && break; sleep 0.01; done
    ready=$(sed -n 's/.*started at \([0-9]*\)\.\([0-9]*\).*/\1\2/p' "$WORK/numquill.log")
    ms=$(((ready - start_ns) / 1000000))
    if [ -z "$best_ms" ] || [ "$ms" -lt "$best_ms" ]; then best_ms=$ms; fi
    if [ "$run" -lt 3 ]; then
        probe keys 10 123  # F12
        probe gone NumquillKeypad 10000
        wait "$pid" 2>/dev/null || true
    fi
done
PIDS+=("$pid")
sleep 1
read -r ws_start commit_start < <(probe memory NumquillKeypad |
    sed -n 's/working_set_kb=\([0-9]*\) commit_kb=\([0-9]*\)/\1 \2/p')

probe focus Notepad
probe keys 300 144  # SingleTap -> SingleTap+
declare -A CODE
while read -r name code; do CODE[$name]=$code; done < <(
    xkbcomp "$DISPLAY" -xkb - 2>/dev/null | sed -n 's/^ *<\(KP[0-9]\)> *= *\([0-9]*\);.*/\1 \2/p')
sequence=(KP4 KP9 KP5 KP5 KP6 KP0 KP3 KP6 KP1 KP5 KP9 KP0)  # "hello world "
codes=()
expected=""
for ((i = 0; i < KEYS; i++)); do codes+=("${CODE[${sequence[i % 12]}]}"); done
for ((i = 0; i < KEYS / 12; i++)); do expected+="hello world "; done
start_ns=$(date +%s%N)
xdotool key --delay "$PACE_MS" "${codes[@]}"
# Done once notepad's text has stopped changing for a second.
last=""
while :; do
    sleep 1
    now="$(probe text Notepad)"
    [ "$now" = "$last" ] && break
    last="$now"
done
end_ns=$(date +%s%N)
typing_s=$(awk -v ns=$((end_ns - start_ns)) 'BEGIN {printf "%.1f", ns / 1e9 - 1.0}')
read -r ws_typed commit_typed < <(probe memory NumquillKeypad |
    sed -n 's/working_set_kb=\([0-9]*\) commit_kb=\([0-9]*\)/\1 \2/p')
full_words=$(grep -o "hello world" <<<"$last" | wc -l)

# The fastest exact pace: "hello world " ten times at ever shorter gaps, into an emptied
# notepad; the shortest gap whose text came out exact (none: even the longest lost keys).
fastest=""
for gap in ${PACES:-50 35 20}; do
    probe set-text Notepad ""
    probe focus Notepad
    short=()
    for ((i = 0; i < 120; i++)); do short+=("${CODE[${sequence[i % 12]}]}"); done
    xdotool key --delay "$gap" "${short[@]}"
    got=""
    while :; do
        sleep 1
        now="$(probe text Notepad)"
        [ "$now" = "$got" ] && break
        got="$now"
    done
    want=""
    for ((i = 0; i < 10; i++)); do want+="hello world "; done
    if [ "$got" = "$want" ]; then fastest=$gap; else break; fi
done

mb() { awk -v k="$1" 'BEGIN {printf "%.1f", k / 1024}'; }
printf '\nThe Windows program under wine (Xvfb)\n'
printf '  %-44s %6d ms   (aim: <= 300 ms; wine starts the process)\n' \
    "start to hook installed (best of 3)" "$best_ms"
printf '  %-44s %6d ms   numquill: %.2fx of it\n' "a bare Win32 window shown (best of 3)" \
    "$bare_ms" "$(awk -v a="$best_ms" -v b="$bare_ms" 'BEGIN {print (b > 0 ? a / b : 0)}')"
printf '  %-44s %6s MB working set, %s MB committed\n' "memory after startup" \
    "$(mb "$ws_start")" "$(mb "$commit_start")"
printf '  %-44s %6s MB working set, %s MB committed\n' "memory after $KEYS keys" \
    "$(mb "$ws_typed")" "$(mb "$commit_typed")"
printf '  %-44s %6.1f s    %.2fx of %d x 80 ms (aim: <= 1.1x), one key every %d ms\n' \
    "$KEYS keys typed in SingleTap+" "$typing_s" \
    "$(awk -v s="$typing_s" -v k="$KEYS" 'BEGIN{print s/(k*0.08)}')" "$KEYS" "$PACE_MS"
if [ -n "$fastest" ]; then pace_text="one key every $fastest ms"; else
    pace_text="none of ${PACES:-50 35 20} ms"; fi
printf '  %-44s %s (aim: 50 ms, and 20 as X11 types 10)\n' \
    "fastest exact pace (120 keys, SingleTap+)" "$pace_text"
if [ "${last:0:${#expected}}" = "$expected" ]; then
    printf '  %-44s exact (%d x "hello world")\n' "text" "$full_words"
else
    printf '  %-44s DIFFERS: %d of %d "hello world" found\n' "text" "$full_words" "$((KEYS / 12))"
    printf "  it begins: %q\n" "${last:0:80}"
fi
