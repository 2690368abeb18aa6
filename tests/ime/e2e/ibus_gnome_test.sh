#!/bin/bash
# The IBus engine under gnome-shell on Wayland, headless: the shell hands the GTK 4
# probe window's text-input to IBus, whose input source the user picked in the
# desktop's settings; keys through Mutter's remote-desktop API. Runs in its own
# D-Bus session.
#   ibus_gnome_test.sh BUILD_DIR
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/ibus_session_lib.sh"
in_own_session "$0" "$@"
BUILD=$1
WORK=$NQ_WORK
cleanup() {
  for pid in $(jobs -p); do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  [ -n "${SYSTEM_BUS_PID:-}" ] && kill "$SYSTEM_BUS_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

# The shell will not run without a system bus (it asks logind): a private one.
SYSTEM_BUS=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 --nopidfile)
export DBUS_SYSTEM_BUS_ADDRESS=$(echo "$SYSTEM_BUS" | head -1)
SYSTEM_BUS_PID=$(echo "$SYSTEM_BUS" | sed -n 2p)

# The user's own road: Numquill picked as the input source before the shell starts.
gsettings set org.gnome.desktop.input-sources sources "[('ibus', 'numquill')]"
gsettings set org.gnome.desktop.input-sources mru-sources "[('ibus', 'numquill')]"

start_ibus "$BUILD" "$WORK/ibus.log" || exit 1
IBUS_ADDRESS=$(ibus address)
export IBUS_ADDRESS

export WAYLAND_DISPLAY="nq-ibus-$$"
gnome-shell --headless --wayland --no-x11 --virtual-monitor 1280x1024 \
  --wayland-display="$WAYLAND_DISPLAY" >"$WORK/shell.log" 2>&1 &
remote_desktop_up() {
  gdbus introspect --session --dest org.gnome.Mutter.RemoteDesktop \
    --object-path /org/gnome/Mutter/RemoteDesktop >/dev/null
}
if ! wait_until 60 remote_desktop_up || ! wait_until 20 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"; then
  echo "gnome-shell did not start:"; tail -20 "$WORK/shell.log"; exit 1
fi
# The shell starts in the overview: Escape leaves it.
/usr/bin/python3 "$HERE/ibus_cases.py" gtk4 /dev/null --keys X

GDK_BACKEND=wayland /usr/bin/python3 "$HERE/probe_window.py" "$WORK/gtk4.txt" gtk4 \
  >"$WORK/probe.log" 2>&1 &
wait_until 20 test -e "$WORK/gtk4.txt" || { echo "no probe window"; cat "$WORK/probe.log"; exit 1; }
sleep 1  # the window is mapped and focused after its file is written
wait_until 20 sh -c '[ "$(ibus engine)" = numquill ]' || {
  echo "the shell did not pick numquill: $(ibus engine)"; gsettings get org.gnome.desktop.input-sources sources; grep -i -E "ibus|input" "$WORK/shell.log" | tail; exit 1; }
status=0
/usr/bin/python3 "$HERE/ibus_cases.py" gtk4 "$WORK/gtk4.txt" || status=1
exit $status
