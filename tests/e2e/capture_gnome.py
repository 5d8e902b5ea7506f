# SPDX-License-Identifier: MIT
"""On headless GNOME Shell the screen is read through GNOME's screenshot
portal, whose permission is GNOME's to keep: granted, `capture full` equals
GNOME's own grab; denied, the command ends at once with a message that says
how to allow it again; with no answer stored and nobody answering GNOME's
question, the user is told first that GNOME will ask, and the command ends
before long with a message that says to allow it. The grant itself is never
written by the program."""
import os

from capture_support import FIXTURE, QUILLON, fail
from desktop_session import GnomeSession


with GnomeSession() as s:
    s.set_screenshot_permission("yes")
    program = s.reachable(QUILLON)
    s.show_pattern(FIXTURE)
    seconds = []
    for n in range(3):
        took, wrong = s.full_capture_differences(program, f"granted{n}")
        if wrong:
            fail(f"granted: {wrong}")
        seconds.append(took)
    print("capture full through GNOME's portal: " + " ".join(f"{t:.2f}" for t in seconds) + " s")

    def expect_refused(name, seconds, words):
        """`capture full` fails within `seconds` with a message that says each of `words`;
        what it wrote to standard error and how long it took."""
        out, result, took = s.capture_full(program, name)
        err = result.stderr.decode()
        if result.returncode == 0 or took > seconds or os.path.exists(out):
            fail(f"{name}: status {result.returncode} after {took:.1f} s: {err}")
        for word in words:
            if word not in err:
                fail(f"{name}: the message does not say {word!r}: {err}")
        return err, took

    s.set_screenshot_permission("no")
    expect_refused("denied", 5,
                   ("不允许", 'flatpak permission-set screenshot screenshot "" yes', "交互式截图"))

    # Nothing stored, and nobody answers GNOME's question.
    s.permission_store("DeletePermission", "screenshot", "screenshot", "")
    err, took = expect_refused("unanswered", 40, ("GNOME 将询问一次", "没有得到回答", "允许"))
    if err.index("GNOME 将询问一次") > err.index("没有得到回答"):
        fail("unanswered: the user was told about GNOME's question only afterwards: " + err)
    print(f"unanswered: ended after {took:.1f} s")
    after = s.permission_store("Lookup", "screenshot", "screenshot")
    if "'yes'" in after.stdout.decode():
        fail("the program wrote the grant itself")
print("ok")
