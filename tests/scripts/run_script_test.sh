#!/usr/bin/env bash
# scripts/run as a user meets it: with an X display it builds and starts the
# program there, with its arguments; without one it shows the headless demo.
# The real script runs in a copy of the tree whose package tools, cmake, demo
# and program are stand-ins that write down what was asked of them.
#
# Usage: run_script_test.sh SOURCE_DIR PROGRAM BUILD_DIR (the program as the build
# makes it, so that the copy holds it where the real build folder does).
set -euo pipefail

source_dir="$1"
program="${2#"$3"/}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

root="$work/root"
mkdir -p "$root/scripts/lib" "$root/build/$(dirname "$program")" "$work/bin"
cp "$source_dir/scripts/run" "$root/scripts/run"
cp "$source_dir/scripts/lib/common.sh" "$root/scripts/lib/common.sh"

stand_in() {  # stand_in FILE LINE: a program that logs LINE (expanded when it runs)
    printf '#!/usr/bin/env bash\necho "%s" >>"%s"\n' "$2" "$work/log" >"$1"
    chmod +x "$1"
}
stand_in "$root/scripts/demo" 'demo $*'
stand_in "$root/build/$program" 'program on $DISPLAY: $*'
stand_in "$work/bin/cmake" 'cmake $*'
stand_in "$work/bin/apt-get" 'apt-get $*'
stand_in "$work/bin/sudo" 'sudo $*'
# Every package counts as installed.
printf '#!/bin/sh\nprintf "install ok installed"\n' >"$work/bin/dpkg-query"
chmod +x "$work/bin/dpkg-query"

failures=0
# check NAME EXPECTED-LAST-LINE [env assignments...] -- [arguments...]
check() {
    local name="$1" expected="$2"
    shift 2
    local env=()
    while [ "$1" != "--" ]; do env+=("$1"); shift; done
    shift
    : >"$work/log"
    env -u DISPLAY -u WAYLAND_DISPLAY PATH="$work/bin:$PATH" "${env[@]}" \
        "$root/scripts/run" "$@" >"$work/out" 2>&1 || true
    local last
    last="$(tail -n 1 "$work/log")"
    if [ "$last" != "$expected" ]; then
        echo "FAIL $name: expected '$expected', ran:"
        sed 's/^/    /' "$work/log" "$work/out"
        failures=$((failures + 1))
        return
    fi
    echo "ok   $name"
}

check "no display: the demo" "demo " --
check "an empty DISPLAY: the demo" "demo " DISPLAY= --
check "Wayland without XWayland: the demo" "demo " WAYLAND_DISPLAY=wayland-0 --
check "a display: the program, with its arguments" "program on :7: --version" DISPLAY=:7 \
    -- --version
check "Wayland with XWayland: the program" "program on :1: " DISPLAY=:1 \
    WAYLAND_DISPLAY=wayland-0 --

# With a display the program is built first, in the build folder it then runs from.
: >"$work/log"
env DISPLAY=:7 PATH="$work/bin:$PATH" "$root/scripts/run" >"$work/out" 2>&1 || true
if ! grep -qx "cmake --build $root/build -j [0-9]* --target numquill" "$work/log"; then
    echo "FAIL the program is built before it starts; ran:"
    sed 's/^/    /' "$work/log" "$work/out"
    failures=$((failures + 1))
else
    echo "ok   the program is built before it starts"
fi

# Without one nothing is built or installed before the demo (which does its own).
: >"$work/log"
env -u DISPLAY PATH="$work/bin:$PATH" "$root/scripts/run" >"$work/out" 2>&1 || true
if [ "$(cat "$work/log")" != "demo " ]; then
    echo "FAIL the demo alone runs without a display; ran:"
    sed 's/^/    /' "$work/log"
    failures=$((failures + 1))
else
    echo "ok   the demo alone runs without a display"
fi

exit $((failures != 0))
