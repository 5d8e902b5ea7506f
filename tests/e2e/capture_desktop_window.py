# SPDX-License-Identifier: MIT
"""The window on the desktops most people run, none with a tray here: the
hot-keys note names the `quillon capture …` commands and where this desktop
binds a key to one (GNOME's portal front end offers GlobalShortcuts with
nothing behind it that binds keys: the note still says how), and closing the
window ends the program. On Xwayland the X11 back end gives a message and
no file, whether asked for on purpose or found by the X server's outputs."""
import glob
import os
import subprocess
import time

from capture_support import QUILLON, fail
from desktop_session import GnomeSession, KWinSession
from wayland_session import Lines, WaylandSession

COMMANDS = ("quillon capture region", "quillon capture window", "quillon capture full",
            "quillon capture last")


def start_window(s):
    window = s.start([s.reachable(QUILLON)], env={"QUILLON_DEBUG": "1"}, stderr=subprocess.PIPE)
    lines = Lines(window.stderr)
    started = time.monotonic()
    note = lines.wait_for("quillon: hot keys:", timeout=90)
    lines.wait_for("quillon: ready", timeout=60)
    print(f"{s.env['XDG_CURRENT_DESKTOP']}: the window was ready after {time.monotonic() - started:.1f} s")
    return window, note


def check_note(desktop, note, place):
    for words in COMMANDS + (place,):
        if words not in note:
            fail(f"{desktop}: the hot-keys note does not say {words!r}: {note}")


def check_closed(desktop, s, window, close):
    close()
    try:
        window.wait(timeout=30)
    except subprocess.TimeoutExpired:
        fail(f"{desktop}: the program still runs after its window was closed")


with WaylandSession(portal=False) as s:
    window, note = start_window(s)
    check_note("sway", note, "bindsym")
    s.wait_for(lambda: any(w[1] == "Quillon" for w in s.windows()), "the main window")
    check_closed("sway", s, window, lambda: s.swaymsg('[title="^Quillon$"]', "kill"))

with KWinSession() as s:
    window, note = start_window(s)
    check_note("KDE", note, "系统设置 › 快捷键")
    script = s.path("close.js")
    with open(script, "w") as f:
        f.write('for (const c of workspace.clientList()) if (c.caption == "Quillon") c.closeWindow();\n')

    def close():
        """KWin's scripting closes the window as its close button would; the
        window may be mapped only after the program says it is ready, so the
        script runs again until the program has ended."""
        for attempt in range(30):
            for method, args in (("loadScript", (script, f"quillon-close-{attempt}")), ("start", ())):
                s.gdbus("--dest", "org.kde.KWin", "--object-path", "/Scripting", "--method",
                        "org.kde.kwin.Scripting." + method, *args)
            try:
                window.wait(timeout=1)
                return
            except subprocess.TimeoutExpired:
                pass

    check_closed("KDE", s, window, close)

with GnomeSession() as s:
    _, note = start_window(s)
    check_note("GNOME", note, "设置 › 键盘")


class XwaylandKWin(KWinSession):
    EXTRA = ("--xwayland",)


def x_socket_folder(s):
    """Where Xwayland puts its socket: a private /tmp has none yet."""
    folder = s.session_tmp(".X11-unix")
    if not os.path.isdir(folder):
        os.makedirs(folder)
        os.chmod(folder, 0o1777)
    s.x_sockets_before = set(glob.glob(os.path.join(folder, "X*")))


def new_x_socket(s):
    return sorted(set(glob.glob(s.session_tmp(".X11-unix/X*"))) - s.x_sockets_before)


with XwaylandKWin(portal=False, before_start=x_socket_folder) as s:
    s.wait_for(lambda: new_x_socket(s), "Xwayland")
    display = ":" + os.path.basename(new_x_socket(s)[0])[1:]
    for what, env in (("QUILLON_CAPTURE=x11", {"QUILLON_CAPTURE": "x11", "DISPLAY": display}),
                      ("only DISPLAY", {"DISPLAY": display, "WAYLAND_DISPLAY": "",
                                        "XDG_SESSION_TYPE": ""})):
        out = s.path("xwayland.png")
        result = s.run([s.reachable(QUILLON), "capture", "full", "--delay", "0", "-o", out],
                       env=env, check=False, capture_output=True)
        err = result.stderr.decode()
        if result.returncode != 1 or "Wayland 桌面" not in err or os.path.exists(out):
            fail(f"Xwayland, {what}: status {result.returncode}, file {os.path.exists(out)}: {err}")
print("ok")
