#!/usr/bin/env bash
# Each platform's help page, as the build writes it from data/help.htm, speaks of that
# platform alone and keeps what the program links to: help_pages_test.sh SOURCE_DIR
set -euo pipefail
SOURCE="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
fail() {
    echo "FAILED: $*" >&2
    exit 1
}
for platform in linux windows; do
    cmake -DINPUT="$SOURCE/data/help.htm" -DOUTPUT="$out/$platform.htm" -DPLATFORM="$platform" \
        -P "$SOURCE/cmake/HelpPage.cmake"
    grep -q '<a name="settings"></a>' "$out/$platform.htm" || fail "$platform: no #settings anchor"
    ! grep -q '<!--' "$out/$platform.htm" || fail "$platform: a marker or comment is left"
done
for text in XDG_ '~/.config' Wayland 'log in to your desktop' 'numquill --'; do
    ! grep -qF -- "$text" "$out/windows.htm" || fail "the Windows page speaks of '$text'"
    grep -qF -- "$text" "$out/linux.htm" || fail "the Linux page lost '$text'"
done
for text in '%APPDATA%' 'Start with Windows' 'numquill.exe --export-words'; do
    ! grep -qF -- "$text" "$out/linux.htm" || fail "the Linux page speaks of '$text'"
    grep -qF -- "$text" "$out/windows.htm" || fail "the Windows page lacks '$text'"
done
echo "passed: the Linux and the Windows help pages"
