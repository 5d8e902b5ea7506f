# SPDX-License-Identifier: MIT
"""The window on headless GNOME Shell, its message boxes and GNOME's own
screenshot dialog answered through the accessibility bus as a user would:
- no answer stored: the window first says that GNOME is about to ask; when
  nobody answers GNOME's question and the portal drops the request, it says
  so and offers to ask again; taken up, it tells and asks again;
- denied meanwhile: when that request is dropped too, the stored answer is
  read again, and the window names how to allow it and offers GNOME's
  interactive screenshot (declined); a capture while denied offers it
  again, and taken up, GNOME's dialog takes the whole screen, shares it,
  and the picture becomes the window's capture (its history);
- the program never writes the grant itself;
- GNOME has no tray here: closing the main window ends the program."""
import subprocess

from capture_support import QUILLON, fail
from desktop_session import ACCESSIBILITY_BUS, PYTHON, Dialogs, GnomeSession
from wayland_session import Lines

# Qt's own button texts, in the program's language or, without Qt's
# translations, in English.
YES, NO, OK = ["是(Y)", "Yes"], ["否(N)", "No"], ["确定(O)", "OK"]
PORTAL_APP = "xdg-desktop-portal-gnome"


class ScriptableGnome(GnomeSession):
    EXTRA = ("--unsafe-mode",)  # the test closes a window through GNOME Shell's scripting

    def required_programs(self):
        return super().required_programs() + [ACCESSIBILITY_BUS, PYTHON]


def hand_capture(s, program):
    """`quillon capture full`, handed to the running window as the desktop's key would."""
    result = s.run([program, "capture", "full"], check=False, capture_output=True)
    if result.returncode != 0 or b"handed to the running program" not in result.stderr:
        fail(f"the capture was not handed to the window: {result.stderr.decode()}")


with ScriptableGnome() as s:
    s.start([ACCESSIBILITY_BUS, "--launch-immediately"])
    s.wait_for(lambda: s.has_bus_name("org.a11y.Bus"), "the accessibility bus")
    program = s.reachable(QUILLON)
    window = s.start([program], env={"QUILLON_DEBUG": "1", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"},
                     stderr=subprocess.PIPE)
    window_lines = Lines(window.stderr)
    window_lines.wait_for("quillon: ready", timeout=90)
    dialogs = Dialogs(s)

    # Nothing stored: told first; GNOME's question goes unanswered, the portal
    # drops the request, and the window offers to ask again.
    s.permission_store("DeletePermission", "screenshot", "screenshot", "")
    hand_capture(s, program)
    dialogs.press(OK, ("GNOME 将询问一次", "允许"), "unset")
    dialogs.press(YES, ("没有得到回答", "允许", "再问一次"), "unanswered")
    dialogs.press(OK, ("GNOME 将询问一次",), "asked again")
    # Denied meanwhile (as from another program's question): when the portal
    # drops this request too, the stored answer is read again.
    s.set_screenshot_permission("no")
    dialogs.press(NO, ("不允许", 'flatpak permission-set screenshot screenshot "" yes',
                       "交互式截图"), "denied")
    # Denied from the start, GNOME's interactive screenshot taken up.
    hand_capture(s, program)
    dialogs.press(YES, ("不允许", "交互式截图"), "denied, taken up")
    window_lines.wait_for("quillon: portal: interactive screenshot", timeout=60)
    # GNOME's own dialog: the whole screen, then shared with the program,
    # which keeps the picture as its first capture.
    dialogs.press(["Take Screenshot"], ("Grab the whole screen",), "GNOME's screenshot dialog",
                  app=PORTAL_APP)
    dialogs.press(["Share"], ("Share this screenshot",), "GNOME's sharing question",
                  app=PORTAL_APP)
    s.wait_for(lambda: s.output([program, "history", "list"]).strip(), "the capture in the history",
               timeout=60)
    if "'yes'" in s.permission_store("Lookup", "screenshot", "screenshot").stdout.decode():
        fail("the program wrote the grant itself")

    # No tray: closing the window (as its close button does) ends the program.
    s.shell_eval("global.get_window_actors().map(a => a.meta_window)"
                 ".filter(w => w.get_title() == 'Quillon')"
                 ".forEach(w => w.delete(global.get_current_time()))")
    try:
        window.wait(timeout=30)
    except subprocess.TimeoutExpired:
        fail("the program still runs after its window was closed")

print("ok")
