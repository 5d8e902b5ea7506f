# SPDX-License-Identifier: MIT
"""The capture history from the command line: `quillon capture full -o` keeps
the screen in `history list`, `history export 1` gives its pixels back; the
profile's bounds drop the oldest captures, and with the history off nothing is
kept; the folder is the user's alone."""
import os
import stat

from capture_support import fail, pixel_difference, start_fixture, write_profile
from history_support import history_list, portable_copy, run
from xsession import XSession


with XSession(width=640, height=480) as s:
    start_fixture(s, "a:40,30,300,200", "b:360,220,200,150")
    reference = os.path.join(s.tmp, "root.png")
    s.screenshot(reference)
    # A portable copy keeps its history beside itself.
    binary = portable_copy(s)
    history = os.path.join(os.path.dirname(binary), "history")

    def quillon(s, *args):
        return run(s, binary, *args)

    def listed(s):
        return history_list(s, binary)

    out = os.path.join(s.tmp, "x.png")
    quillon(s, "capture", "full", "--delay", "0", "-o", out)
    entries = listed(s)
    if len(entries) != 1 or entries[0][0] != "1" or entries[0][2] != "full" or entries[0][3] != "640x480":
        fail(f"history list after one capture: {entries}")
    exported = os.path.join(s.tmp, "y.png")
    quillon(s, "history", "export", "1", exported)
    if pixel_difference(s, exported, reference) != 0:
        fail("history export 1 differs from the screen")
    if pixel_difference(s, exported, out) != 0:
        fail("history export 1 differs from the captured file")
    shown = quillon(s, "history", "show", "1")
    picture = next(line.split(": ", 1)[1] for line in shown.splitlines() if line.startswith("file: "))
    for path, mode in ((os.path.dirname(picture), 0o700), (picture, 0o600)):
        if stat.S_IMODE(os.stat(path).st_mode) != mode:
            fail(f"{path} has mode {oct(os.stat(path).st_mode)}")
    bmp = os.path.join(s.tmp, "y.bmp")
    quillon(s, "history", "export", "1", bmp)
    if pixel_difference(s, bmp, reference) != 0:
        fail("history export 1 as BMP differs from the screen")
    if s.run([binary, "history", "export", "2", exported], check=False,
             capture_output=True).returncode != 1:
        fail("a capture that is not there was exported")

    # At most two: the third capture drops the first.
    write_profile(s, "[History]\nMaxCount=2\n")
    for _ in range(2):
        quillon(s, "capture", "full", "--delay", "0", "-o", out)
    entries = listed(s)
    if [e[0] for e in entries] != ["1", "2"]:
        fail(f"bounded to two: {entries}")
    if os.path.exists(picture):
        fail("the oldest capture was not dropped")

    # Off: nothing more is kept; clear removes what was.
    write_profile(s, "[History]\nKeep=0\n")
    quillon(s, "history", "clear")
    quillon(s, "capture", "full", "--delay", "0", "-o", out)
    if listed(s) or [n for n in os.listdir(history) if not n.startswith(".")]:
        fail(f"the history kept something while off: {os.listdir(history)}")
print("ok")
