# SPDX-License-Identifier: MIT
"""`quillon capture full` (and `monitor`) while the program's window runs
hands the capture to it over the single-instance channel, on X11 (Xvfb) and
on Wayland (sway and the portal): the running program captures with its
settings (here a 50 % resize) and saves automatically; the command prints no
file of its own. With -o the command still captures by itself. A standalone
capture and a forwarded one in the same second leave two files."""
import os
import subprocess

from capture_support import QUILLON, fail, size_of
from wayland_session import Lines, WaylandSession, write_session_profile
from xsession import XSession

PROFILE = ("[Settings]\nWait=0\nResize=1\n[Resize]\nType=0\nPercent=50\n[Auto]\nRestore=0\n"
           "[Send]\nDisk=1\nClipboard=0\n[Disk]\nFilename={shots}/f1.png\n")


def check(s, program, shots, desktop, write):
    write(PROFILE.format(shots=shots))
    s.env["QUILLON_DEBUG"] = "1"
    window = s.start([program], stderr=subprocess.PIPE)
    Lines(window.stderr).wait_for("quillon: ready")
    for kind, name in (("full", "f1.png"), ("monitor", "f2.png")):
        result = s.run([program, "capture", kind], check=False, capture_output=True)
        if result.returncode != 0 or result.stdout.strip():
            fail(f"{desktop} {kind}: status {result.returncode}, printed {result.stdout!r}: "
                 f"{result.stderr!r}")
        if b"handed to the running program" not in result.stderr:
            fail(f"{desktop} {kind}: the command did not hand the capture over: {result.stderr!r}")
        saved = os.path.join(shots, name)
        s.wait_for(lambda: os.path.exists(saved) and os.path.getsize(saved) > 0,
                   f"{desktop} {kind}: the running program's automatic save")
        if size_of(s, saved) != (s.width // 2, s.height // 2):
            fail(f"{desktop} {kind}: the saved capture is {size_of(s, saved)}: "
                 "the pipeline did not run")
    # An output of its own: this process captures, the window saves nothing more.
    own = os.path.join(shots, "own.png")
    result = s.run([program, "capture", "full", "-o", own], check=False, capture_output=True)
    if result.returncode != 0 or result.stdout.decode().strip() != own:
        fail(f"{desktop}: capture full -o: {result.returncode} {result.stderr!r}")
    if sorted(os.listdir(shots)) != ["f1.png", "f2.png", "own.png"]:
        fail(f"{desktop}: files after capture -o: {sorted(os.listdir(shots))}")
    # A capture by a process of its own, then at once one handed to the window:
    # each keeps its own counter, and neither takes the other's file.
    alone = s.run([program, "capture", "full", "--delay", "0"], check=False, capture_output=True)
    first = alone.stdout.decode().strip()
    if alone.returncode != 0 or first != os.path.join(shots, "f3.png"):
        fail(f"{desktop}: capture full --delay 0: {alone.returncode} {first!r} {alone.stderr!r}")
    kept = os.stat(first)
    s.run([program, "capture", "full"], check=True, capture_output=True)
    second = os.path.join(shots, "f4.png")
    s.wait_for(lambda: os.path.exists(second) and os.path.getsize(second) > 0,
               f"{desktop}: the window's capture after the standalone one")
    now = os.stat(first)
    if (now.st_ino, now.st_mtime_ns) != (kept.st_ino, kept.st_mtime_ns):
        fail(f"{desktop}: the window's capture wrote over {first}")
    if sorted(os.listdir(shots)) != ["f1.png", "f2.png", "f3.png", "f4.png", "own.png"]:
        fail(f"{desktop}: files after two captures at once: {sorted(os.listdir(shots))}")


with XSession(width=640, height=480) as s:
    shots = os.path.join(s.tmp, "shots")
    os.makedirs(shots)

    def write_x(text):
        folder = os.path.join(s.env["XDG_CONFIG_HOME"], "Quillon")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "Quillon.conf"), "w", encoding="utf-8") as f:
            f.write(text)

    check(s, QUILLON, shots, "X11", write_x)

with WaylandSession(outputs=[(640, 480)]) as s:
    check(s, s.reachable(QUILLON), s.folder("shots"), "Wayland",
          lambda text: write_session_profile(s, text))
print("ok")
