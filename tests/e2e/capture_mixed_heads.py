# SPDX-License-Identifier: MIT
"""Monitors of different sizes side by side (Xephyr with Xinerama heads of
2560 x 1440 and 1280 x 1024) under openbox: a region across the seam, chosen
from either head to the other with clicks and with a drag, is saved exactly
as the root window shows it; below the smaller head lies no monitor, and a
corner there stays where it was put.

When a cursor's hot spot changes while the pointer is on the smaller head
(the desktop's cursor giving way to the overlay's), Xephyr keeps every
absolute pointer position it is sent (xdotool mousemove) within x 1279 from
then on; relative motion, which is what a mouse sends, is not held there
(Xephyr's relative motion never enters the smaller head from the larger, but
leaves it). So the overlay opens with the pointer on the larger head where the
corners are put at absolute positions, and is also opened on the smaller head
and driven from there by relative motion, as a mouse drives it."""
import os

from capture_support import (expect_corners_cut, start_fixture, start_region_capture,
                             steady_screenshot, wait_for_overlay)
from xsession import XSession


def pointer(s):
    fields = dict(word.split(":", 1) for word in s.output(["xdotool", "getmouselocation"]).split())
    return int(fields["x"]), int(fields["y"])


def put_at(s, x, y):
    s.xdotool("mousemove", x, y)


def move_as_a_mouse(s, x, y):
    """Moves the pointer to x, y by relative motion, as a mouse moves it (and,
    as its user does, again by what is left should the server accelerate it)."""

    def there():
        at = pointer(s)
        if at == (x, y):
            return True
        s.xdotool("mousemove_relative", "--", x - at[0], y - at[1])
        return False

    s.wait_for(there, f"the pointer at {x},{y}")


with XSession(heads=[(2560, 1440), (1280, 1024)], window_manager=True) as s:
    across = start_fixture(s, "across:0,0,700,500")["across"][0]
    s.xdotool("windowmove", "--sync", across, 2200, 300)  # over the seam at x 2560
    s.xdotool("mousemove", 10, 1430)
    root = os.path.join(s.tmp, "root.png")
    steady_screenshot(s, root)
    cases = [
        ("from the larger head to the smaller", (2499, 553), (2701, 351)),
        ("from the larger head to below the smaller", (2401, 1201), (2651, 1301)),
        ("from the smaller head to the larger", (2701, 351), (2499, 553)),
        ("from the smaller head to low on the larger", (2651, 1001), (2401, 1201)),
    ]
    runs = [(what, first, second, (10, 1430), put_at) for what, first, second in cases]
    runs.append(("opened on the smaller head, from it to the larger by mouse motion",
                 (2701, 351), (2499, 553), (3100, 700), move_as_a_mouse))
    for what, first, second, start, move in runs:
        for how in ("clicks", "drag"):
            out = os.path.join(s.tmp, "region.png")
            if os.path.exists(out):
                os.remove(out)
            put_at(s, *start)
            proc = start_region_capture(s, out)
            wait_for_overlay(s)
            move(s, *first)
            s.xdotool("click" if how == "clicks" else "mousedown", 1)
            if how == "drag":
                move(s, (first[0] + second[0]) // 2, (first[1] + second[1]) // 2)
            move(s, *second)
            s.xdotool("click" if how == "clicks" else "mouseup", 1)
            expect_corners_cut(s, proc, out, root, first, second, f"{what} ({how})")
print("ok")
