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


def click_tray(session, button, repeat=1):
    icon = tray_icon(session)
    assert icon, "no tray icon"
    _, w, h, x, y = icon
    args = ["mousemove", x + w // 2, y + h // 2, "click"]
    if repeat > 1:
        args += ["--repeat", repeat, "--delay", 80]
    session.xdotool(*args, button)


def wait_until(predicate, what, timeout=10.0):
    XSession.wait_for(predicate, what, timeout=timeout)
