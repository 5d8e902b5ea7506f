# SPDX-License-Identifier: MIT
"""A private X server for one end-to-end test.

Starts Xvfb on a display it picks itself (-displayfd), optionally a window
manager (openbox) and a tray host (trayer), gives the test its own XDG folders,
and on exit kills exactly the processes it started.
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
    def __init__(self, width=1280, height=800, window_manager=False, tray=False):
        self.width = width
        self.height = height
        self.window_manager = window_manager
        self.tray = tray
        self.procs = []
        self.tmp = None
        self.display = None
        self.env = None

    def __enter__(self):
        self.tmp = tempfile.mkdtemp(prefix="quillon-e2e-")
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
             f"{self.width}x{self.height}x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        self.procs.append(xvfb)
        number = b""
        with os.fdopen(read_fd, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise RuntimeError("Xvfb did not start")
                number += chunk
        self.display = ":" + number.decode().strip()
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
        if self.window_manager:
            self.start(["openbox", "--sm-disable"])
            self.wait_for(lambda: "_NET_SUPPORTING_WM_CHECK" in self.output(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]) and "not found" not in self.output(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]), "openbox")
        if self.tray:
            self.start(["trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
                        "--height", "24", "--SetDockType", "true", "--transparent", "false"])
            self.wait_for(lambda: self.output(["xdotool", "search", "--classname", "trayer"]).strip(),
                          "trayer")
        return self

    def __exit__(self, *exc):
        end_processes(self.procs)
        shutil.rmtree(self.tmp, ignore_errors=True)
        return False

    def start(self, argv, **kwargs):
        """Starts a process in the session; it is killed when the session ends."""
        kwargs.setdefault("stdout", subprocess.DEVNULL)
        kwargs.setdefault("stderr", subprocess.DEVNULL)
        proc = subprocess.Popen(argv, env=self.env, **kwargs)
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
