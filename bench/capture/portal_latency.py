#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Command to the overlay's first paint, through the desktop's screenshot
portal on a headless Wayland desktop (sway, pixman) beside the same through
the X server (Xvfb): `quillon capture region --delay 0` from its start to
"overlay painted", then Escape; and in the running window ("Wait" 0) a click
on the toolbar's region button to "overlay painted", the path a hot key
takes once pressed (Debian 12's portal has no GlobalShortcuts to press).
Also `quillon capture full` to a BMP. Prints medians in ms. Run as root or
as a user sway accepts.

Usage: portal_latency.py BUILD_DIR [runs] [WIDTHxHEIGHT]
"""
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "e2e"))
from wayland_session import Lines, WaylandSession, write_session_profile  # noqa: E402
from xsession import XSession  # noqa: E402

build = sys.argv[1] if len(sys.argv) > 1 else "build"
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
width, height = (int(v) for v in (sys.argv[3] if len(sys.argv) > 3 else "1920x1080").split("x"))
quillon = os.path.abspath(os.path.join(build, "bin", "quillon"))
os.environ.setdefault("WAYLAND_POINTER_DEVICE",
                      os.path.abspath(os.path.join(build, "tests", "e2e", "wayland_pointer_device")))


def to_overlay(start, escape, env=None):
    """ms from starting `capture region` to its first overlay paint."""
    began = time.monotonic()
    proc = start([quillon, "capture", "region", "--delay", "0", "-o", "/dev/null.png"],
                 env, subprocess.PIPE)
    Lines(proc.stderr).wait_for("quillon: overlay painted")
    took = (time.monotonic() - began) * 1000
    escape()
    proc.wait(timeout=10)
    return took


def to_file(run, out):
    began = time.monotonic()
    run([quillon, "capture", "full", "--delay", "0", "-o", out])
    return (time.monotonic() - began) * 1000


def report(name, overlay, full):
    print(f"{width}x{height} {name}: command to overlay painted: median "
          f"{statistics.median(overlay):.1f} ms (min {min(overlay):.1f}); "
          f"capture full to BMP: median {statistics.median(full):.1f} ms")


with WaylandSession(outputs=[(width, height)]) as s:
    program = s.reachable(quillon)
    quillon = program
    overlay = [to_overlay(lambda argv, env, err: s.start(argv, env={"QUILLON_DEBUG": "1"},
                                                         stderr=err),
                          lambda: s.keys("-k", "Escape")) for _ in range(runs)]
    full = [to_file(lambda argv: s.run(argv, stdout=subprocess.DEVNULL), s.path("full.bmp"))
            for _ in range(runs)]
    report("Wayland, portal", overlay, full)
    write_session_profile(s, "[Settings]\nWait=0\n[Auto]\nRestore=1\n[Send]\nDisk=0\n"
                          "Clipboard=0\n")
    window = s.start([program], env={"QUILLON_DEBUG": "1"}, stderr=subprocess.PIPE)
    lines = Lines(window.stderr)
    lines.wait_for("quillon: ready")
    s.wait_for(lambda: any(w[1] == "Quillon" for w in s.windows()), "the main window")
    clicked = []
    for _ in range(runs):
        time.sleep(0.3)
        _, _, left, top, _, _ = [w for w in s.windows() if w[1] == "Quillon"][0]
        s.pointer(left + 291, top + 35)  # the toolbar's region button (32771)
        began = time.monotonic()
        s.click()
        lines.wait_for("quillon: overlay painted")
        clicked.append((time.monotonic() - began) * 1000)
        s.keys("-k", "Escape")
        s.wait_for(lambda: any(w[1] == "Quillon" for w in s.windows()), "the window back")
    print(f"{width}x{height} Wayland, portal: toolbar click in the window to overlay painted: "
          f"median {statistics.median(clicked):.1f} ms (min {min(clicked):.1f}; the press "
          f"and release, two swaymsg runs, are in it)")

quillon = os.path.abspath(os.path.join(build, "bin", "quillon"))
with XSession(width=width, height=height) as s:
    s.env["QUILLON_DEBUG"] = "1"
    overlay = [to_overlay(lambda argv, env, err: s.start(argv, stderr=err),
                          lambda: s.xdotool("key", "Escape")) for _ in range(runs)]
    full = [to_file(lambda argv: s.run(argv, stdout=subprocess.DEVNULL),
                    os.path.join(s.tmp, "full.bmp")) for _ in range(runs)]
    report("X11, Xvfb", overlay, full)
