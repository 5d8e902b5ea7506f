#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Command to picture on headless KWin (through KWin's own screenshot
interface) and headless GNOME Shell (through its screenshot portal, the
permission granted), beside each desktop's own grabber doing the same job
(spectacle, gnome-screenshot): `quillon capture full` to a PNG, and
`quillon capture region --delay 0` from its start to "overlay painted" (the
program is then ended: no keys reach a headless GNOME or KWin). Prints
medians in ms and the ratio to the desktop's grabber. Run as root or as a
user the desktops accept.

Usage: desktop_latency.py BUILD_DIR [runs] [WIDTHxHEIGHT]
"""
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "e2e"))
from desktop_session import GnomeSession, KWinSession  # noqa: E402
from wayland_session import Lines  # noqa: E402

build = sys.argv[1] if len(sys.argv) > 1 else "build"
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
width, height = (int(v) for v in (sys.argv[3] if len(sys.argv) > 3 else "1920x1080").split("x"))
quillon = os.path.abspath(os.path.join(build, "bin", "quillon"))


def timed(action):
    began = time.monotonic()
    action()
    return (time.monotonic() - began) * 1000


def to_overlay(s, program):
    began = time.monotonic()
    proc = s.start([program, "capture", "region", "--delay", "0", "-o", s.path("r.png")],
                   env={"QUILLON_DEBUG": "1"}, stderr=subprocess.PIPE)
    Lines(proc.stderr).wait_for("quillon: overlay painted", timeout=60)
    took = (time.monotonic() - began) * 1000
    proc.terminate()
    proc.wait(timeout=10)
    return took


def measure(name, s, program, grabber):
    full = [timed(lambda: s.run([program, "capture", "full", "--delay", "0", "-o",
                                 s.path("full.png")], stdout=subprocess.DEVNULL)) for _ in range(runs)]
    own = [timed(lambda: grabber(s.path("own.png"))) for _ in range(runs)]
    overlay = [to_overlay(s, program) for _ in range(runs)]
    print(f"{width}x{height} {name}: capture full to PNG median {statistics.median(full):.0f} ms "
          f"(min {min(full):.0f}); the desktop's grabber {statistics.median(own):.0f} ms; "
          f"ratio {statistics.median(full) / statistics.median(own):.2f}; command to overlay "
          f"painted median {statistics.median(overlay):.0f} ms (min {min(overlay):.0f})")


def allow(s):
    s.allow_screenshots(s.reachable(quillon))


with KWinSession(width, height, before_start=allow) as s:
    measure("KWin, ScreenShot2", s, s.reachable(quillon), s.own_grab)

with GnomeSession(width, height) as s:
    s.set_screenshot_permission("yes")
    measure("GNOME Shell, portal", s, s.reachable(quillon), s.own_grab)
