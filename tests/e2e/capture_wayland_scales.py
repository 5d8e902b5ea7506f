# SPDX-License-Identifier: MIT
"""A laptop's panel beside a plain monitor, on headless sway: outputs of
1920 x 1080 device pixels (one of 1366 x 768) at scales 1 and 2, 1 and 1.5,
1 and 1.25, and 1, 1.5 and 2, each showing a pattern. On wlroots the program
reads every output in its own pixels (the screen copy protocol grim uses), so:
- `capture full` equals grim's picture of the desktop (every output drawn at
  the largest scale; grim's PPM form, which is that picture over black);
- `capture monitor` with the pointer on output 2 equals `grim -o HEADLESS-2`;
- a region on one output, or across outputs, equals grim's picture of that
  rectangle (`grim -g`: at the largest scale of the outputs it touches) where
  its corners fall on whole pixels at that scale. Elsewhere grim resamples
  the outputs half a pixel over, and the program keeps the pixels the
  corners fall on: the region is that part of grim's picture of the desktop.
  Across outputs that miss the largest scale the region is still at the
  largest (`grim -s`).
On the first layout regions are also finished with a second click and by
dragging, in both directions across the seam, and through the portal
(QUILLON_CAPTURE=portal), whose picture draws every output at the largest
scale, the whole desktop and a region on output 2 are cut from the right place
too. A 1366 x 768 panel at 1.5 is 910 x 512 logical (sway rounds down), so no
picture of it at one scale shows its pixels as they are; the whole desktop
still equals grim's, and the panel alone is its own 1366 x 768 pixels."""
import subprocess

from capture_support import FIXTURE, QUILLON, crop, fail, pixel_difference, read_ppm, size_of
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


def region(s, what, first, second, finish, reference_kind="grim", env=None):
    """Chooses the rectangle between two logical points; returns the saved
    file and grim's picture of that rectangle the moment before (see
    region_reference)."""
    s.pointer(*PARKED)
    reference = region_reference(s, first, second, reference_kind)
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
        if any((first[0] < x) != (second[0] < x) for x in seams(s)):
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


def seams(s):
    return [x for _, x, _, _, _ in s.output_rects() if x > 0]


def largest_scale(s):
    return max(o[2] for o in s.outputs)


def region_reference(s, first, second, kind):
    """grim's picture of the rectangle: "grim" as `grim -g` draws it,
    "largest" at the desktop's largest scale, "desktop" cut from grim's picture
    of the desktop at the pixels the corners fall on (floor(corner x scale))."""
    if kind == "grim":
        return grim(s, "region", "-g", geometry(first, second))
    if kind == "largest":
        return grim(s, "region", "-s", str(largest_scale(s)), "-g", geometry(first, second))
    scale = largest_scale(s)
    corners = [int(min(a, b) * scale) for a, b in zip(first, second)]
    corners += [int(max(a, b) * scale) for a, b in zip(first, second)]
    target = s.path("region.ppm")
    crop(s, grim(s, "desktop"), corners, target)
    return target


def steady_output(s, name):
    """grim's picture of the output once it comes twice the same: the pointer
    just moved there is drawn into the output's pixels. (Taken after the
    capture, its cursor has come out drawn otherwise.)"""
    before = [None]
    path = s.path("monitor.ppm")

    def steady():
        s.run(["grim", "-t", "ppm", "-o", name, path], timeout=PATIENCE)
        with open(path, "rb") as f:
            now = f.read()
        same, before[0] = now == before[0], now
        return same

    s.wait_for(steady, f"a steady picture of {name}")
    return path


# Every layout: its outputs (device pixels and scale), whether output 2 is
# compared with grim's own picture of it, and its regions (what, two logical
# corners, the ways to finish, the reference). Output 2 begins at x 1920.
FINISHES = ("Return", "click", "drag")
LAYOUTS = [
    ("scales 1 and 2", [(1920, 1080, 1), (1920, 1080, 2)], True, [
        ("on output 1", (101, 121), (402, 303), FINISHES, "grim"),
        ("on output 2", (2001, 61), (2391, 317), FINISHES, "grim"),
        ("across, from output 1", (1701, 101), (2103, 333), FINISHES, "grim"),
        ("across, from output 2", (2103, 333), (1701, 101), FINISHES, "grim"),
    ]),
    ("scales 1 and 1.5", [(1920, 1080, 1), (1920, 1080, 1.5)], True, [
        ("on output 2, on whole pixels", (2000, 60), (2390, 316), ("Return",), "grim"),
        ("on output 2, between pixels", (2001, 61), (2391, 317), ("Return",), "desktop"),
        ("across, on whole pixels", (1700, 100), (2102, 332), ("Return",), "grim"),
        ("across, between pixels", (2103, 333), (1701, 101), ("Return",), "desktop"),
    ]),
    ("scales 1 and 1.25", [(1920, 1080, 1), (1920, 1080, 1.25)], True, [
        ("on output 2, on whole pixels", (2000, 60), (2392, 316), ("Return",), "grim"),
        ("across, between pixels", (1701, 101), (2103, 333), ("Return",), "desktop"),
    ]),
    ("scales 1, 1.5 and 2", [(1920, 1080, 1), (1920, 1080, 1.5), (1920, 1080, 2)], True, [
        ("across outputs 1 and 2", (1700, 100), (2102, 332), ("Return",), "largest"),
        ("across outputs 2 and 3", (3001, 101), (3403, 333), ("Return",), "grim"),
        ("across all three", (1001, 101), (3403, 333), ("Return",), "grim"),
    ]),
    ("a 1366 x 768 panel at 1.5", [(1920, 1080, 1), (1366, 768, 1.5)], False, []),
]

for layout, outputs, monitor_as_grim, regions in LAYOUTS:
    through_portal = layout == LAYOUTS[0][0]
    with WaylandSession(outputs=outputs, portal=through_portal) as s:
        if not s.pointer_device:
            fail("no pointer device program (WAYLAND_POINTER_DEVICE)")
        for i in range(len(outputs)):
            start_pattern_window(s, FIXTURE, "abc"[i], output=f"HEADLESS-{i + 1}")
        s.pointer(*PARKED)

        what = f"{layout}: capture full"
        out = s.path("full.png")
        proc = run_capture(s, "full", out)
        wait_ended(proc, what)
        expect_equal(s, what, out, grim(s, "full"))

        what = f"{layout}: capture monitor on output 2"
        out = s.path("monitor.png")
        _, x, y, w, h = s.output_rects()[1]
        s.pointer(x + w // 3, y + h // 3)
        reference = steady_output(s, "HEADLESS-2")
        proc = run_capture(s, "monitor", out)
        wait_ended(proc, what)
        if monitor_as_grim:
            expect_equal(s, what, out, reference)
        elif size_of(s, out) != outputs[1][:2]:
            fail(f"{what}: the capture is {size_of(s, out)}, not the output's own pixels")

        for what, first, second, finishes, reference in regions:
            for finish in finishes:
                name = f"{layout}: a region {what}, finished by {finish}"
                expect_equal(s, name, *region(s, name, first, second, finish, reference))

        if not through_portal:
            continue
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
        expect_equal(s, what, *region(s, what, (2001, 61), (2391, 317), "Return", env=portal))
print("ok")
