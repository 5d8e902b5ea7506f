# SPDX-License-Identifier: MIT
"""Two monitors side by side (Xephyr with two Xinerama heads) under openbox:
the overlay covers both; a region on the second monitor and one spanning both,
a framed window on the second monitor and the monitor under the pointer are
saved exactly as the root window shows them; the magnifier stays on its
monitor; Esc cancels from either monitor and leaves nothing on the screen."""
import os
import subprocess

from capture_support import (QUILLON, crop, fail, finish, frame_of, pixel_difference,
                             screen_is_black, size_of, start_fixture, steady_screenshot,
                             wait_for_overlay)
from xsession import XSession


def capture(s, kind, out):
    return s.start([QUILLON, "capture", kind, "--delay", "0", "-o", out],
                   stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def expect_saved(s, proc, out, root, rect, what):
    if finish(proc) != 0:
        fail(f"{what}: the capture failed: " + proc.stderr.read().decode())
    expected = os.path.join(s.tmp, "expected.png")
    crop(s, root, rect, expected)
    if pixel_difference(s, out, expected) != 0:
        fail(f"{what}: saved {size_of(s, out)}, not exactly the rectangle {rect} of the root")


with XSession(heads=[(1920, 1080), (1920, 1080)], window_manager=True) as s:
    # One program at a time: the window manager may place a new window over
    # another, which then never paints.
    window = start_fixture(s, "framed:0,0,400,260:30,170,120,40")["framed"][0]
    s.xdotool("windowmove", "--sync", window, 2300, 300)
    across = start_fixture(s, "across:0,0,500,400")["across"][0]
    s.xdotool("windowmove", "--sync", across, 1500, 400)  # over the edge between the monitors
    s.xdotool("mousemove", 10, 1070)
    root = os.path.join(s.tmp, "root.png")
    steady_screenshot(s, root)

    # One overlay over both monitors: two clicks, the rectangle between them.
    for first, second, rect, what in (
            ((2000, 100), (2601, 517), (2000, 100, 2601, 517), "a region on the second monitor"),
            ((2400, 700), (1500, 333), (1500, 333, 2400, 700), "a region spanning both monitors")):
        out = os.path.join(s.tmp, "region.png")
        proc = capture(s, "region", out)
        wait_for_overlay(s)
        s.xdotool("mousemove", *first, "click", 1)
        s.xdotool("mousemove", *second, "click", 1)
        expect_saved(s, proc, out, root, rect, what)

    # The window picker on the second monitor: its title bar picks the frame.
    frame, title = frame_of(s, window)
    out = os.path.join(s.tmp, "window.png")
    proc = capture(s, "window", out)
    wait_for_overlay(s)
    s.xdotool("mousemove", frame[0] + 80, frame[1] + title // 2)
    s.xdotool("mousemove", frame[0] + 81, frame[1] + title // 2)
    s.xdotool("click", 1)
    expect_saved(s, proc, out, root, frame, "a window on the second monitor")

    out = os.path.join(s.tmp, "monitor.png")
    s.xdotool("mousemove", 3000, 500)
    proc = capture(s, "monitor", out)
    expect_saved(s, proc, out, root, (1920, 0, 3840, 1080), "the monitor under the pointer")
    s.xdotool("mousemove", 10, 1070)

    # The magnifier just right of the edge between the monitors slides onto
    # the second one: its black frame's top row runs from x 1920.
    out = os.path.join(s.tmp, "never.png")
    proc = capture(s, "region", out)
    wait_for_overlay(s)
    s.xdotool("mousemove", 1925, 500, "key", "z")
    try:
        # Polled: on a busy machine the overlay may take a while to repaint.
        s.wait_for(lambda: screen_is_black(s, (1920, 440, 2040, 441)), "the magnifier")
    except TimeoutError:
        fail("the magnifier at the edge between the monitors is not whole on the second one")

    # Esc from either monitor, in either mode: cancelled, and the screen is as
    # it was (the pointer back where the root was shot).
    s.xdotool("mousemove", 3500, 900, "key", "Escape")
    if finish(proc) == 0 or os.path.exists(out):
        fail("Esc on the second monitor did not cancel the region")
    for kind, x in (("window", 3500), ("window", 100), ("region", 100)):
        proc = capture(s, kind, out)
        wait_for_overlay(s)
        s.xdotool("mousemove", x, 600, "key", "Escape")
        if finish(proc) == 0 or os.path.exists(out):
            fail(f"Esc at x {x} did not cancel the {kind} capture")
    s.xdotool("mousemove", 10, 1070)
    after = os.path.join(s.tmp, "after.png")

    def as_before():
        s.screenshot(after)
        return pixel_difference(s, after, root) == 0

    try:
        s.wait_for(as_before, "the screen as it was")
    except TimeoutError:
        fail("something of the overlay is left on the screen after Esc")
print("ok")
