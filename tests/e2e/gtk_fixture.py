# SPDX-License-Identifier: MIT
"""A GTK 3 window with a button for the end-to-end picker tests:
gtk_fixture.py X Y; prints "ready WINDOW L,T,R,B" (the button's rectangle on
the screen) once the window has been drawn. GTK draws its controls into the
window itself, so only the accessibility bus knows the button."""
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gtk  # noqa: E402

window = Gtk.Window(title="gtk fixture")
window.set_default_size(360, 220)
window.move(int(sys.argv[1]), int(sys.argv[2]))
box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL, spacing=12)
box.set_border_width(30)
button = Gtk.Button(label="GTK button")
box.pack_start(button, False, False, 0)
box.pack_start(Gtk.Entry(), False, False, 0)
window.add(box)
window.connect("destroy", Gtk.main_quit)


def report():
    _, x, y = button.get_window().get_origin()
    a = button.get_allocation()
    print(f"ready {window.get_window().get_xid()} {x + a.x},{y + a.y},"
          f"{x + a.x + a.width},{y + a.y + a.height}", flush=True)
    return False


def mapped(*_):
    # A little later, so the first frame has been drawn and reached the server.
    GLib.timeout_add(200, report)
    window.disconnect(handler)
    return False


handler = window.connect("map-event", mapped)
window.show_all()
Gtk.main()
