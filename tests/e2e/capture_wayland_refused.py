# SPDX-License-Identifier: MIT
"""A screenshot portal that is missing, cancels, refuses or names a file that
is not ours gives a clear message and no file: exit status 1 on the command
line, a message box in the window (whose automatic save writes nothing)."""
import os
import subprocess

from capture_support import QUILLON, fail, write_profile
from wayland_session import Lines, WaylandSession, start_fake_portal, write_session_profile

def expect_refused(s, what, message):
    out = s.path("x.png")
    result = s.run([s.reachable(QUILLON), "capture", "full", "--delay", "0", "-o", out],
                   check=False, capture_output=True, timeout=60)
    err = result.stderr.decode()
    if result.returncode != 1:
        fail(f"{what}: status {result.returncode}, expected 1: {err}")
    if message not in err:
        fail(f"{what}: the message does not say {message!r}: {err!r}")
    if os.path.exists(out):
        fail(f"{what}: a file was written")


with WaylandSession(portal=False) as s:
    # The portal itself, not the compositor's screen copy that sway also offers.
    s.env["QUILLON_CAPTURE"] = "portal"
    expect_refused(s, "no portal on the bus", "桌面没有提供截图门户")
    portal, _ = start_fake_portal(s, "cancel")
    expect_refused(s, "a cancelled request", "截图请求被取消了")
    portal.terminate()
    portal.wait()
    portal, _ = start_fake_portal(s, "refuse")
    expect_refused(s, "a refused request", "桌面的截图门户没有交出屏幕画面")
    portal.terminate()
    portal.wait()
    # Someone else's file at the path the portal names is never taken.
    planted = s.path("planted.png")
    subprocess.run(["convert", "-size", "8x8", "xc:red", planted], check=True)
    portal, _ = start_fake_portal(s, "file:" + planted)
    if os.geteuid() == 0:
        expect_refused(s, "another user's file", "belongs to another user")
        if not os.path.exists(planted):
            fail("another user's file was removed")
    portal.terminate()
    portal.wait()

    # The window: the message box, and no automatic save.
    start_fake_portal(s, "cancel")
    shots = s.folder("shots")
    write_session_profile(s, "[Settings]\nWait=0\n[Send]\nDisk=1\nClipboard=0\n[Disk]\nFilename="
                          + os.path.join(shots, "shot1.png") + "\n")
    window = s.start([s.reachable(QUILLON)], env={"QUILLON_DEBUG": "1"}, stderr=subprocess.PIPE)
    lines = Lines(window.stderr)
    lines.wait_for("quillon: ready")
    s.wait_for(lambda: any(w[1] == "Quillon" for w in s.windows()), "the main window")
    s.click_in_window("Quillon", 366, 35)  # the toolbar's whole-screen button (32775)
    line = lines.wait_for("quillon: message:")
    if "截图请求被取消了" not in line:
        fail("the window's message: " + line)
    s.keys("-k", "Return")
    s.wait_for(lambda: len([w for w in s.windows() if w[1] == "Quillon"]) == 1, "the box to close")
    if os.listdir(shots):
        fail(f"the window saved {os.listdir(shots)} after a refused capture")
print("ok")
