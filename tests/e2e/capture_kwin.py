# SPDX-License-Identifier: MIT
"""On headless KWin the installed program (a desktop entry that names KWin's
screenshot interface) reads the screen through KWin itself: `capture full`
equals KDE's own grab without the pointer, with no pictures folder in the
home, ten times in a row. A copy that no desktop entry names falls back to
KDE's portal, which without a pictures folder gives a message that says so."""
import os
import shutil
import subprocess
import time

from capture_support import FIXTURE, QUILLON, fail, pixel_difference, size_of
from desktop_session import KWinSession


def capture(s, program, out):
    started = time.monotonic()
    result = s.run([program, "capture", "full", "--delay", "0", "-o", out], check=False,
                   capture_output=True, timeout=60)
    return result, time.monotonic() - started


def allow(s):
    s.allow_screenshots(s.reachable(QUILLON))


with KWinSession(before_start=allow) as s:
    program = s.reachable(QUILLON)
    window = s.start([s.reachable(FIXTURE), "a:0,0,100,100"], env={"QT_QPA_PLATFORM": "wayland"},
                     stdout=subprocess.PIPE)
    if not window.stdout.readline().decode().startswith("ready"):
        fail("the pattern window did not start")
    black = s.path("black.png")
    subprocess.run(["convert", "-size", f"{s.width}x{s.height}", "xc:black", black], check=True)
    reference = s.path("kde.png")

    def shown():
        s.spectacle(reference)
        return pixel_difference(s, reference, black) not in (0, None)

    s.wait_for(shown, "the pattern window on KDE's grab", timeout=60)
    s.spectacle(reference)
    seconds = []
    for n in range(10):
        out = s.path(f"full{n}.png")
        result, took = capture(s, program, out)
        if result.returncode != 0:
            fail(f"capture {n}: status {result.returncode}: {result.stderr.decode()}")
        seconds.append(took)
        if size_of(s, out) != (s.width, s.height):
            fail(f"capture {n} is {size_of(s, out)}, the desktop {s.width}x{s.height}")
        difference = pixel_difference(s, out, reference)
        if difference != 0:
            fail(f"capture {n}: {difference} pixels differ from KDE's own grab without the pointer")
    if os.path.exists(os.path.join(s.home, "Pictures")):
        fail("a pictures folder was made")
    print("capture full through KWin: " + " ".join(f"{t:.2f}" for t in seconds) + " s")

    # A copy that no desktop entry names: KWin refuses it, the portal is used,
    # and KDE's portal cancels without a pictures folder.
    other = s.path("elsewhere")
    os.makedirs(other)
    for name in [os.path.basename(program), *s.COMPANIONS]:
        source = os.path.join(os.path.dirname(program), name)
        if os.path.isdir(source):
            shutil.copytree(source, os.path.join(other, name))
        elif os.path.exists(source):
            shutil.copy2(source, other)
    out = s.path("portal.png")
    result, _ = capture(s, os.path.join(other, os.path.basename(program)), out)
    if result.returncode != 1 or "图片文件夹" not in result.stderr.decode() or os.path.exists(out):
        fail(f"through KDE's portal without a pictures folder: status {result.returncode}: "
             f"{result.stderr.decode()}")
print("ok")
