#!/bin/bash
# The IBus engine on X11: Xvfb, ibus-daemon, the probe window (GTK 3) and a Qt editor
# with the IBus input modules, keys through XTEST. Runs in its own D-Bus session.
#   ibus_x11_test.sh BUILD_DIR [--with-desktop] [--qt-probe PROGRAM]
# With --with-desktop the desktop program (BUILD_DIR/numquill) runs beside the engine
# for the first cases; with --qt-probe the cases run again in a Qt text field.
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/ibus_session_lib.sh"
in_own_session "$0" "$@"
BUILD=$1
shift
WITH_DESKTOP=""
QT_PROBE=""
while [ $# -gt 0 ]; do
  case $1 in
    --with-desktop) WITH_DESKTOP=1 ;;
    --qt-probe) QT_PROBE=$2; shift ;;
  esac
  shift
done
WORK=$NQ_WORK
cleanup() {
  for pid in $(jobs -p); do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

for n in $(seq 70 99); do
  [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { DISPLAY_NUMBER=$n; break; }
done
Xvfb ":$DISPLAY_NUMBER" -screen 0 1024x768x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
export DISPLAY=":$DISPLAY_NUMBER"
wait_until 10 xdpyinfo || wait_until 10 xdotool getmouselocation || { echo "no X server"; exit 1; }

start_ibus "$BUILD" "$WORK/ibus.log" || exit 1
wait_until 10 use_engine numquill || { echo "ibus does not know the engine numquill"; exit 1; }

status=0
# The probe window: GTK 3 through IBus's GTK module.
GTK_IM_MODULE=ibus /usr/bin/python3 "$HERE/probe_window.py" "$WORK/gtk3.txt" gtk3 \
  >"$WORK/probe.log" 2>&1 &
wait_until 10 xdotool search --name "numquill probe" || { echo "no probe window"; exit 1; }
PROBE=$(xdotool search --name "numquill probe" | head -1)

# The desktop program and the engine at once (the program's default settings: it
# starts in SingleTap, as the engine does). It ends with F12 in the last case.
if [ -n "$WITH_DESKTOP" ]; then
  QT_QPA_PLATFORM=xcb "$BUILD/numquill" >"$WORK/numquill.log" 2>&1 &
  DESKTOP_PID=$!
  wait_until 30 xdotool search --onlyvisible --class numquill ||
    { echo "the desktop program did not show its keypad"; cat "$WORK/numquill.log"; exit 1; }
  sleep 0.5  # its grabs are in place on the first turn of its event loop
  xdotool windowfocus --sync "$PROBE"
  /usr/bin/python3 "$HERE/ibus_cases.py" gtk3 "$WORK/gtk3.txt" --with-desktop || status=1
  wait_until 10 sh -c "! kill -0 $DESKTOP_PID" || { echo "F12 did not end the desktop program"; status=1; }
fi

xdotool windowfocus --sync "$PROBE"
/usr/bin/python3 "$HERE/ibus_cases.py" gtk3 "$WORK/gtk3.txt" || status=1

# The same cases in Qt, through Qt's IBus input context, from SingleTap again.
if [ -n "$QT_PROBE" ]; then
  QT_IM_MODULE=ibus QT_QPA_PLATFORM=xcb "$QT_PROBE" "$WORK/qt.txt" >"$WORK/qt.log" 2>&1 &
  wait_until 20 xdotool search --name "numquill qt probe" ||
    { echo "no Qt probe window:"; cat "$WORK/qt.log"; exit 1; }
  xdotool windowfocus --sync "$(xdotool search --name "numquill qt probe" | head -1)"
  /usr/bin/python3 "$HERE/ibus_cases.py" qt "$WORK/qt.txt" --keys M1 &&
    /usr/bin/python3 "$HERE/ibus_cases.py" qt "$WORK/qt.txt" || status=1
fi
exit $status
