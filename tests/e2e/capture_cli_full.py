# SPDX-License-Identifier: MIT
"""`quillon capture full` writes exactly the screen, by the output's extension,
and without -o the automatic-save name, which then advances."""
import os
import subprocess

from capture_support import (QUILLON, fail, finish, pixel_difference, read_profile, size_of, start_fixture,
                             write_profile)
from xsession import XSession

with XSession(width=1280, height=800) as s:
    start_fixture(s, "a:40,30,300,200", "b:500,300,640,420:20,30,90,40")
    reference = os.path.join(s.tmp, "root.png")
    s.screenshot(reference)
    for name in ("x.png", "x.bmp", "x.gif"):
        out = os.path.join(s.tmp, name)
        result = s.run([QUILLON, "capture", "full", "--delay", "0", "-o", out], check=False,
                       capture_output=True)
        if result.returncode != 0:
            fail(f"capture full -o {name}: status {result.returncode}: {result.stderr.decode()}")
        if size_of(s, out) != (1280, 800):
            fail(f"{name} is {size_of(s, out)}")
        if name != "x.gif" and pixel_difference(s, out, reference) != 0:
            fail(f"{name} differs from the screen")

    # Without -o: the automatic-save name from the profile, which advances.
    auto = os.path.join(s.tmp, "shot7.png")
    write_profile(s, "[Disk]\nFilename=" + auto + "\n")
    result = s.run([QUILLON, "capture", "full", "--delay", "0"], check=False, capture_output=True)
    if result.returncode != 0 or result.stdout.decode().strip() != auto:
        fail(f"automatic save: {result.returncode} {result.stdout!r} {result.stderr!r}")
    if pixel_difference(s, auto, reference) != 0:
        fail("the automatic-save file differs from the screen")
    if "shot8.png" not in read_profile(s):
        fail("the automatic-save name did not advance: " + read_profile(s))

    # A delay that is no number is bad usage, said in one short line.
    bad = s.run([QUILLON, "capture", "full", "--delay", "1s"], check=False, capture_output=True)
    if bad.returncode != 2 or b"--delay: 1s" not in bad.stderr or len(bad.stderr) > 200:
        fail(f"--delay 1s: status {bad.returncode}, {bad.stderr!r}")
    # A name the program cannot write is refused before anything is captured.
    bad = s.run([QUILLON, "capture", "full", "--delay", "0", "-o", os.path.join(s.tmp, "x.tif")],
                check=False, capture_output=True)
    if bad.returncode == 0 or os.path.exists(os.path.join(s.tmp, "x.tif")):
        fail("an unknown extension was accepted")
    # --clipboard: the picture is on the clipboard until another program takes it.
    out = os.path.join(s.tmp, "clip.bmp")
    proc = s.start([QUILLON, "capture", "full", "--delay", "0", "-o", out, "--clipboard"],
                   stdout=subprocess.PIPE)
    if proc.stdout.readline().decode().strip() != out:
        fail("--clipboard: no file written")
    pasted = os.path.join(s.tmp, "pasted.png")
    with open(pasted, "wb") as f:
        s.run(["xclip", "-selection", "clipboard", "-t", "image/png", "-o"], stdout=f)
    if pixel_difference(s, pasted, reference) != 0:
        fail("the clipboard's picture differs from the screen")
    s.run(["xclip", "-selection", "clipboard", "-i", "/dev/null"])
    if finish(proc) != 0:
        fail("--clipboard did not end when the clipboard was taken over")
print("ok")
