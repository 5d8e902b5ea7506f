# SPDX-License-Identifier: MIT
"""On a Wayland desktop the region overlay shows the portal's frozen picture,
one overlay window on each output: a rectangle chosen with the pointer (first
corner clicked, second fixed with Enter) equals that rectangle of grim's
picture of the desktop, in device pixels also on an output scaled twice
(where the pointer moves in logical pixels), and on the second of two
outputs. Window capture, with no window list there, says so and chooses a
region the same way."""
import os
import subprocess

from capture_support import FIXTURE, QUILLON, crop, fail, pixel_difference, size_of
from wayland_session import Lines, WaylandSession, start_pattern_window


def choose(s, what, kind, rect, scale=1):
    """Chooses rect (device pixels) in the overlay of `capture KIND`; checks it against grim."""
    reference = s.path("desktop.png")
    s.grim(reference)
    out = s.path(f"{kind}.png")
    proc = s.start([s.reachable(QUILLON), "capture", kind, "--delay", "0", "-o", out],
                   env={"QUILLON_DEBUG": "1"}, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    lines = Lines(proc.stderr)
    lines.wait_for("quillon: overlay painted")
    left, top, right, bottom = rect
    # A window that has just appeared may miss the first pointer events.
    for _ in range(50):
        s.pointer(left // scale, top // scale)
        try:
            lines.wait_for("quillon: overlay has the pointer", timeout=0.2)
            break
        except TimeoutError:
            continue
    s.click()
    s.pointer(right // scale, bottom // scale)
    s.keys("-k", "Return")
    if proc.wait(timeout=20) != 0:
        fail(f"{what}: capture {kind}: status {proc.returncode}")
    if size_of(s, out) != (right - left, bottom - top):
        fail(f"{what}: the capture is {size_of(s, out)}, expected {right - left}x{bottom - top}")
    expected = s.path("expected.png")
    crop(s, s.opaque(reference), rect, expected)
    difference = pixel_difference(s, out, expected)
    if difference != 0:
        fail(f"{what}: {difference} pixels differ from that rectangle of grim's picture")
    return lines


for scale in (1, 2):
    with WaylandSession(outputs=[(1280, 800, scale)]) as s:
        s.env["QUILLON_CAPTURE"] = "portal"  # not sway's screen copy
        if not s.pointer_device:
            fail("no pointer device program (WAYLAND_POINTER_DEVICE)")
        start_pattern_window(s, FIXTURE, "a")
        choose(s, f"scale {scale}", "region", (100, 120, 400, 300), scale)

with WaylandSession(outputs=[(1280, 800), (1024, 768)]) as s:
    s.env["QUILLON_CAPTURE"] = "portal"  # not sway's screen copy
    start_pattern_window(s, FIXTURE, "a", output="HEADLESS-1")
    start_pattern_window(s, FIXTURE, "b", output="HEADLESS-2")
    choose(s, "the second output", "region", (1380, 120, 1680, 300))
    lines = choose(s, "window capture", "window", (200, 100, 500, 260))
    if not any("lists no windows" in line for line in lines.seen):
        fail("window capture did not say that it chooses a region: " + repr(lines.seen))
print("ok")
