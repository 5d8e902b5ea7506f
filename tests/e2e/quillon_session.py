# SPDX-License-Identifier: MIT
"""Helpers for driving the program's window in an XSession."""
import os
import re
import subprocess
import time

from xsession import XSession

BIN = os.environ.get("QUILLON_BIN", "quillon")
OUT = os.environ.get("QUILLON_E2E_OUT", ".")

_WINDOW = re.compile(
    r'(0x[0-9a-f]+) "Quillon": \("quillon" "Quillon"\)\s+(\d+)x(\d+)\+\S+\s+\+(-?\d+)\+(-?\d+)')


class Program:
    """One start of the program with debug output, its ready line read."""

    def __init__(self, session, args=()):
        session.env["QUILLON_DEBUG"] = "1"
        self.session = session
        self.started = time.monotonic()
        self.proc = session.start([BIN, *args], stderr=subprocess.PIPE)
        self.ready = self.proc.stderr.readline().decode().strip()
        self.ready_after = time.monotonic() - self.started
        if not self.ready.startswith("quillon: ready"):
            raise AssertionError(f"no ready line: {self.ready!r}")

    def wait(self, timeout=15):
        return self.proc.wait(timeout=timeout)


def profile_path(session):
    return os.path.join(session.env["XDG_CONFIG_HOME"], "Quillon", "Quillon.conf")


def write_profile(session, text):
    os.makedirs(os.path.dirname(profile_path(session)), exist_ok=True)
    with open(profile_path(session), "w", encoding="utf-8") as f:
        f.write(text)


def read_profile(session):
    """The profile as {"Section/Value": text}."""
    values, section = {}, ""
    with open(profile_path(session), encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line.startswith("[") and line.endswith("]"):
                section = line[1:-1]
            elif "=" in line:
                key, value = line.split("=", 1)
                values[f"{section}/{key}"] = value
    return values


def windows(session):
    """(id, width, height, x, y) of the program's mapped top-level and tray windows."""
    tree = session.output(["xwininfo", "-root", "-tree"])
    found = []
    for m in _WINDOW.finditer(tree):
        wid, w, h, x, y = m.group(1), *map(int, m.groups()[1:])
        state = session.output(["xwininfo", "-id", wid])
        if "IsViewable" in state:
            found.append((wid, w, h, x, y))
    return found


def main_window(session):
    big = [w for w in windows(session) if w[1] > 100 and w[2] > 100]
    return big[0] if big else None


def tray_icon(session):
    small = [w for w in windows(session) if w[1] <= 64 and w[2] <= 64 and w[1] > 4]
    return small[0] if small else None


def click_tray(session, button, repeat=1, aside=0):
    """Clicks the tray icon in its middle, or `aside` pixels right of it."""
    icon = tray_icon(session)
    assert icon, "no tray icon"
    _, w, h, x, y = icon
    args = ["mousemove", x + w // 2 + aside, y + h // 2, "click"]
    if repeat > 1:
        args += ["--repeat", repeat, "--delay", 80]
    session.xdotool(*args, button)


def wait_until(predicate, what, timeout=20.0):
    """Polls until predicate() gives a true value, and returns that value. The
    deadline is generous: it only matters when the test fails."""
    values = []
    XSession.wait_for(lambda: values.append(predicate()) or values[-1], what, timeout=timeout)
    return values[-1]


def act_until(act, done, what, answer_within=5.0):
    """Does act() until done() gives a true value, and returns that value.
    openbox now and then does nothing on a key it has bound although the
    window has the focus and is its active window: no close request reaches
    the program, and the same key a few seconds later works. So an act not
    answered within a few seconds (plenty on a loaded machine) is done again."""

    def answered():
        act()
        try:
            return wait_until(done, what, timeout=answer_within)
        except TimeoutError:
            return None

    return wait_until(answered, what, timeout=6 * answer_within)


def has_focus(session, wid):
    """Whether the X keyboard focus is on the window (an id in any base)."""
    focus = session.output(["xdotool", "getwindowfocus"]).strip()
    return bool(focus) and int(focus, 0) == int(wid, 0)


def painted(session, wid):
    """Whether the window shows more than one colour. A window the window
    manager has just framed shows the frame's plain background until the
    toolkit paints it, and the toolkit paints it in one go."""
    colours = session.output(["import", "-window", str(wid), "-format", "%k", "info:"]).strip()
    return colours.isdigit() and int(colours) > 1


def wait_for_window(session, wid, what):
    """Waits until the window has the keyboard focus and is painted, so keys
    reach it and a screenshot shows it."""
    wait_until(lambda: has_focus(session, wid) and painted(session, wid),
               f"{what} focused and painted")


def window_geometry(session, wid):
    """(x, y, width, height) of a window on the screen."""
    shell = dict(line.split("=", 1) for line in session.output(
        ["xdotool", "getwindowgeometry", "--shell", str(wid)]).split())
    return int(shell["X"]), int(shell["Y"]), int(shell["WIDTH"]), int(shell["HEIGHT"])


def open_menu(session):
    """The program's open menu, or None: a viewable window of the program
    straight on the root (the window manager frames every other one)."""
    tree = session.output(["xwininfo", "-root", "-children"])
    for wid in re.findall(r'^\s+(0x[0-9a-f]+) .*\("quillon" "Quillon"\)', tree, re.M):
        if "IsViewable" in session.output(["xwininfo", "-id", wid]):
            return wid
    return None


def open_tray_menu(session):
    """Right-clicks the tray icon and waits for its menu. The click lands away
    from the pointer: a press where the last one was, soon after it, is the
    second click of a double click, which opens no menu."""
    _, w, _, x, _ = tray_icon(session)
    pointer = dict(line.split("=", 1) for line in session.output(
        ["xdotool", "getmouselocation", "--shell"]).split())
    click_tray(session, 3, aside=-6 if int(pointer["X"]) >= x + w // 2 else 6)
    wait_until(lambda: open_menu(session), "the tray menu")


def input_handled(session):
    """Opens the tray menu and closes it with Escape: once it has shown, the
    program has handled all the input sent before."""
    open_tray_menu(session)
    session.xdotool("key", "Escape")
    wait_until(lambda: open_menu(session) is None, "the tray menu to close")


def exit_through_tray(session, program):
    """The tray menu's last item ends the program."""
    open_tray_menu(session)
    session.xdotool("key", "Up", "Return")
    assert program.wait() == 0
