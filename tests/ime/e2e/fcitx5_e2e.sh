#!/bin/bash
# The fcitx5 addon end to end: a headless sway, fcitx5 with Numquill as its only input
# method, and a text field that writes its text to a file on every change; keys come
# from wtype, and every case reads the text back exactly. The field is a GTK 3 one as a
# native Wayland client (text-input through the compositor), then a Qt 6 one through
# fcitx5's Qt module (D-Bus), each with a sway, a fcitx5 and a D-Bus session of its own.
#
# Usage: fcitx5_e2e.sh HOME_TOOL DICTIONARY ADDON_DIR DATA_DIR SYSTEM_ADDON_DIR GTK_PROBE QT_PROBE
# sway refuses to run as root: as root the test runs as nobody.
set -euo pipefail

if [ "$(id -u)" = 0 ]; then
    exec setpriv --reuid=65534 --regid=65534 --clear-groups -- "$0" "$@"
fi
if [ "${1:-}" != --in-session ]; then
    for file in "$1" "$2" "$3/libnumquill.so" "$4/fcitx5/inputmethod/numquill.conf" "$6" "$7"; do
        if [ ! -r "$file" ]; then
            echo "$(id -un) cannot read $file: the build must be readable by the test's user" >&2
            exit 1
        fi
    done
    status=0
    for toolkit in gtk3 qt; do
        (
            # The session's services (dconf, the accessibility bus) see the private home too.
            work=$(mktemp -d /tmp/numquill-fcitx5.XXXXXX)
            export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
            export XDG_DATA_HOME=$work/home/.local/share XDG_CACHE_HOME=$work/home/.cache
            export XDG_RUNTIME_DIR=$work/run NO_AT_BRIDGE=1 GTK_A11Y=none
            mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
            chmod 700 "$XDG_RUNTIME_DIR"
            outcome=0
            dbus-run-session -- "$0" --in-session "$work" "$toolkit" "$@" || outcome=$?
            rm -rf "$work"
            exit "$outcome"
        ) || status=1
    done
    exit "$status"
fi
work=$2 toolkit=$3
shift 3
home_tool=$1 dictionary=$2 addon_dir=$3 data_dir=$4 system_addon_dir=$5 gtk_probe=$6 qt_probe=$7

pids=()
cleanup() {
    local status=$?
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    if [ "$status" != 0 ]; then
        echo "--- $toolkit: fcitx5 log"; tail -n 60 "$work/fcitx5.log" || true
        echo "--- sway log"; tail -n 20 "$work/sway.log" || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$XDG_CONFIG_HOME/fcitx5" "$XDG_DATA_HOME"
unset DISPLAY WAYLAND_DISPLAY GTK_IM_MODULE QT_IM_MODULE XMODIFIERS

# The user's files: SingleTap at the start, the factory dictionary as the user's own.
"$home_tool" 1 "$dictionary"

cat >"$XDG_CONFIG_HOME/fcitx5/profile" <<'PROFILE'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=numquill

[Groups/0/Items/0]
Name=numquill
Layout=

[GroupOrder]
0=Default
PROFILE

cat >"$work/sway.conf" <<'SWAY'
xwayland disable
output HEADLESS-1 resolution 1280x1024
SWAY

wait_for() {  # wait_for SECONDS COMMAND...: until the command succeeds
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "timed out waiting for: $*" >&2
            return 1
        fi
        sleep 0.1
    done
}

WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
pids+=($!)
wait_for 20 compgen -G "$XDG_RUNTIME_DIR/wayland-*" >/dev/null
WAYLAND_DISPLAY=$(basename "$(compgen -G "$XDG_RUNTIME_DIR/wayland-[0-9]" | head -n 1)")
export WAYLAND_DISPLAY

FCITX_ADDON_DIRS=$addon_dir:$system_addon_dir \
XDG_DATA_DIRS=$data_dir:${XDG_DATA_DIRS:-/usr/local/share:/usr/share} \
    fcitx5 --disable=classicui,kimpanel,notificationitem,spell,emoji,quickphrase,clipboard,unicode \
    --verbose=numquill=5 >"$work/fcitx5.log" 2>&1 &
pids+=($!)
wait_for 20 grep -q "Loaded addon numquill" "$work/fcitx5.log"

out=$work/probe.txt
if [ "$toolkit" = qt ]; then
    QT_QPA_PLATFORM=wayland QT_IM_MODULE=fcitx "$qt_probe" "$out" >"$work/probe.log" 2>&1 &
else
    python3 "$gtk_probe" "$out" gtk3 >"$work/probe.log" 2>&1 &
fi
pids+=($!)
wait_for 20 grep -q "activate" "$work/fcitx5.log"
sleep 0.5

text_is() { [[ "$(<"$out")" == "$1" ]]; }

# sequence KEY...: the keys as one wtype run, after the field is emptied. Digits, *, -
# and . are the keypad's; pauseMS waits; anything else is a key name. Each wtype is a
# new virtual keyboard: the focus leaves the field and comes back, and the first key
# is lost without the pause before it. Keys the engine does not take, and the
# Backspaces it sends, reach the field through fcitx5's own virtual keyboard with
# wtype's keymap; arrows named late in a wtype keymap were seen not to arrive, so every
# run names the ones the cases use first, in the empty field.
sequence() {
    local args=(-s 500 -M ctrl a -m ctrl -k Delete -k Left -k Right -k BackSpace -s 100) key
    for key in "$@"; do
        case $key in
            [0-9]) args+=(-k "KP_$key") ;;
            '*') args+=(-k KP_Multiply) ;;
            -) args+=(-k KP_Subtract) ;;
            .) args+=(-k KP_Decimal) ;;
            pause*) args+=(-s "${key#pause}"); continue ;;
            *) args+=(-k "$key") ;;
        esac
        args+=(-s 150)
    done
    wtype "${args[@]}"
}

failures=0
# check NAME TEXT: the field's text becomes TEXT, and stays so (nothing comes twice).
check() {
    if wait_for 5 text_is "$2" 2>/dev/null && sleep 0.5 && text_is "$2"; then
        echo "ok: $toolkit: $1"
    else
        echo "FAIL: $toolkit: $1: expected [$2], got [$(<"$out")]"
        failures=$((failures + 1))
    fi
}

# SingleTap, the start mode. The factory dictionary spells 4669 good, home, gone...
sequence 4 9 5 5 6 0 3 6 1 5 9 0 4 6 6 9 '*' 0
check "SingleTap: a sentence, a next candidate" "hello world home "
sequence 4 9 5 5 6 - 0
check "SingleTap: Backspace mid-word" "hell "
# 3615 shows work; the arrow commits it first, and pad - after coming back takes its k
# and makes the word before the caret the word under way again.
sequence 4 9 5 5 6 0 3 6 1 5 Left Right - 5 9 0
check "SingleTap: a word resumed after the caret moved" "hello world "
# NumLock cycles the modes as in the desktop program: SingleTap+, then Numbers.
sequence Num_Lock Num_Lock 4 5 6 0 .
check "Numbers" "4560."
sequence Num_Lock 7 8 '*' -
check "Off: the keypad goes to the application" "78*-"
# Then MultiTap: h is committed by its timeout in the pause, o by its timeout after
# the last key.
sequence Num_Lock 4 4 pause2000 6 6 6
check "MultiTap: letters committed by their timeout" "ho"

if [ "$failures" != 0 ]; then
    exit 1
fi
