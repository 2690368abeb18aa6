#!/usr/bin/env bash
# numquill.exe under wine typing into wine's notepad, one case per run:
#   windows_e2e.sh BUILD CASE
# CASE: SingleTapPlusSentence, MultiTapWithPunctuation, NumLockCycleToNumbers,
# ClipboardKept, F12Exit, TypeAWordAndExit, ClickEndsTheWord, TrayMenuKeepsTyping, CommandLine. NUMQUILL_EXE names another copy of the
# program to run (the installed one) in place of BUILD/dist/numquill.exe. Needs DISPLAY and a WINEPREFIX with its server running
# (scripts/lib/windows_desktop.sh sets both up). The pad's keys and F12 are typed on
# the X keyboard (xdotool) into notepad, which stays in front: wine's hook sees only
# keys aimed at wine's own windows. NumLock is pressed on the Windows side (win_probe,
# SendInput): X keeps a NumLock state of its own, which wine does not follow, and X
# must keep it on for the pad to give digits; numlockx sets it without a key event.
# Each case starts from fresh user files with the default start mode, SingleTap.
set -euo pipefail
BUILD="$1"
CASE="$2"
EXE="${NUMQUILL_EXE:-$BUILD/dist/numquill.exe}"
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

NUMLOCK=144  # Windows' virtual-key code
declare -A CODE  # X key codes of the pad's keys: KP0..KP9, KPDL (.)
while read -r name code; do CODE[$name]=$code; done < <(
    xkbcomp "$DISPLAY" -xkb - 2>/dev/null | sed -n 's/^ *<\(KP[0-9]\|KPDL\)> *= *\([0-9]*\);.*/\1 \2/p')
# Pad keys typed on the X keyboard, one every GAP ms: digits, and "." for the pad's dot.
pad() {
    local gap="$1" keys="$2" codes=() i k
    for ((i = 0; i < ${#keys}; i++)); do
        k="${keys:i:1}"
        if [ "$k" = . ]; then codes+=("${CODE[KPDL]}"); else codes+=("${CODE[KP$k]}"); fi
    done
    xdotool key --delay "$gap" "${codes[@]}"
}
numlock() {
    local times="$1" i
    for ((i = 0; i < times; i++)); do probe keys 300 $NUMLOCK; done
}
numlockx on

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
        numlock 1  # SingleTap -> SingleTap+
        pad 150 495560361590  # "hello world ": 4 9 5 5 6, 0, 3 6 1 5 9, 0
        expect_text "hello world "
        ;;
    MultiTapWithPunctuation)
        numlock 4  # ... SingleTap+, Numbers, Off, MultiTap
        # h (4 twice), after the commit time i (4 three times), then . (7 once)
        pad 150 44
        sleep 1.8
        pad 150 4447
        sleep 1.8
        expect_text "hi."
        ;;
    NumLockCycleToNumbers)
        numlock 2  # SingleTap -> SingleTap+ -> Numbers
        pad 150 123
        expect_text "123"
        ;;
    ClipboardKept)
        probe clip-set "the user's clipboard"
        numlock 1
        pad 150 49556.  # "hello", then "." adds the word before the caret
        sleep 1
        expect_text "hello"
        [ "$(probe clip-get)" = "the user's clipboard" ] ||
            fail "the clipboard holds $(printf %q "$(probe clip-get)")"
        ;;
    TypeAWordAndExit)
        numlock 1
        pad 150 495560  # "hello ": 4 9 5 5 6, 0
        expect_text "hello "
        xdotool key F12
        probe gone NumquillKeypad 10000 || fail "numquill.exe still runs after F12"
        wait "$numquill" || fail "numquill.exe ended with status $?"
        ;;
    ClickEndsTheWord)
        # A word under way on the second line, then a click at the end of the first: the
        # click ends the word where it stands, and the next pad key types at the click.
        probe set-text Notepad 'The quick brown fox '
        xdotool key Return  # no word under way: Enter is notepad's
        pad 150 495  # a word of three letters
        for _ in $(seq 20); do [ "$(text | sed -n 2p | tr -d '\r\n' | wc -c)" = 3 ] && break; sleep 0.25; done
        word="$(text | sed -n 2p | tr -d '\r')"
        [ "${#word}" = 3 ] || fail "no word typed: notepad holds $(printf %q "$(text)")"
        read -r left top right _ < <(probe rect Notepad | tr -d '\r')
        xdotool mousemove $((right - 40)) $((top + 8)) click 1
        sleep 0.5
        pad 150 8
        for _ in $(seq 20); do [ "$(text | head -c 21 | tail -c 1)" != $'\r' ] && break; sleep 0.25; done
        got="$(text)"
        case "$(printf %s "$got" | tr -d '\r')" in  # notepad's line break is \r\r\n here
            "The quick brown fox "[abc]$'\n'"$word") ;;
            *) fail "notepad holds $(printf %q "$got") after the click and pad 8" ;;
        esac
        ;;
    TrayMenuKeepsTyping)
        # The tray menu used between two words, once closed and once with "Main Window"
        # chosen: the keys after it still type, into notepad.
        numlock 1
        pad 150 495560  # "hello "
        expect_text "hello "
        tray_menu() {  # a right click on the tray icon, as the shell reports it
            probe post NumquillKeypad $((0x8001)) 0 $((0x007B))  # WM_APP + 1, WM_CONTEXTMENU
            sleep 1
        }
        tray_menu
        xdotool key Escape
        sleep 0.5
        pad 150 361590  # "world "
        expect_text "hello world "
        tray_menu
        xdotool key Down Return  # the first item, "Main Window"
        sleep 0.5
        pad 150 4955601  # "hello " and a letter: the keys type on
        for _ in $(seq 20); do [ "$(text | head -c 19)" = "hello world hello " ] && break; sleep 0.25; done
        got="$(text)"
        case "$got" in
            "hello world hello "[pqrs]*) ;;
            *) fail "notepad holds $(printf %q "$got") after the tray menu" ;;
        esac
        ;;
    CommandLine)
        # From a script as from cmd.exe: the answers on standard output and an exit status.
        exe="$(winepath -w "$EXE")"
        out="$(wine cmd /c "$exe" --version | tr -d '\r')"
        [ "$out" = "Numquill 1.0.0.1" ] || fail "--version printed $(printf %q "$out")"
        wine "$EXE" --help | tr -d '\r' | grep -q '^Usage: numquill.exe \[--help | --version\]$' ||
            fail "--help printed no usage"
        words="$(mktemp -d)"
        out="$(wine "$EXE" --export-words "$(winepath -w "$words/mine.tsv")" | tr -d '\r')"
        [ -s "$words/mine.tsv" ] || fail "--export-words wrote no file ($out)"
        case "$out" in *" written to "*) ;; *) fail "--export-words printed $(printf %q "$out")" ;; esac
        out="$(wine "$EXE" --import-words "$(winepath -w "$words/mine.tsv")" | tr -d '\r')"
        case "$out" in *"merged"*) ;; *) fail "--import-words printed $(printf %q "$out")" ;; esac
        status=0
        wine "$EXE" --import-words "$(winepath -w "$words/missing.txt")" >/dev/null 2>"$words/err" ||
            status=$?
        [ "$status" = 1 ] || fail "a missing file ended with status $status"
        grep -q "Nothing was imported" "$words/err" || fail "no sentence for a missing file"
        status=0
        wine "$EXE" --no-such-option >/dev/null 2>&1 || status=$?
        [ "$status" = 2 ] || fail "an unknown option ended with status $status"
        rm -rf "$words"
        ;;
    F12Exit)
        xdotool key F12
        probe gone NumquillKeypad 10000 || fail "numquill.exe still runs after F12"
        wait "$numquill" || fail "numquill.exe ended with status $?"
        ;;
    *)
        fail "no such case"
        ;;
esac
echo "passed: $CASE"
