# SPDX-License-Identifier: MIT
"""On a Wayland desktop (headless sway) the screen is read through the
desktop's screenshot portal: `quillon capture full` equals grim's picture of
the same moment, on one output (also scaled twice: device pixels) and across
two, and the file the portal wrote
(/tmp/out.png for the wlroots portal) is gone afterwards."""
import os

from capture_support import QUILLON, FIXTURE, fail, pixel_difference, size_of
from wayland_session import WaylandSession, start_pattern_window


def check_full(s, name):
    program = s.reachable(QUILLON)
    out = s.path(name + ".png")
    result = s.run([program, "capture", "full", "--delay", "0", "-o", out], check=False,
                   capture_output=True)
    if result.returncode != 0:
        fail(f"{name}: capture full: status {result.returncode}: {result.stderr.decode()}")
    reference = s.path(name + "-grim.png")
    s.grim(reference)
    if size_of(s, out) != (s.width, s.height):
        fail(f"{name}: the capture is {size_of(s, out)}, the desktop {s.width}x{s.height}")
    difference = pixel_difference(s, out, s.opaque(reference))
    if difference != 0:
        fail(f"{name}: {difference} pixels differ from grim's picture")
    if os.path.exists(s.session_tmp("out.png")):
        fail(f"{name}: the portal's file was left behind")


with WaylandSession(outputs=[(1280, 800)]) as s:
    s.env["QUILLON_CAPTURE"] = "portal"  # not sway's screen copy
    start_pattern_window(s, FIXTURE, "a")
    check_full(s, "one")
    # The command line cannot set a Wayland clipboard: said at once, nothing captured.
    clip = s.path("clip.png")
    result = s.run([s.reachable(QUILLON), "capture", "full", "--delay", "0", "-o", clip,
                    "--clipboard"], check=False, capture_output=True)
    if result.returncode != 2 or "--clipboard" not in result.stderr.decode() or os.path.exists(clip):
        fail(f"--clipboard on Wayland: status {result.returncode}: {result.stderr.decode()}")

with WaylandSession(outputs=[(1280, 800, 2)]) as s:
    s.env["QUILLON_CAPTURE"] = "portal"  # not sway's screen copy
    start_pattern_window(s, FIXTURE, "a")
    check_full(s, "scaled")

with WaylandSession(outputs=[(1280, 800), (1024, 768)]) as s:
    s.env["QUILLON_CAPTURE"] = "portal"  # not sway's screen copy
    start_pattern_window(s, FIXTURE, "a", output="HEADLESS-1")
    start_pattern_window(s, FIXTURE, "b", output="HEADLESS-2")
    check_full(s, "two")
print("ok")
