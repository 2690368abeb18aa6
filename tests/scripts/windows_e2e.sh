#!/usr/bin/env bash
# numquill.exe under wine typing into wine's notepad, one case per run:
#   windows_e2e.sh BUILD CASE
# CASE: SingleTapPlusSentence, MultiTapWithPunctuation, NumLockCycleToNumbers,
# ClipboardKept, F12Exit. Needs DISPLAY and a WINEPREFIX with its server running
# (scripts/lib/windows_desktop.sh sets both up). The keys are sent on the Windows side
# (win_probe keys, SendInput) into notepad, which stays in front: wine's hook sees
# only keys aimed at wine's own windows. Each case starts from fresh user files with
# the default start mode, SingleTap.
set -euo pipefail
BUILD="$1"
CASE="$2"
EXE="$BUILD/dist/numquill.exe"
PROBE="$BUILD/tests/win_probe.exe"
PIDS=()
cleanup() {
    local pid
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    # Killing wine's starter leaves the Windows process behind: ended in wine too.
    wine taskkill /f /im notepad.exe >/dev/null 2>&1 || true
    wine taskkill /f /im numquill.exe >/dev/null 2>&1 || true
    wait 2>/dev/null || true
}
trap cleanup EXIT
trap 'echo "FAILED ($CASE): the step on line $LINENO failed" >&2' ERR

probe() { wine "$PROBE" "$@"; }
fail() {
    echo "FAILED ($CASE): $*" >&2
    exit 1
}

# Virtual-key codes: the pad's digits are 96 + digit.
NUMLOCK=144
F12=123
ADD_WORD=110
pad() {
    local digits="$1" keys=() i
    for ((i = 0; i < ${#digits}; i++)); do keys+=($((96 + ${digits:i:1}))); done
    echo "${keys[@]}"
}
# One key every GAP ms (the program paces its own keys at 80 ms).
press() {
    local gap="$1"
    shift
    # shellcheck disable=SC2046
    probe keys "$gap" "$@"
}

appdata="$(winepath -u "$(wine cmd /c 'echo %APPDATA%' | tr -d '\r')")"
rm -rf "$appdata/Numquill"

wine notepad >/dev/null 2>&1 &
PIDS+=($!)
probe wait Notepad 20000 || fail "notepad did not start"
NUMQUILL_REPORT_STARTUP=1 wine "$EXE" 2>"$BUILD/numquill-e2e.log" &
numquill=$!
PIDS+=("$numquill")
probe wait NumquillKeypad 20000 || fail "numquill.exe did not start"
for _ in $(seq 200); do grep -q "started at" "$BUILD/numquill-e2e.log" && break; sleep 0.05; done
# Notepad in front (the program's window never takes the focus).
for _ in $(seq 20); do probe focus Notepad && break; sleep 0.25; done
sleep 0.5

text() { probe text Notepad; }
expect_text() {
    local want="$1" got
    for _ in $(seq 20); do
        got="$(text)"
        [ "$got" = "$want" ] && return 0
        sleep 0.25
    done
    fail "notepad holds $(printf %q "$got"), expected $(printf %q "$want")"
}

case "$CASE" in
    SingleTapPlusSentence)
        press 300 $NUMLOCK  # SingleTap -> SingleTap+
        # "hello world ": 4 9 5 5 6, 0, 3 6 1 5 9, 0
        press 250 $(pad 495560361590)
        expect_text "hello world "
        ;;
    MultiTapWithPunctuation)
        press 300 $NUMLOCK $NUMLOCK $NUMLOCK $NUMLOCK  # ... Numbers, Off, MultiTap
        # h (4 twice), after the commit time i (4 three times), then . (7 once)
        press 150 $(pad 44)
        sleep 1.8
        press 150 $(pad 444)
        press 150 $(pad 7)
        sleep 1.8
        expect_text "hi."
        ;;
    NumLockCycleToNumbers)
        press 300 $NUMLOCK $NUMLOCK  # SingleTap -> SingleTap+ -> Numbers
        press 150 $(pad 123)
        expect_text "123"
        ;;
    ClipboardKept)
        probe clip-set "the user's clipboard"
        press 300 $NUMLOCK
        press 250 $(pad 49556)  # "hello", then "." adds the word before the caret
        press 300 $ADD_WORD
        sleep 1
        expect_text "hello"
        [ "$(probe clip-get)" = "the user's clipboard" ] ||
            fail "the clipboard holds $(printf %q "$(probe clip-get)")"
        ;;
    F12Exit)
        press 100 $F12
        probe gone NumquillKeypad 10000 || fail "numquill.exe still runs after F12"
        wait "$numquill" || fail "numquill.exe ended with status $?"
        ;;
    *)
        fail "no such case"
        ;;
esac
echo "passed: $CASE"
