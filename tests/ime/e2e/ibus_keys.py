"""Keys for the end-to-end tests of the IBus engine, by the keyboard's place.

Both set-ups press keys by their kernel (evdev) codes, so the same sequence means the
same keys whatever NumLock says: on X11 through XTEST (X key code = evdev code + 8),
under gnome-shell through Mutter's remote-desktop D-Bus API from one long-lived client
(Mutter ends the session when its client goes away).

A sequence is a string of steps:
    0-9 * / - + .   the keypad's keys
    N               NumLock
    B E             BackSpace, Return
    L R             Left, Right (the arrow keys)
    A               Ctrl+A;  D: Delete;  X: Escape;  F: F12
    _               a pause of 0.3 s
    W               a pause of 2 s, longer than a MultiTap letter waits
    C               a click of the left button at (500, 250) (X11 only: inside the
                    probe window, below its text)
    O               the focus leaves the window for 0.5 s and comes back (X11 only)
"""
import ctypes
import time

PAD = {
    "0": 82, "1": 79, "2": 80, "3": 81, "4": 75, "5": 76, "6": 77, "7": 71, "8": 72,
    "9": 73, ".": 83, "-": 74, "+": 78, "*": 55, "/": 98,
}
OTHER = {"N": 69, "B": 14, "E": 28, "L": 105, "R": 106, "D": 111, "X": 1, "F": 88}
CTRL, KEY_A = 29, 30


class X11Keys:
    def __init__(self, display=None):
        self.x = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = self.xtst.XTestFakeKeyEvent.argtypes
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_int, ctypes.c_ulong]
        self.dpy = self.x.XOpenDisplay(display.encode() if display else None)
        if not self.dpy:
            raise RuntimeError("cannot open the X display")

    def key(self, code, down):
        self.xtst.XTestFakeKeyEvent(self.dpy, code + 8, 1 if down else 0, 0)
        self.x.XSync(self.dpy, 0)

    def focus_away(self):
        window, revert = ctypes.c_ulong(), ctypes.c_int()
        self.x.XGetInputFocus.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_ulong),
                                          ctypes.POINTER(ctypes.c_int)]
        self.x.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                          ctypes.c_ulong]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetInputFocus(self.dpy, ctypes.byref(window), ctypes.byref(revert))
        self.x.XSetInputFocus(self.dpy, self.x.XDefaultRootWindow(self.dpy), 1, 0)
        self.x.XSync(self.dpy, 0)
        time.sleep(0.5)
        self.x.XSetInputFocus(self.dpy, window.value, 1, 0)
        self.x.XSync(self.dpy, 0)
        time.sleep(0.3)

    def click(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, x, y, 0)
        for down in (1, 0):
            self.xtst.XTestFakeButtonEvent(self.dpy, 1, down, 0)
            self.x.XSync(self.dpy, 0)
            time.sleep(0.03)


class MutterKeys:
    def __init__(self):
        from gi.repository import Gio, GLib
        self.GLib = GLib
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        reply = self.bus.call_sync("org.gnome.Mutter.RemoteDesktop",
                                   "/org/gnome/Mutter/RemoteDesktop",
                                   "org.gnome.Mutter.RemoteDesktop", "CreateSession", None,
                                   GLib.VariantType.new("(o)"), 0, 5000, None)
        self.session = reply.unpack()[0]
        self.call("Start", None)

    def call(self, method, args):
        self.bus.call_sync("org.gnome.Mutter.RemoteDesktop", self.session,
                           "org.gnome.Mutter.RemoteDesktop.Session", method, args, None, 0,
                           5000, None)

    def key(self, code, down):
        self.call("NotifyKeyboardKeycode", self.GLib.Variant("(ub)", (code, down)))


def press(keys, code, hold=0.03):
    keys.key(code, True)
    time.sleep(hold)
    keys.key(code, False)


def send(keys, sequence, gap=0.07):
    """Presses the steps of `sequence` one after the other."""
    for step in sequence:
        if step in "_W":
            time.sleep(0.3 if step == "_" else 2.0)
            continue
        if step == " ":
            continue
        if step == "C":
            keys.click(500, 250)
        elif step == "O":
            keys.focus_away()
        elif step == "A":
            keys.key(CTRL, True)
            press(keys, KEY_A)
            keys.key(CTRL, False)
        else:
            press(keys, PAD[step] if step in PAD else OTHER[step])
        time.sleep(gap)
