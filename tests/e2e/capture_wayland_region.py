# SPDX-License-Identifier: MIT
"""On a Wayland desktop the region overlay shows the portal's frozen picture:
a rectangle chosen with the pointer (first corner clicked, second fixed with
Enter) equals that rectangle of grim's picture of the desktop, in device
pixels also on an output scaled twice (where the pointer moves in logical
pixels)."""
import os
import subprocess

from capture_support import FIXTURE, QUILLON, crop, fail, pixel_difference, size_of
from wayland_session import Lines, WaylandSession, start_pattern_window


def check_region(scale):
    with WaylandSession(outputs=[(1280, 800, scale)]) as s:
        if not s.pointer_device:
            fail("no pointer device program (WAYLAND_POINTER_DEVICE)")
        start_pattern_window(s, FIXTURE, "a")
        reference = s.path("desktop.png")
        s.grim(reference)
        out = s.path("region.png")
        proc = s.start([s.reachable(QUILLON), "capture", "region", "--delay", "0", "-o", out],
                       env={"QUILLON_DEBUG": "1"}, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        Lines(proc.stderr).wait_for("quillon: overlay painted")
        s.pointer(100 // scale, 120 // scale)
        s.click()
        s.pointer(400 // scale, 300 // scale)
        s.keys("-k", "Return")
        if proc.wait(timeout=20) != 0:
            fail(f"scale {scale}: capture region: status {proc.returncode}")
        if size_of(s, out) != (300, 180):
            fail(f"scale {scale}: the region is {size_of(s, out)}, expected 300x180")
        expected = s.path("expected.png")
        crop(s, s.opaque(reference), (100, 120, 400, 300), expected)
        difference = pixel_difference(s, out, expected)
        if difference != 0:
            fail(f"scale {scale}: {difference} pixels differ from that rectangle of grim's picture")


check_region(1)
check_region(2)
print("ok")
