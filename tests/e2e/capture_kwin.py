# SPDX-License-Identifier: MIT
"""On headless KWin the installed program (a desktop entry that names KWin's
screenshot interface) reads the screen through KWin itself: `capture full`
equals KDE's own grab without the pointer, with no pictures folder in the
home, ten times in a row. A copy that no desktop entry names falls back to
KDE's portal, which without a pictures folder gives a message that says so."""
import os
import shutil

from capture_support import FIXTURE, QUILLON, fail
from desktop_session import KWinSession


def allow(s):
    s.allow_screenshots(s.reachable(QUILLON))


with KWinSession(before_start=allow) as s:
    program = s.reachable(QUILLON)
    s.show_pattern(FIXTURE)
    seconds = []
    for n in range(10):
        took, wrong = s.full_capture_differences(program, f"full{n}")
        if wrong:
            fail(f"capture {n} (KDE's own grab has no pointer): {wrong}")
        seconds.append(took)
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
    out, result, _ = s.capture_full(os.path.join(other, os.path.basename(program)), "portal")
    if result.returncode != 1 or "图片文件夹" not in result.stderr.decode() or os.path.exists(out):
        fail(f"through KDE's portal without a pictures folder: status {result.returncode}: "
             f"{result.stderr.decode()}")
print("ok")
