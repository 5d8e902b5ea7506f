# SPDX-License-Identifier: MIT
"""Headless KWin and headless GNOME Shell for one end-to-end test, each with
the portal it ships, as the unprivileged test user (see wayland_session.py:
the same bus, folders, user and clean-up, another compositor).

KWin: /usr/bin/kwin_wayland carries a file capability that a container's
bounding set may lack, so the session runs a copy of it without one.
GNOME Shell takes the logind path when /run/systemd/seats exists and aborts
without a system bus: the session gives it a private one.
"""
import glob
import json
import os
import shutil
import subprocess
import time

from capture_support import fail, pixel_difference, size_of
from wayland_session import _BUS_CONFIG, PERMISSION_STORE, PORTAL, Lines, WaylandSession

KWIN = "/usr/bin/kwin_wayland"
PORTAL_KDE = (glob.glob("/usr/lib/*/libexec/xdg-desktop-portal-kde") or
              ["/usr/libexec/xdg-desktop-portal-kde"])[0]
PORTAL_GNOME = "/usr/libexec/xdg-desktop-portal-gnome"
ACCESSIBILITY_BUS = "/usr/libexec/at-spi-bus-launcher"
PYTHON = "/usr/bin/python3"  # Debian's own, with its AT-SPI bindings
DRIVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "atspi_dialogs.py")

# The session bus's configuration, as a system bus.
_SYSTEM_BUS_CONFIG = _BUS_CONFIG.replace("<type>session</type>", "<type>system</type>")


class DesktopSession(WaylandSession):
    """The shared start: a bus, the compositor, then its portals."""

    DESKTOP = ""
    PROGRAMS = ()

    def __init__(self, width=1280, height=800, before_start=None, portal=True):
        """before_start(session) runs once the folders exist, before the compositor."""
        super().__init__(outputs=((width, height),), portal=portal)
        self.before_start = before_start

    def required_programs(self):
        return ["dbus-run-session", "dbus-daemon", "setpriv", "gdbus", PORTAL, PERMISSION_STORE,
                *self.PROGRAMS]

    def _start_sway(self):  # the compositor in place of sway
        self.env["XDG_CURRENT_DESKTOP"] = self.DESKTOP
        self.env.pop("WLR_BACKENDS", None)
        if self.before_start:
            self.before_start(self)
        self.env["WAYLAND_DISPLAY"] = "wayland-quillon"
        self._start_compositor()
        socket = os.path.join(self.env["XDG_RUNTIME_DIR"], self.env["WAYLAND_DISPLAY"])
        self.wait_for(lambda: os.path.exists(socket) or self.compositor.poll() is not None,
                      "the compositor's socket", timeout=60)
        if self.compositor.poll() is not None:
            raise RuntimeError("the compositor ended: " + self.log("compositor.log")[-3000:])

    def _start_portal(self):
        self.run(["dbus-update-activation-environment", *[
            f"{k}={self.env[k]}" for k in ("WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP",
                                           "XDG_RUNTIME_DIR", "XDG_SESSION_TYPE")]], check=False)
        self.start([PERMISSION_STORE], stderr=open(os.path.join(self.tmp, "permission-store.log"), "w"))
        self.wait_for(lambda: self.has_bus_name("org.freedesktop.impl.portal.PermissionStore"),
                      "the permission store")
        self._start_desktop_portal()
        self.start([PORTAL, "--verbose"], stderr=open(os.path.join(self.tmp, "portal.log"), "w"))
        self.wait_for(lambda: self.has_bus_name("org.freedesktop.portal.Desktop"), "the portal")

    def own_grab(self, path):
        """The desktop's own picture of the whole desktop in a PNG file."""
        raise NotImplementedError

    def show_pattern(self, fixture):
        """A window of the capture fixture (a known picture), once the desktop's own grab shows it."""
        window = self.start([self.reachable(fixture), "a:0,0,100,100"],
                            env={"QT_QPA_PLATFORM": "wayland"}, stdout=subprocess.PIPE)
        if not window.stdout.readline().decode().startswith("ready"):
            raise RuntimeError("the pattern window did not start")
        black, shot = self.path("black.png"), self.path("shown.png")
        subprocess.run(["convert", "-size", f"{self.width}x{self.height}", "xc:black", black],
                       check=True)

        def shown():
            self.own_grab(shot)
            return pixel_difference(self, shot, black) not in (0, None)

        self.wait_for(shown, "the pattern window on the desktop's own grab", timeout=60)
        return window

    def capture_full(self, program, name):
        """`capture full` into NAME.png: (its file, the finished process, seconds taken)."""
        out = self.path(name + ".png")
        started = time.monotonic()
        result = self.run([program, "capture", "full", "--delay", "0", "-o", out], check=False,
                          capture_output=True, timeout=60)
        return out, result, time.monotonic() - started

    def full_capture_differences(self, program, name):
        """Seconds `capture full` took, or why it does not equal the desktop's own grab.

        The desktop's grabs just before and just after are both fair (GNOME's
        top bar shows a clock): the capture must equal one of them."""
        before = self.path(name + "-before.png")
        self.own_grab(before)
        out, result, took = self.capture_full(program, name)
        if result.returncode != 0:
            return None, f"status {result.returncode}: {result.stderr.decode()}"
        after = self.path(name + "-after.png")
        self.own_grab(after)
        if size_of(self, out) != (self.width, self.height):
            return None, f"the capture is {size_of(self, out)}, the desktop {self.width}x{self.height}"
        differences = [pixel_difference(self, out, reference) for reference in (before, after)]
        if 0 not in differences:
            return None, f"{min(d for d in differences if d is not None)} pixels differ from the desktop's own grab"
        return took, None

    def gdbus(self, *args, timeout=30):
        return self.run(["gdbus", "call", "--session", *[str(a) for a in args]], check=False,
                        timeout=timeout, capture_output=True)

    def write_file(self, path, text):
        """A file of the session's user (its folders made as needed)."""
        self.run(["mkdir", "-p", os.path.dirname(path)])
        self.run(["sh", "-c", 'cat > "$0"', path], input=text.encode())


class KWinSession(DesktopSession):
    DESKTOP = "KDE"
    PROGRAMS = (KWIN, PORTAL_KDE, "spectacle")
    EXTRA = ()  # more of KWin's options

    def _start_compositor(self):
        # A copy without the file capability (copying drops extended attributes).
        kwin = self.path("kwin_wayland")
        shutil.copy(KWIN, kwin)
        os.chmod(kwin, 0o755)
        self.env["KDE_FULL_SESSION"] = "true"
        self.env["KDE_SESSION_VERSION"] = "5"
        self.compositor = self.start(
            [kwin, "--virtual", "--width", self.outputs[0][0], "--height", self.outputs[0][1],
             "--socket", self.env["WAYLAND_DISPLAY"], "--no-lockscreen", *self.EXTRA],
            stderr=open(os.path.join(self.tmp, "compositor.log"), "w"))
        self.wait_for(lambda: self.has_bus_name("org.kde.KWin") or self.compositor.poll() is not None,
                      "KWin on the bus", timeout=60)

    def _start_desktop_portal(self):
        self.start([PORTAL_KDE], env={"QT_QPA_PLATFORM": "wayland"},
                   stderr=open(os.path.join(self.tmp, "portal-kde.log"), "w"))
        self.wait_for(lambda: self.has_bus_name("org.freedesktop.impl.portal.desktop.kde"),
                      "the KDE portal", timeout=60)

    def own_grab(self, path):
        """KDE's own picture of the whole desktop, without the pointer (-p would draw it)."""
        self.run(["spectacle", "-b", "-n", "-f", "-o", path], env={"QT_QPA_PLATFORM": "wayland"},
                 timeout=60)

    def allow_screenshots(self, program):
        """The desktop entry that lets `program` (its real path) use KWin's screenshots."""
        self.write_file(os.path.join(self.env["XDG_DATA_HOME"], "applications", "quillon.desktop"),
                        "[Desktop Entry]\nType=Application\nName=Quillon\nExec=" + program + "\n"
                        "X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2\n")


class GnomeSession(DesktopSession):
    DESKTOP = "GNOME"
    PROGRAMS = ("gnome-shell", PORTAL_GNOME, "gnome-screenshot")
    EXTRA = ()  # more of GNOME Shell's options

    def _start_compositor(self):
        system_dir = self._folder("system-bus", 0o700)
        config = os.path.join(self.tmp, "system-bus.conf")
        with open(config, "w") as f:
            f.write(_SYSTEM_BUS_CONFIG.format(dir=system_dir))
        bus = self.start(["dbus-daemon", "--config-file=" + config, "--nofork", "--print-address"],
                         stdout=subprocess.PIPE)
        address = bus.stdout.readline().decode().strip()
        if not address:
            raise RuntimeError("the private system bus did not start")
        self.env["DBUS_SYSTEM_BUS_ADDRESS"] = address
        self.env["GSETTINGS_BACKEND"] = "memory"
        self.compositor = self.start(
            ["gnome-shell", "--headless", "--wayland", "--no-x11", "--wayland-display",
             self.env["WAYLAND_DISPLAY"], "--virtual-monitor",
             f"{self.outputs[0][0]}x{self.outputs[0][1]}", *self.EXTRA],
            stderr=open(os.path.join(self.tmp, "compositor.log"), "w"))
        self.wait_for(lambda: self.has_bus_name("org.gnome.Shell.Screenshot")
                      or self.compositor.poll() is not None, "GNOME Shell on the bus", timeout=90)

    def _start_desktop_portal(self):
        log = os.path.join(self.tmp, "portal-gnome.log")
        self.start([PORTAL_GNOME, "--verbose"], stderr=open(log, "w"))
        try:
            self.wait_for(lambda: self.has_bus_name("org.freedesktop.impl.portal.desktop.gnome"),
                          "the GNOME portal", timeout=90)
        except TimeoutError:
            with open(log, errors="replace") as f:
                print("the GNOME portal said:\n" + "".join(f.readlines()[-30:]))
            raise

    def permission_store(self, method, *args):
        """A call to the portal's permission store (where GNOME keeps its answers)."""
        return self.gdbus("--dest", "org.freedesktop.impl.portal.PermissionStore", "--object-path",
                          "/org/freedesktop/impl/portal/PermissionStore", "--method",
                          "org.freedesktop.impl.portal.PermissionStore." + method, *args)

    def set_screenshot_permission(self, answer):
        """Stores 'yes' or 'no' for programs outside a sandbox, as GNOME's dialog would."""
        result = self.permission_store("SetPermission", "screenshot", "true", "screenshot", "",
                                       f"['{answer}']")
        if result.returncode != 0:
            raise RuntimeError("cannot store the permission: " + result.stderr.decode())

    def shell_eval(self, script):
        """Runs JavaScript in GNOME Shell (only with --unsafe-mode among EXTRA)."""
        result = self.gdbus("--dest", "org.gnome.Shell", "--object-path", "/org/gnome/Shell",
                            "--method", "org.gnome.Shell.Eval", script)
        if result.returncode != 0 or not result.stdout.decode().startswith("(true,"):
            raise RuntimeError("GNOME Shell did not run the script: " +
                               (result.stdout + result.stderr).decode())
        return result.stdout.decode()

    def own_grab(self, path):
        """GNOME's own picture of the whole desktop (the pointer is not drawn)."""
        self.run(["gnome-screenshot", "-f", path], env={"GDK_BACKEND": "wayland"}, timeout=60,
                 stderr=subprocess.DEVNULL)


class Dialogs:
    """The accessibility driver, running as the session's user."""

    def __init__(self, s):
        script = s.path("atspi_dialogs.py")
        shutil.copy(DRIVER, script)
        self.proc = s.start([PYTHON, script], stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE)
        self.lines = Lines(self.proc.stdout)
        self.lines.wait_for("ready", timeout=60)

    def press(self, buttons, words, what, app="quillon"):
        """Presses one of `buttons` in the window of `app` that shows them; the
        window must say each of `words`."""
        self.proc.stdin.write((json.dumps(["press", app, buttons]) + "\n").encode())
        self.proc.stdin.flush()
        line = self.lines.wait_for("", timeout=120)
        if not line.startswith("texts "):
            fail(f"{what}: no message box with {buttons!r} ({line})")
        text = "\n".join(json.loads(line[len("texts "):]))
        for word in words:
            if word not in text:
                fail(f"{what}: the message box does not say {word!r}: {text}")
        if self.lines.wait_for("", timeout=30) != "pressed":
            fail(f"{what}: the button could not be pressed")
        return text

    def select(self, items, what, app):
        """Selects the list item of one of the names `items` in a window of `app`."""
        self.proc.stdin.write((json.dumps(["select", app, items]) + "\n").encode())
        self.proc.stdin.flush()
        if self.lines.wait_for("", timeout=120) != "selected":
            fail(f"{what}: no list item {items!r} could be selected")


def desktop_files(session, pattern):
    return glob.glob(os.path.join(session.home, pattern))
