# SPDX-License-Identifier: MIT
"""On headless GNOME Shell the screen is read through GNOME's screenshot
portal, whose permission is GNOME's to keep: granted, `capture full` equals
GNOME's own grab; denied, the command ends at once with a message that says
how to allow it again; with no answer stored and nobody answering GNOME's
question, the user is told first that GNOME will ask, and the command ends
before long with a message that says to allow it. The grant itself is never
written by the program."""
import subprocess
import time

from capture_support import FIXTURE, QUILLON, fail, pixel_difference, size_of
from desktop_session import GnomeSession


def capture(s, name, timeout=60):
    out = s.path(name + ".png")
    started = time.monotonic()
    result = s.run([s.reachable(QUILLON), "capture", "full", "--delay", "0", "-o", out],
                   check=False, capture_output=True, timeout=timeout)
    return out, result, time.monotonic() - started


with GnomeSession() as s:
    window = s.start([s.reachable(FIXTURE), "a:0,0,100,100"], env={"QT_QPA_PLATFORM": "wayland"},
                     stdout=subprocess.PIPE)
    if not window.stdout.readline().decode().startswith("ready"):
        fail("the pattern window did not start")

    s.set_screenshot_permission("yes")
    reference = s.path("gnome.png")
    black = s.path("black.png")
    subprocess.run(["convert", "-size", f"{s.width}x{s.height}", "xc:black", black], check=True)

    def shown():
        s.gnome_screenshot(reference)
        return pixel_difference(s, reference, black) not in (0, None)

    s.wait_for(shown, "the pattern window on GNOME's grab", timeout=60)
    seconds = []
    for n in range(3):
        out, result, took = capture(s, f"granted{n}")
        if result.returncode != 0:
            fail(f"granted: status {result.returncode}: {result.stderr.decode()}")
        seconds.append(took)
        s.gnome_screenshot(reference)
        if size_of(s, out) != (s.width, s.height):
            fail(f"granted: the capture is {size_of(s, out)}, the desktop {s.width}x{s.height}")
        difference = pixel_difference(s, out, reference)
        if difference != 0:
            fail(f"granted: {difference} pixels differ from GNOME's own grab")
    print("capture full through GNOME's portal: " + " ".join(f"{t:.2f}" for t in seconds) + " s")

    s.set_screenshot_permission("no")
    out, result, took = capture(s, "denied")
    err = result.stderr.decode()
    if result.returncode == 0 or took > 5:
        fail(f"denied: status {result.returncode} after {took:.1f} s: {err}")
    for words in ("不允许", 'flatpak permission-set screenshot screenshot "" yes', "交互式截图"):
        if words not in err:
            fail(f"denied: the message does not say {words!r}: {err}")

    # Nothing stored, and nobody answers GNOME's question.
    s.gdbus("--dest", "org.freedesktop.impl.portal.PermissionStore", "--object-path",
            "/org/freedesktop/impl/portal/PermissionStore", "--method",
            "org.freedesktop.impl.portal.PermissionStore.DeletePermission",
            "screenshot", "screenshot", "")
    out, result, took = capture(s, "unanswered", timeout=60)
    err = result.stderr.decode()
    if result.returncode == 0 or took > 40:
        fail(f"unanswered: status {result.returncode} after {took:.1f} s: {err}")
    for words in ("GNOME 将询问一次", "没有得到回答", "允许"):
        if words not in err:
            fail(f"unanswered: the message does not say {words!r}: {err}")
    if err.index("GNOME 将询问一次") > err.index("没有得到回答"):
        fail("unanswered: the user was told about GNOME's question only afterwards: " + err)
    print(f"unanswered: ended after {took:.1f} s")
    after = s.gdbus("--dest", "org.freedesktop.impl.portal.PermissionStore", "--object-path",
                    "/org/freedesktop/impl/portal/PermissionStore", "--method",
                    "org.freedesktop.impl.portal.PermissionStore.Lookup", "screenshot", "screenshot")
    if "'yes'" in after.stdout.decode():
        fail("the program wrote the grant itself")
print("ok")
