# SPDX-License-Identifier: MIT
"""Where the desktop's portal offers GlobalShortcuts, the window binds the
four captures there with their combinations as preferred triggers, and an
activated shortcut captures like the program's own hot key (here the whole
screen, saved automatically). The portal is a stand-in: Debian 12's has no
GlobalShortcuts."""
import os
import subprocess

from capture_support import QUILLON, fail, pixel_difference
from wayland_session import Lines, WaylandSession, start_fake_portal, write_session_profile

with WaylandSession(portal=False) as s:
    desktop = s.path("desktop.png")
    s.grim(desktop)
    portal, answers = start_fake_portal(s, "file:" + desktop, "--shortcuts", stdin=subprocess.PIPE)
    shots = s.folder("shots")
    write_session_profile(s, "[Settings]\nWait=0\n[Auto]\nRestore=0\n[Send]\nDisk=1\nClipboard=0\n"
                          "[Disk]\nFilename=" + os.path.join(shots, "s1.png") + "\n")
    window = s.start([s.reachable(QUILLON)], env={"QUILLON_DEBUG": "1"}, stderr=subprocess.PIPE)
    Lines(window.stderr).wait_for("quillon: ready")
    bound = answers.wait_for("bound")
    expected = "bound region=CTRL+ALT+r window=CTRL+ALT+w full=CTRL+ALT+s last=CTRL+ALT+l"
    if bound != expected:
        fail(f"the shortcuts asked for: {bound!r}, expected {expected!r}")
    portal.stdin.write(b"activate full\n")
    portal.stdin.flush()
    saved = os.path.join(shots, "s1.png")
    s.wait_for(lambda: os.path.exists(saved) and os.path.getsize(saved) > 0, "the saved capture")
    s.wait_for(lambda: pixel_difference(s, saved, desktop) == 0, "the capture to equal the desktop",
               timeout=5)
print("ok")
