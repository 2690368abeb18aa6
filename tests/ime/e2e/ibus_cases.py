#!/usr/bin/python3
"""Types the cases of the IBus engine's end-to-end tests into the probe window and
checks the text it holds after each, exactly.

    ibus_cases.py SETUP PROBE_OUTPUT [--with-desktop] [CASE...]
    ibus_cases.py SETUP PROBE_OUTPUT --try KEYS   (prints what KEYS typed)
    ibus_cases.py SETUP PROBE_OUTPUT --keys KEYS  (presses KEYS, nothing more)

SETUP is the field and the road of the keys: gtk3 or qt on X11 (keys by XTEST),
gtk4 under gnome-shell (keys by Mutter's remote-desktop API).

The engine starts in SingleTap (the default settings); NumLock moves it to the next
mode, as the desktop program does: SingleTap+, Numbers, Off, MultiTap. The field is
emptied (Ctrl+A, Delete) before each case.
"""
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ibus_keys  # noqa: E402

# (name, keys, the field's text after them[, the set-ups it runs in]). Pad 7 8 9 are the phone's 1 2 3, pad 4 5
# 6 its 4 5 6, pad 1 2 3 its 7 8 9; pad 0 accepts the word with a space, * is the next
# candidate, - is Backspace.
CASES = [
    # A sentence in SingleTap; "if" is the next candidate after "he" for the same keys.
    ("single tap sentence", "49556 0 36159 0 49 * 0", "hello world if "),
    # Backspace mid-word takes the last key back: the word under way shortens.
    ("backspace mid word", "49556 - 0", "hell "),
    # The caret goes away and back: Backspace deletes the blank, the word before the
    # caret is under way again (read from the application's text) and goes on: with
    # one more key, "worker" leads "worlds" and takes the place of "world".
    ("word resumed after the caret moved", "49556 0 36159 0 LLL RRR - 1 0", "hello worker "),
    # Backspace resumes the word, pad + changes its case: the committed word is taken
    # back by forwarded Backspaces and typed again, in that order.
    ("case of the word before the caret", "49556 0 - + 0", "Hello "),
    # A click or a focus change ends the word where it stands: in the text once (the
    # application commits the preedit itself), and the next word starts afresh. (Qt
    # commits the preedit at a click and resets; ibus-daemon commits it once more at
    # that reset, and the engine takes that copy back.)
    ("a click ends the word", "49556 C 36159 0", "helloworld ", ("gtk3", "qt")),
    ("the focus leaving ends the word", "49556 O 36159 0", "helloworld ", ("gtk3", "qt")),
    # A mode picked in the engine's menu (M3: Numbers, M1: SingleTap), as a panel
    # activates it.
    ("a mode picked in the menu", "M3 456 M1 49556 0", "456hello ", ("gtk3", "qt")),
    # NumLock: SingleTap+, then Numbers.
    ("numbers", "N N 7 8 9 . 0", "789.0"),
    # NumLock again: Off; the pad's keys are the application's.
    ("off", "N 4 5 6", "456"),
    # NumLock again: MultiTap; the last letter comes in by its timeout.
    # NumLock again: MultiTap. A letter is committed by the next key or by its timeout
    # (the second "l" is a new letter, the last one needs no key at all).
    ("multi tap letters committed by their timeout", "N 44 0 666 555 W 555 3", "h ollw"),
]

# On X11 with the desktop program running too: its grab of the keypad takes the pad
# keys before any application, and with them any input method, sees them; what it
# types reaches the engine as letters, which it passes on. Each key is typed once.
# F12 ends the desktop program; the engine has the pad keys from then on.
CASES_WITH_DESKTOP = [
    ("both running: a sentence typed once", "49556 0 36159 0", "hello world "),
    ("both running: backspace mid word", "49556 - 0", "hell "),
    ("the engine after the desktop program ended", "F W 49556 0 36159 0", "hello world "),
]


def read(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except FileNotFoundError:
        return None


def wait_for(path, expected, seconds=4.0):
    """The probe's text once it equals `expected`, else as it stands after `seconds`."""
    end = time.monotonic() + seconds
    text = read(path)
    while text != expected and time.monotonic() < end:
        time.sleep(0.05)
        text = read(path)
    return text


def pick_mode(mode):
    """Activates the item of a mode in the engine's menu the way a panel does: under
    the panel's bus name, by its PropertyActivate signal (the daemon passes it to the
    engine of the focused input context)."""
    import gi
    gi.require_version("IBus", "1.0")
    from gi.repository import GLib, IBus
    bus = IBus.Bus()
    if bus.request_name("org.freedesktop.IBus.Panel", 0) != 1:
        raise RuntimeError("another panel runs")

    def run(seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            GLib.MainContext.default().iteration(False)
            time.sleep(0.01)

    run(0.3)  # the daemon takes the panel in
    connection = bus.get_connection()
    connection.emit_signal(None, "/org/freedesktop/IBus/Panel", "org.freedesktop.IBus.Panel",
                           "PropertyActivate",
                           GLib.Variant("(su)", (f"InputMode.{mode}", IBus.PropState.CHECKED)))
    connection.flush_sync(None)
    run(0.3)
    bus.release_name("org.freedesktop.IBus.Panel")


def play(keys, sequence):
    """Presses the keys of `sequence`; M and a digit picks that mode in the menu."""
    for part in re.split(r"(M\d)", sequence):
        if re.fullmatch(r"M\d", part):
            pick_mode(int(part[1]))
        else:
            ibus_keys.send(keys, part)


def focus_probe(keys, out):
    """Waits until the keys reach the probe: Return, which the engine passes on when
    no word is under way, shows there; until it does, Escape leaves whatever else has
    the keyboard (a desktop's overview starts with it)."""
    for _ in range(10):
        ibus_keys.send(keys, "E")
        if (wait_for(out, "\n", 1.0) or "").endswith("\n"):
            return True
        ibus_keys.send(keys, "X")
        time.sleep(0.5)
    return False


def main():
    setup, out = sys.argv[1], sys.argv[2]
    keys = ibus_keys.MutterKeys() if setup == "gtk4" else ibus_keys.X11Keys()
    if sys.argv[3:4] == ["--keys"]:
        play(keys, sys.argv[4])
        return 0
    if sys.argv[3:4] == ["--try"]:
        ibus_keys.send(keys, sys.argv[4])
        time.sleep(2.5)
        print(repr(read(out)))
        return 0
    cases = CASES
    if sys.argv[3:4] == ["--with-desktop"]:
        cases = CASES_WITH_DESKTOP
        del sys.argv[3]
    wanted = sys.argv[3:]
    if not focus_probe(keys, out):
        print(f"FAIL the probe window never got the keys: {read(out)!r}")
        return 1
    failed = 0
    for name, sequence, expected, *only in cases:
        if (wanted and name not in wanted) or (only and setup not in only[0]):
            continue
        ibus_keys.send(keys, "A D")
        if wait_for(out, "") != "":
            print(f"FAIL {name}: the field could not be emptied: {read(out)!r}")
            failed += 1
            continue
        play(keys, sequence)
        got = wait_for(out, expected)
        if got == expected:
            print(f"ok   {name}: {got!r}")
        else:
            print(f"FAIL {name}: {got!r}, expected {expected!r}")
            failed += 1
    return 1 if failed else 0


sys.exit(main())
