# SPDX-License-Identifier: MIT
"""The program's window on a Wayland desktop: a whole-screen capture from the
toolbar, with "Wait" 0, gets the window out of the way first (sway ignores a
request to minimise, so it is hidden) and saves exactly what grim then sees."""
import os
import subprocess

from capture_support import FIXTURE, QUILLON, fail, pixel_difference
from wayland_session import Lines, WaylandSession, start_pattern_window, write_session_profile

with WaylandSession(outputs=[(1280, 800)]) as s:
    if not s.pointer_device:
        fail("no pointer device program (WAYLAND_POINTER_DEVICE)")
    start_pattern_window(s, FIXTURE, "a")
    shots = s.folder("shots")
    write_session_profile(s, "[Settings]\nWait=0\n[Auto]\nRestore=0\n[Send]\nDisk=1\nClipboard=0\n"
                          "[Disk]\nFilename=" + os.path.join(shots, "w1.png") + "\n")
    window = s.start([s.reachable(QUILLON)], env={"QUILLON_DEBUG": "1"}, stderr=subprocess.PIPE)
    Lines(window.stderr).wait_for("quillon: ready")
    s.wait_for(lambda: any(w[1] == "Quillon" for w in s.windows()), "the main window")
    s.click_in_window("Quillon", 366, 35)  # the toolbar's whole-screen button (32775)
    saved = os.path.join(shots, "w1.png")
    s.wait_for(lambda: os.path.exists(saved) and os.path.getsize(saved) > 0, "the saved capture")
    if any(w[1] == "Quillon" for w in s.windows()):
        fail("the window came back although Restore is off")
    reference = s.path("desktop.png")
    s.grim(reference)
    difference = pixel_difference(s, saved, s.opaque(reference))
    if difference != 0:
        fail(f"{difference} pixels differ from grim's picture of the desktop without the window")
print("ok")
