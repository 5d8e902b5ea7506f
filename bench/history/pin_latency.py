#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""How fast a 3840 x 2160 picture is pinned on the screen, on a private Xvfb
of that size with openbox, measured to its pixels on the screen: a watcher
(screen_watch) asks the server for a few pixels of the root window until they
show the pinned picture. The root shows one picture (A), the pin the other
(B, its negative), so every watched pixel changes. Timed: the window's own
picture pinned (Ctrl+Shift+P; its picture is a whole-screen capture of B),
`quillon pin FILE` handed to the running window (the PNG is read first),
`quillon pin FILE` by itself (a cold start), and ImageMagick's `display FILE`,
the viewer a user would otherwise open (to its window mapped: openbox frames
it, so its pixels are not where the watcher looks). Also the program's own
"pin painted" figure (pin made to the end of its first paint). Prints medians
in ms.

Usage: pin_latency.py BUILD_DIR [runs]
"""
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "e2e"))
from capture_support import read_ppm  # noqa: E402
from history_support import portable_copy  # noqa: E402
from xsession import XSession  # noqa: E402

build = sys.argv[1] if len(sys.argv) > 1 else "build"
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
codec_run = os.path.join(build, "bench", "codecs", "codec_run")
watcher = os.path.join(build, "bench", "history", "screen_watch")
WIDTH, HEIGHT = 3840, 2160
# Watched points: corners, middle, and beyond where the program's window lies.
POINTS = [(7, 5), (WIDTH // 2, HEIGHT // 2), (WIDTH - 9, HEIGHT - 3), (WIDTH - 300, 200),
          (150, HEIGHT - 150)]  # the program's window is moved to 2400, 600


def ppm_pixels(path):
    """{(x, y): "RRGGBB"} of the watched points of a binary PPM."""
    w, _, pixels = read_ppm(path)
    return {(x, y): pixels[(y * w + x) * 3:(y * w + x) * 3 + 3].hex() for x, y in POINTS}


def watch(s, colours):
    """Starts a watcher for `colours`; returns it once it watches."""
    proc = subprocess.Popen([watcher] + [f"{x},{y},{c}" for (x, y), c in colours.items()],
                            env=s.env, stdout=subprocess.PIPE)
    if proc.stdout.readline().strip() != b"watching":
        raise RuntimeError("the watcher did not start")
    return proc


def shown(proc):
    """Waits for the watcher; the moment (ms of time.monotonic) the colours were seen."""
    line = proc.stdout.readline().split()
    if proc.wait() != 0 or not line or line[0] != b"shown":
        raise RuntimeError("the picture did not appear")
    return float(line[1])


def timed(s, colours, action):
    """From just before `action` to `colours` on the screen, in ms (as the watcher saw
    it, not when a slow action, such as xdotool, ended)."""
    proc = watch(s, colours)
    start = time.monotonic() * 1000
    action()
    return shown(proc) - start


with XSession(width=WIDTH, height=HEIGHT, window_manager=True) as s:
    binary = portable_copy(s, os.path.join(build, "bin", "quillon"))
    shot = os.path.join(s.tmp, "shot.ppm")
    s.run([codec_run, "picture", shot, "screenshot"])
    desktop, pinned = os.path.join(s.tmp, "a.ppm"), os.path.join(s.tmp, "b.ppm")
    s.run(["convert", shot, "-resize", f"{WIDTH}x{HEIGHT}!", desktop])
    s.run(["convert", desktop, "-negate", pinned])
    # Written by the program itself: ImageMagick's PNGs carry a gamma the reader applies.
    plain, picture = os.path.join(s.tmp, "b.bmp"), os.path.join(s.tmp, "b.png")
    s.run(["convert", pinned, "BMP3:" + plain])
    s.run([binary, "convert", plain, picture], capture_output=True)
    a, b = ppm_pixels(desktop), ppm_pixels(pinned)

    def show_root(path, colours):
        s.run(["display", "-window", "root", path], check=False)  # says 1 when it worked
        shown(watch(s, colours))

    show_root(desktop, a)
    env = dict(s.env, QUILLON_DEBUG="1")

    def close_pin():
        # A double click closes it (whether or not it has the focus), and the desktop shows again.
        proc = watch(s, a)
        s.xdotool("mousemove", 100, 100, "click", "--repeat", 2, "--delay", 50, 1)
        shown(proc)

    # By itself: start to the pin on the screen.
    alone = []
    for _ in range(runs):
        started = []
        alone.append(timed(s, b, lambda: started.append(
            subprocess.Popen([binary, "pin", picture], env=env, stderr=subprocess.DEVNULL))))
        close_pin()
        started[0].wait(timeout=30)

    # ImageMagick's viewer: start to its window on the screen.
    viewer = []
    for _ in range(runs):
        start = time.monotonic()
        proc = subprocess.Popen(["display", "-geometry", "+0+0", picture], env=s.env)
        s.wait_for(lambda: s.output(["xdotool", "search", "--onlyvisible", "--name",
                                     "^ImageMagick: b.png$"]).strip(), "display", 60, 0.001)
        viewer.append((time.monotonic() - start) * 1000)
        proc.terminate()
        proc.wait()

    # Handed to the running window.
    log = os.path.join(s.tmp, "program.log")
    program = subprocess.Popen([binary], env=env, stderr=open(log, "w"), stdout=subprocess.DEVNULL)
    s.wait_for(lambda: "quillon: ready" in open(log).read(), "the program", timeout=30)
    window = s.output(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Quillon$"]).split()[0]
    # Out of the watched points' way.
    s.xdotool("windowmove", "--sync", window, 2400, 600)
    handed = []
    for _ in range(runs):
        handed.append(timed(s, b, lambda: s.run([binary, "pin", picture], capture_output=True)))
        close_pin()

    # From the window: its picture, a whole-screen capture of B, pinned over A.
    show_root(pinned, b)
    s.run([binary, "capture", "full"], capture_output=True)
    s.wait_for(lambda: s.output([binary, "history", "list"]).strip(), "the capture", timeout=30)
    show_root(desktop, a)
    from_window = []
    for _ in range(runs):
        s.run(["xdotool", "windowactivate", "--sync", window])
        from_window.append(timed(s, b, lambda: s.xdotool("key", "ctrl+shift+p")))
        close_pin()
    program.terminate()
    program.wait()
    inside = [int(line.split()[3]) for line in open(log) if "pin painted" in line]

    for what, times in (("the window's picture pinned (Ctrl+Shift+P)", from_window),
                        ("quillon pin, handed to the running window", handed),
                        ("quillon pin, by itself", alone),
                        ("display (ImageMagick), to its window mapped", viewer)):
        print(f"3840x2160: {what}: to the screen: median {statistics.median(times):.1f} ms"
              f" (min {min(times):.1f})")
    print(f"inside the program, pin made to the end of its first paint: median "
          f"{statistics.median(inside)} ms (max {max(inside)})")
    print(f"ratio display / handed pin: {statistics.median(viewer) / statistics.median(handed):.2f}")
