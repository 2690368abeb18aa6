# Shared by the scripts: where things are, and installing what is missing.
# shellcheck shell=bash
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
JOBS="$(nproc 2>/dev/null || echo 2)"

# Debian packages the build and the tests need.
CORE_PACKAGES=(cmake ninja-build g++ pkg-config libsqlite3-dev libgtest-dev libgmock-dev)
DESKTOP_PACKAGES=(qt6-base-dev libx11-dev libxtst-dev libxi-dev libxfixes-dev
                  libgl-dev)
TEST_PACKAGES=(xvfb xauth openbox xdotool featherpad xclip x11-utils x11-xkb-utils
               x11-xserver-utils clang libclang-rt-14-dev libglib2.0-bin systemd)
# The applications the end-to-end tests type into (besides featherpad): a GTK 3
# editor, LibreOffice Writer (its own X11 toolkit and GTK 3), Chromium, a Tk text widget
# and xterm.
E2E_APP_PACKAGES=(mousepad libreoffice-writer libreoffice-gtk3 chromium xterm tk)
BENCH_PACKAGES=(libbenchmark-dev)
# The input-method engines: what they build against, and the headless sessions their
# end-to-end tests run in (X11 + IBus, sway + fcitx5, gnome-shell + IBus) with a probe
# text field in GTK and the keys sent by xdotool, wtype or the compositor.
IME_BUILD_PACKAGES=(libibus-1.0-dev libfcitx5core-dev fcitx5-modules-dev libwayland-dev)
IME_TEST_PACKAGES=(dbus ibus ibus-gtk3 ibus-gtk4 gir1.2-ibus-1.0 python3-gi gir1.2-gtk-3.0
                   gir1.2-gtk-4.0 sway wtype grim fcitx5 fcitx5-frontend-gtk3
                   fcitx5-frontend-gtk4 fcitx5-frontend-qt6 qt6-wayland gnome-shell
                   dconf-gsettings-backend)
# The core cross-built for Windows and tested under wine (scripts/lib/windows.sh):
# the mingw-w64 compiler with posix threads, wine, GoogleTest's sources to build, Python
# (it draws the program's icon) and NSIS (the installer).
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 googletest python3 nsis)
# The headless demo: a private X desktop with an editor, and its screenshot.
DEMO_PACKAGES=(xvfb xauth openbox xdotool featherpad xclip x11-xkb-utils imagemagick)
# Building the Debian packages (dpkg-shlibdeps, dpkg-buildflags) and checking them (the
# engines' packages install beside the input-method frameworks they need).
PACKAGE_PACKAGES=(dpkg-dev lintian xvfb dbus ibus fcitx5)
# Real English prose for the prediction-quality benchmark: Debian's fortune cookies
# (/usr/share/games/fortunes, 2.6 MB).
QUALITY_TEXT_PACKAGES=(fortunes)
# A peer the learning benchmark is measured against.
PEER_PACKAGES=(presage)

# Installs the packages that are not installed yet (with sudo when not root).
ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    # Another apt at work (an update timer on a fresh machine) is waited for.
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
        --no-install-recommends \
        "${missing[@]}" >/dev/null
}

# Configures a build folder: configure DIR [cmake options...]
configure() {
    local dir="$1"
    shift
    cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
}
