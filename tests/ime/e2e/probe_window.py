#!/usr/bin/python3
"""A text field that writes its text to a file on every change.

The end-to-end tests of the input-method engines type into it and read the file
back: exact, and the same under X11, sway and gnome-shell. Usage:
    probe_window.py OUTPUT_FILE [gtk3|gtk4]
With a third argument "entry" the field is a one-line entry instead of a text view.
"""
import os
import sys

import gi

OUT = sys.argv[1]
TOOLKIT = sys.argv[2] if len(sys.argv) > 2 else "gtk3"
gi.require_version("Gtk", "4.0" if TOOLKIT == "gtk4" else "3.0")
from gi.repository import GLib, Gtk  # noqa: E402


def write(text):
    tmp = OUT + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, OUT)


def changed(buffer):
    start, end = buffer.get_bounds()
    write(buffer.get_text(start, end, True))


def main():
    write("")
    if TOOLKIT == "gtk4":
        loop = GLib.MainLoop()
        Gtk.init()
        window = Gtk.Window(title="numquill probe")
        window.set_default_size(600, 300)
        view = Gtk.TextView()
        view.get_buffer().connect("changed", changed)
        window.set_child(view)
        window.connect("close-request", lambda *_: loop.quit())
        window.present()
        view.grab_focus()
        loop.run()
    else:
        window = Gtk.Window(title="numquill probe")
        window.set_default_size(600, 300)
        view = Gtk.TextView()
        view.get_buffer().connect("changed", changed)
        window.add(view)
        window.connect("destroy", Gtk.main_quit)
        window.show_all()
        view.grab_focus()
        Gtk.main()


main()
