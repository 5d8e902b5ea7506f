# SPDX-License-Identifier: MIT
"""A private X server for one end-to-end test.

Starts Xvfb on a display it picks itself (-displayfd), or, for several
monitors, a Xephyr with one Xinerama head per monitor side by side on a hidden
Xvfb; optionally a window manager (openbox), a tray host (trayer) and a
session bus with the accessibility bus on it; gives the test its own XDG
folders, and on exit kills exactly the processes it started.
"""
import os
import shutil
import subprocess
import tempfile
import time


def end_processes(procs):
    """Ends the processes, last started first: asked, then killed after 5 s."""
    for proc in reversed(procs):
        if proc.poll() is None:
            if proc.stdin:
                proc.stdin.close()
            proc.terminate()
    for proc in reversed(procs):
        try:
            proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


class XSession:
    def __init__(self, width=1280, height=800, window_manager=False, tray=False, heads=None,
                 accessibility=False):
        """heads: a list of (width, height) monitors side by side, shown by Xephyr."""
        self.heads = heads
        self.width = sum(w for w, _ in heads) if heads else width
        self.height = max(h for _, h in heads) if heads else height
        self.window_manager = window_manager
        self.tray = tray
        self.accessibility = accessibility
        self.procs = []
        self.tmp = None
        self.display = None
        self.env = None

    def _server(self, argv, env=None):
        """Starts an X server that picks its display; returns the display name."""
        read_fd, write_fd = os.pipe()
        server = subprocess.Popen(
            argv + ["-displayfd", str(write_fd), "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        os.close(write_fd)
        self.procs.append(server)
        number = b""
        with os.fdopen(read_fd, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise RuntimeError(f"{argv[0]} did not start")
                number += chunk
        return ":" + number.decode().strip()

    def __enter__(self):
        self.tmp = tempfile.mkdtemp(prefix="quillon-e2e-")
        if self.heads:
            # Xvfb cannot show several monitors; a Xephyr nested in it can.
            host = self._server(["Xvfb", "-screen", "0", f"{self.width + 60}x{self.height + 120}x24"])
            screens, x = [], 0
            for w, h in self.heads:
                screens += ["-screen", f"{w}x{h}+{x}+0"]
                x += w
            self.display = self._server(["Xephyr", "+xinerama", *screens],
                                        env=dict(os.environ, DISPLAY=host))
        else:
            self.display = self._server(["Xvfb", "-screen", "0", f"{self.width}x{self.height}x24"])
        env = dict(os.environ)
        for name in ("QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
                     "QT_ENABLE_HIGHDPI_SCALING", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS",
                     "WAYLAND_DISPLAY"):
            env.pop(name, None)
        env["DISPLAY"] = self.display
        for name in ("XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                     "HOME"):
            path = os.path.join(self.tmp, name.lower())
            os.makedirs(path, mode=0o700, exist_ok=True)
            env[name] = path
        self.env = env
        if self.accessibility:
            self._start_accessibility_bus()
        if self.window_manager:
            self.start(["openbox", "--sm-disable"])
            self.wait_for(lambda: "_NET_SUPPORTING_WM_CHECK" in self.output(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]) and "not found" not in self.output(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]), "openbox")
            self._wait_until_windows_are_managed()
        if self.tray:
            self.start(["trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
                        "--height", "24", "--SetDockType", "true", "--transparent", "false"])
            self.wait_for(lambda: self.output(["xdotool", "search", "--classname", "trayer"]).strip(),
                          "trayer")
        return self

    def _wait_until_windows_are_managed(self):
        """openbox announces itself before it manages windows, and a window
        mapped in between is never shown. A probe window it has framed proves
        it is ready; a probe it missed is tried again."""

        def framed():
            ids = self.output(["xdotool", "search", "--classname", "quillon-wm-probe"]).split()
            return any("=" in self.output(["xprop", "-id", w, "_NET_FRAME_EXTENTS"]) for w in ids)

        deadline = time.monotonic() + 15
        while True:
            probe = subprocess.Popen(["xmessage", "-name", "quillon-wm-probe", "probe"],
                                     env=self.env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
            try:
                self.wait_for(framed, "the window manager to manage windows", timeout=1.0)
                return
            except TimeoutError:
                if time.monotonic() > deadline:
                    raise
            finally:
                probe.terminate()
                probe.wait()

    def _start_accessibility_bus(self):
        """A session bus of the session's own and the accessibility bus on it."""
        read_fd, write_fd = os.pipe()
        self.start(["dbus-daemon", "--session", "--nofork", "--print-address", str(write_fd)],
                   pass_fds=(write_fd,))
        os.close(write_fd)
        with os.fdopen(read_fd, "rb") as pipe:
            address = pipe.readline().decode().strip()
        if not address:
            raise RuntimeError("dbus-daemon did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])

        def bus_ready():
            return "org.a11y.Bus" in self.output(
                ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                 "/org/freedesktop/DBus", "org.freedesktop.DBus.ListNames"])

        self.wait_for(bus_ready, "the accessibility bus")

    def __exit__(self, *exc):
        end_processes(self.procs)
        shutil.rmtree(self.tmp, ignore_errors=True)
        return False

    def start(self, argv, **kwargs):
        """Starts a process in the session; it is killed when the session ends."""
        kwargs.setdefault("stdout", subprocess.DEVNULL)
        kwargs.setdefault("stderr", subprocess.DEVNULL)
        kwargs.setdefault("env", self.env)
        proc = subprocess.Popen(argv, **kwargs)
        self.procs.append(proc)
        return proc

    def run(self, argv, check=True, timeout=30, **kwargs):
        return subprocess.run(argv, env=self.env, check=check, timeout=timeout, **kwargs)

    def output(self, argv, timeout=30):
        result = subprocess.run(argv, env=self.env, capture_output=True, timeout=timeout)
        return result.stdout.decode(errors="replace")

    def xdotool(self, *args):
        self.run(["xdotool", *[str(a) for a in args]])

    def screenshot(self, path, window="root"):
        self.run(["import", "-window", str(window), path])

    @staticmethod
    def wait_for(predicate, what, timeout=15.0, interval=0.05):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if predicate():
                return
            time.sleep(interval)
        raise TimeoutError(f"timed out waiting for {what}")
