# SPDX-License-Identifier: MIT
"""Controls that are no windows of their own: with the accessibility bus
running, the window picker highlights and saves exactly one button of a Qt
program (accessibility switched on) and one of a GTK 3 program."""
import os
import select
import shutil
import subprocess
import sys
import time

from capture_support import (FIXTURE, QUILLON, crop, fail, finish, pixel_difference,
                             size_of, steady_screenshot, wait_for_overlay)
from xsession import XSession

# GTK's Python bindings come with Debian's own interpreter.
PYTHON = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
GTK_FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "gtk_fixture.py")


def ready_line(proc, what):
    line = proc.stdout.readline().decode().split()
    if not line or line[0] != "ready":
        fail(f"the {what} did not start")
    return line


def rect_of(text):
    return tuple(int(v) for v in text.split(","))


def wait_for_highlight(proc, rect, timeout=10.0):
    """Reads the program's debug lines until it highlights `rect`."""
    wanted = "quillon: highlight " + ",".join(str(v) for v in rect)
    seen, pending = [], b""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        ready, _, _ = select.select([proc.stderr], [], [], 0.1)
        if not ready:
            continue
        chunk = os.read(proc.stderr.fileno(), 4096)
        if not chunk:
            break
        pending += chunk
        *lines, pending = pending.split(b"\n")
        seen += [line.decode() for line in lines]
        if wanted in seen:
            return
    fail(f"the picker never highlighted {rect}: {seen}")


with XSession(width=1280, height=800, accessibility=True) as s:
    qt_env = dict(s.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    qt = s.start([FIXTURE, "control:60,80,420,300:40,120,140,36"], env=qt_env,
                 stdout=subprocess.PIPE)
    qt_button = rect_of(ready_line(qt, "Qt program")[3])
    gtk = s.start([PYTHON, GTK_FIXTURE, "700", "300"], stdout=subprocess.PIPE)
    gtk_button = rect_of(ready_line(gtk, "GTK program")[2])
    s.xdotool("mousemove", 1270, 790)
    root = os.path.join(s.tmp, "root.png")
    steady_screenshot(s, root)
    s.env["QUILLON_DEBUG"] = "1"
    for name, button in (("Qt", qt_button), ("GTK", gtk_button)):
        out = os.path.join(s.tmp, name + ".png")
        proc = s.start([QUILLON, "capture", "window", "--delay", "0", "-o", out],
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        wait_for_overlay(s)
        x, y = (button[0] + button[2]) // 2, (button[1] + button[3]) // 2
        s.xdotool("mousemove", x - 1, y)
        s.xdotool("mousemove", x, y)
        wait_for_highlight(proc, button)
        s.xdotool("click", 1)
        if finish(proc) != 0:
            fail(f"the {name} capture failed")
        expected = os.path.join(s.tmp, name + "-expected.png")
        crop(s, root, button, expected)
        if pixel_difference(s, out, expected) != 0:
            fail(f"the {name} button: saved {size_of(s, out)}, not exactly {button}")
print("ok")
