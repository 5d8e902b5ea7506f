# SPDX-License-Identifier: MIT
"""A laptop's panel beside a plain monitor: headless sway with HEADLESS-1 at
scale 1 and HEADLESS-2 at scale 2 (both 1920 x 1080 device pixels), each
showing a pattern. On wlroots the program reads every output in its own
pixels (the screen copy protocol grim uses), so:
- `capture full` equals grim's picture of the desktop (every output drawn at
  the largest scale; grim's PPM form, which is that picture over black);
- `capture monitor` with the pointer on output 2 equals `grim -o HEADLESS-2`;
- a region on output 1, on output 2 and across both, finished with Return,
  with a second click and by dragging, equals grim's picture of that
  rectangle (`grim -g`: at the largest scale of the outputs it touches), in
  both directions across the seam.
Through the portal (QUILLON_CAPTURE=portal), whose picture draws every output
at the largest scale, the whole desktop and a region on output 2 are cut
from the right place too."""
import subprocess

from capture_support import FIXTURE, QUILLON, fail, pixel_difference, read_ppm, size_of
from wayland_session import Lines, WaylandSession, start_pattern_window

# Generous: the portal once took 15 s on a busy machine.
PATIENCE = 90


def grim(s, name, *args):
    """grim's picture in PPM: its colours over black, no alpha to undo."""
    path = s.path(name + ".ppm")
    s.run(["grim", "-t", "ppm", *args, path], timeout=PATIENCE)
    return path


def run_capture(s, kind, out, env=None):
    return s.start([s.reachable(QUILLON), "capture", kind, "--delay", "0", "-o", out],
                   env={"QUILLON_DEBUG": "1", **(env or {})}, stdout=subprocess.PIPE,
                   stderr=subprocess.PIPE)


def expect_equal(s, what, out, reference):
    if size_of(s, out) != size_of(s, reference):
        fail(f"{what}: the capture is {size_of(s, out)}, grim's {size_of(s, reference)}")
    difference = pixel_difference(s, out, reference)
    if difference != 0:
        fail(f"{what}: {difference} pixels differ from grim's picture")


def expect_equal_but_for_the_portals_rounding(s, what, out, reference_ppm, reference_png):
    """The portal's file is grim's PNG, which keeps the part transparent edge
    of an enlarged output unpremultiplied, so there a colour may come back one
    step off; everywhere else the capture is exact."""
    ours = s.path("ours.ppm")
    s.run(["convert", out, ours])
    alpha = s.path("alpha.pgm")
    s.run(["convert", reference_png, "-alpha", "extract", alpha])
    _, _, mine = read_ppm(ours)
    width, _, theirs = read_ppm(reference_ppm)
    with open(alpha, "rb") as f:
        opacity = f.read()[-width * (len(theirs) // 3 // width):]
    if len(mine) != len(theirs):
        fail(f"{what}: the capture is {size_of(s, out)}, grim's {size_of(s, reference_ppm)}")
    for i in range(0, len(theirs), 3):
        if mine[i:i + 3] == theirs[i:i + 3]:
            continue
        off = max(abs(a - b) for a, b in zip(mine[i:i + 3], theirs[i:i + 3]))
        if off > 1 or opacity[i // 3] == 255:
            fail(f"{what}: pixel {i // 3 % width},{i // 3 // width} is {tuple(mine[i:i + 3])}, "
                 f"grim's {tuple(theirs[i:i + 3])}")


def wait_ended(proc, what):
    try:
        status = proc.wait(timeout=PATIENCE)
    except subprocess.TimeoutExpired:
        proc.kill()
        fail(f"{what}: the capture did not end")
    if status != 0:
        fail(f"{what}: status {status}: {proc.stderr.read().decode(errors='replace')[-800:]}")


def reach_overlay(s, lines, x, y):
    """Moves the pointer to (x, y) until the overlay says it has it (a window
    that has just appeared may miss the first events)."""
    for _ in range(200):
        s.pointer(x, y)
        try:
            lines.wait_for("quillon: overlay has the pointer", timeout=0.5)
            return
        except TimeoutError:
            continue
    fail("the overlay never got the pointer")


# Where the pointer waits while the screen is frozen: the compositor draws it
# into every picture, so it stays away from the rectangles.
PARKED = (5, 1075)


def region(s, what, first, second, finish, env=None):
    """Chooses the rectangle between two logical points; returns the saved
    file and grim's picture of that rectangle the moment before."""
    s.pointer(*PARKED)
    reference = grim(s, "region", "-g", geometry(first, second))
    out = s.path("region.png")
    proc = run_capture(s, "region", out, env)
    lines = Lines(proc.stderr)
    lines.wait_for("quillon: overlay painted", timeout=PATIENCE)
    reach_overlay(s, lines, *first)
    if finish == "drag":
        s.drag(first, second)
    else:
        s.click()
        # Through the pointer device, as a mouse moves: the compositor's own
        # cursor command brings a window it enters no motion until the next
        # button.
        s.glide(first, second)
        if (first[0] < 1920) != (second[0] < 1920):
            # A window takes no click before it has taken in the pointer.
            lines.wait_for("the pointer entered an overlay window", timeout=PATIENCE)
        if finish == "Return":
            s.keys("-k", "Return")
        else:
            s.device_click()
    wait_ended(proc, what)
    return out, reference


def geometry(first, second):
    left, top = min(first[0], second[0]), min(first[1], second[1])
    right, bottom = max(first[0], second[0]), max(first[1], second[1])
    return f"{left},{top} {right - left}x{bottom - top}"


with WaylandSession(outputs=[(1920, 1080, 1), (1920, 1080, 2)]) as s:
    if not s.pointer_device:
        fail("no pointer device program (WAYLAND_POINTER_DEVICE)")
    start_pattern_window(s, FIXTURE, "a", output="HEADLESS-1")
    start_pattern_window(s, FIXTURE, "b", output="HEADLESS-2")
    s.pointer(*PARKED)

    out = s.path("full.png")
    proc = run_capture(s, "full", out)
    wait_ended(proc, "capture full")
    expect_equal(s, "capture full", out, grim(s, "full"))

    out = s.path("monitor.png")
    s.pointer(2400, 300)
    proc = run_capture(s, "monitor", out)
    wait_ended(proc, "capture monitor on output 2")
    expect_equal(s, "capture monitor on output 2", out, grim(s, "monitor", "-o", "HEADLESS-2"))

    # Logical points; output 2 begins at x 1920 and is 960 x 540.
    cases = [
        ("on output 1", (101, 121), (402, 303)),
        ("on output 2", (2001, 61), (2391, 317)),
        ("across, from output 1", (1701, 101), (2103, 333)),
        ("across, from output 2", (2103, 333), (1701, 101)),
    ]
    for what, first, second in cases:
        for finish in ("Return", "click", "drag"):
            name = f"a region {what}, finished by {finish}"
            expect_equal(s, name, *region(s, name, first, second, finish))

    # The portal's picture: every output at the largest scale.
    portal = {"QUILLON_CAPTURE": "portal"}
    out = s.path("portal-full.png")
    proc = run_capture(s, "full", out, portal)
    wait_ended(proc, "capture full through the portal")
    reference_png = s.path("full.png")
    s.run(["grim", reference_png], timeout=PATIENCE)
    expect_equal_but_for_the_portals_rounding(s, "capture full through the portal", out,
                                              grim(s, "full"), reference_png)
    what = "a region on output 2 through the portal"
    expect_equal(s, what, *region(s, what, (2001, 61), (2391, 317), "Return", portal))
print("ok")
