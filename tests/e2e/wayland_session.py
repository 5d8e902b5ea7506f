# SPDX-License-Identifier: MIT
"""A private headless Wayland desktop for one end-to-end test.

sway refuses to run as root, so when the test runs as root it makes (or
reuses) an unprivileged user and starts everything as that user with setpriv.
The session has its own D-Bus bus (dbus-run-session, with a configuration that
activates nothing: every service on it is one the session started), sway on
the headless back end with one or more outputs, and, when asked, pipewire and
the desktop portal with its wlroots back end. Run as root, the session also
gets a /tmp of its own (a mount namespace), because the wlroots portal writes
every screenshot to the one path /tmp/out.png.

Every process started is recorded and killed, by its id, when the session
ends; the session's folder is removed.
"""
import ctypes
import fcntl
import glob
import json
import os
import pwd
import queue
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

from xsession import XSession, end_processes

TEST_USER = "quillon-e2e"
SKIP = 77  # the exit status CTest reports as "skipped"

_BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={dir}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""

_SWAY_CONFIG = """xwayland disable
default_border none
default_floating_border none
focus_follows_mouse no
seat seat0 hide_cursor 0
{outputs}
exec touch {ready}
"""

PORTAL = "/usr/libexec/xdg-desktop-portal"
PORTAL_WLR = "/usr/libexec/xdg-desktop-portal-wlr"
PERMISSION_STORE = "/usr/libexec/xdg-permission-store"
PORTAL_GTK = "/usr/libexec/xdg-desktop-portal-gtk"


def skip(reason):
    print("SKIP: " + reason)
    sys.exit(SKIP)


def missing_programs(names):
    return [n for n in names if not (shutil.which(n) or (os.path.isabs(n) and os.access(n, os.X_OK)))]


def _die_with_parent():
    """In a started process: end when the test ends, even when it is killed."""
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


def _sweep_stale_sessions():
    """Folders of sessions whose test was killed an hour or more ago."""
    for folder in glob.glob(os.path.join(tempfile.gettempdir(), "quillon-wl-*")):
        try:
            if time.time() - os.path.getmtime(folder) > 3600:
                shutil.rmtree(folder, ignore_errors=True)
        except OSError:
            pass


def _ensure_user():
    """The unprivileged user the session runs as (made once, then reused)."""
    try:
        return pwd.getpwnam(TEST_USER)
    except KeyError:
        pass
    result = subprocess.run(["useradd", "--system", "--user-group", "--no-create-home",
                             "--home-dir", "/nonexistent", "--shell", "/usr/sbin/nologin",
                             TEST_USER], capture_output=True)
    try:
        return pwd.getpwnam(TEST_USER)
    except KeyError:  # another test may have been making it at the same moment
        raise RuntimeError("cannot make the test user: " + result.stderr.decode())


class WaylandSession:
    """with WaylandSession(outputs=[(1920, 1080)], portal=True) as s: ..."""

    def __init__(self, outputs=((1280, 800),), portal=True, pointer_device=None):
        """outputs: (width, height) in device pixels, or (width, height, scale)."""
        self.outputs = [tuple(o) for o in outputs]
        self.pointer_device = pointer_device or os.environ.get("WAYLAND_POINTER_DEVICE")
        self.portal = portal
        self.procs = []
        self.tmp = None
        self.env = None
        self.user = None
        self._holder = None  # the process that holds the private /tmp
        self._device = None  # the pointer device, when started
        self._tmp_lock = None

    # -- set-up ---------------------------------------------------------------

    def required_programs(self):
        """What the session starts: without any of them the test is skipped."""
        needed = ["sway", "swaymsg", "grim", "wtype", "dbus-run-session", "setpriv"]
        if self.portal:
            needed += ["pipewire", PORTAL, PORTAL_WLR, PORTAL_GTK, PERMISSION_STORE]
        return needed

    def __enter__(self):
        missing = missing_programs(self.required_programs())
        if missing:
            skip("not installed: " + " ".join(missing))
        try:
            self._start()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def _start(self):
        root = os.geteuid() == 0
        self.user = _ensure_user() if root else pwd.getpwuid(os.geteuid())
        _sweep_stale_sessions()
        self.tmp = tempfile.mkdtemp(prefix="quillon-wl-")
        os.chmod(self.tmp, 0o755)  # root's tests read what the session writes
        self.home = self._folder("home", 0o700)
        runtime = self._folder("run", 0o700)
        private_tmp = self._folder("tmp", 0o1777)
        bus_dir = self._folder("bus", 0o700)
        if root:
            self._hold_private_tmp(private_tmp)
        if not self._holder and self.portal:
            # Sessions that share /tmp take turns with the portal's one file.
            self._tmp_lock = open(os.path.join(tempfile.gettempdir(), "quillon-e2e-portal.lock"), "w")
            fcntl.flock(self._tmp_lock, fcntl.LOCK_EX)
        self.env = {
            "PATH": "/usr/local/bin:/usr/bin:/bin",
            "HOME": self.home,
            "LANG": "C.UTF-8",
            "XDG_RUNTIME_DIR": runtime,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_SESSION_TYPE": "wayland",
            "XDG_CURRENT_DESKTOP": "sway",
            "WLR_BACKENDS": "headless",
            "WLR_LIBINPUT_NO_DEVICES": "1",
            "WLR_RENDERER": "pixman",
            "WLR_HEADLESS_OUTPUTS": str(len(self.outputs)),
        }
        with open(os.path.join(self.tmp, "bus.conf"), "w") as f:
            f.write(_BUS_CONFIG.format(dir=bus_dir))
        # The bus lives as long as this one child of dbus-run-session waits on
        # its standard input; every other process joins the bus by address.
        # It ends when that input closes, also when the test is killed:
        # dbus-run-session then ends its bus itself.
        bus = self.start(["dbus-run-session", "--config-file=" + os.path.join(self.tmp, "bus.conf"),
                          "--", "sh", "-c", 'echo "$DBUS_SESSION_BUS_ADDRESS"; exec cat >/dev/null'],
                         stdin=subprocess.PIPE, stdout=subprocess.PIPE, die_with_test=False)
        address = bus.stdout.readline().decode().strip()
        if not address:
            raise RuntimeError("the session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        self._start_sway()
        if self.pointer_device:
            self._start_pointer()
        if self.portal:
            self._start_portal()

    def _folder(self, name, mode):
        path = os.path.join(self.tmp, name)
        os.makedirs(path)
        os.chown(path, self.user.pw_uid, self.user.pw_gid)
        os.chmod(path, mode)
        return path

    def _hold_private_tmp(self, folder):
        """A mount namespace whose /tmp is `folder`; the session's processes enter it.

        The session's own folder stays at its path inside the namespace (it is
        bound into the private /tmp), so everything in it is reachable there.
        """
        inside = os.path.join(folder, os.path.relpath(self.tmp, "/tmp"))
        if not self.tmp.startswith("/tmp/"):
            inside = None
        else:
            os.makedirs(inside)
        script = ('set -e; if [ -n "$3" ]; then mount --bind "$1" "$3"; fi; '
                  'mount --rbind "$2" /tmp; echo ready; exec sleep 1000000')
        holder = subprocess.Popen(
            ["unshare", "--mount", "--propagation", "private", "--", "sh", "-c", script, "sh",
             self.tmp, folder, inside or ""],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, start_new_session=True,
            preexec_fn=_die_with_parent)
        if holder.stdout.readline().strip() == b"ready":
            self._holder = holder
        else:  # no namespaces here: the session shares the machine's /tmp
            holder.wait()

    def _start_sway(self):
        outputs, x = [], 0
        for i, (w, h, *scale) in enumerate(self.outputs, start=1):
            factor = scale[0] if scale else 1
            outputs.append(f"output HEADLESS-{i} mode {w}x{h} position {x} 0 scale {factor}")
            x += int(w / factor)  # the layout is in logical pixels, truncated
        ready = os.path.join(self.env["XDG_RUNTIME_DIR"], "sway-ready")
        config = os.path.join(self.tmp, "sway.conf")
        with open(config, "w") as f:
            f.write(_SWAY_CONFIG.format(outputs="\n".join(outputs), ready=ready))
        self.sway = self.start(["sway", "-c", config], stderr=open(os.path.join(self.tmp, "sway.log"), "w"))
        self.wait_for(lambda: os.path.exists(ready) or self.sway.poll() is not None, "sway")
        if self.sway.poll() is not None:
            raise RuntimeError("sway ended: " + self.log("sway.log"))
        runtime = self.env["XDG_RUNTIME_DIR"]
        self.env["WAYLAND_DISPLAY"] = os.path.basename(
            [p for p in glob.glob(os.path.join(runtime, "wayland-*")) if not p.endswith(".lock")][0])
        self.env["SWAYSOCK"] = glob.glob(os.path.join(runtime, "sway-ipc.*.sock"))[0]
        self.wait_for(lambda: len(self.output_rects()) == len(self.outputs), "the outputs")

    def _start_pointer(self):
        """A virtual pointer, so the seat has a pointer and `cursor` moves reach programs."""
        device = self.start([self.reachable(self.pointer_device)], stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=open(os.path.join(self.tmp, "pointer.log"), "w"))
        self._device = device
        if device.stdout.readline().strip() != b"ready":
            raise RuntimeError("no pointer device: " + self.log("pointer.log"))
        self.wait_for(lambda: '"capabilities": 0' not in self.swaymsg("-t", "get_seats"),
                      "the seat's pointer")

    def _start_portal(self):
        self.start(["pipewire"], stderr=open(os.path.join(self.tmp, "pipewire.log"), "w"))
        self.wait_for(lambda: glob.glob(os.path.join(self.env["XDG_RUNTIME_DIR"], "pipewire-0")),
                      "pipewire")
        self.start([PORTAL_WLR, "--loglevel=DEBUG"], stderr=open(os.path.join(self.tmp, "portal-wlr.log"), "w"))
        self.wait_for(lambda: self.has_bus_name("org.freedesktop.impl.portal.desktop.wlr"),
                      "the wlroots portal")
        # The access dialogs the portal needs before it offers screenshots.
        self.start([PORTAL_GTK], stderr=open(os.path.join(self.tmp, "portal-gtk.log"), "w"))
        self.wait_for(lambda: self.has_bus_name("org.freedesktop.impl.portal.desktop.gtk"),
                      "the GTK portal")
        # The portal keeps its grants (screenshot permission among them) there.
        self.start([PERMISSION_STORE], stderr=open(os.path.join(self.tmp, "permission-store.log"), "w"))
        self.wait_for(lambda: self.has_bus_name("org.freedesktop.impl.portal.PermissionStore"),
                      "the permission store")
        self.start([PORTAL, "--verbose"], stderr=open(os.path.join(self.tmp, "portal.log"), "w"))
        self.wait_for(lambda: self.has_bus_name("org.freedesktop.portal.Desktop"), "the portal")

    # -- tear-down ------------------------------------------------------------

    def __exit__(self, *exc):
        end_processes(self.procs)
        # A started program's own children share its process group: end those too.
        for proc in self.procs:
            try:
                os.killpg(proc.pid, signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                pass
        if self._holder:
            self._holder.kill()
            self._holder.wait()
        if self._tmp_lock:
            self._tmp_lock.close()
        if self.tmp and not os.environ.get("QUILLON_E2E_KEEP"):
            shutil.rmtree(self.tmp, ignore_errors=True)
        return False

    # -- running things in the session ------------------------------------------

    def command(self, argv, env=None, die_with_test=True):
        """The argument list that runs argv as the session's user in its namespace."""
        merged = dict(self.env)
        if env:
            merged.update(env)
        inner = ["env", "-i", *[f"{k}={v}" for k, v in merged.items()], *[str(a) for a in argv]]
        if os.geteuid() == 0:
            # A test killed outright (a CTest timeout) takes its session along.
            inner = ["setpriv", f"--reuid={self.user.pw_uid}", f"--regid={self.user.pw_gid}",
                     "--clear-groups", *(["--pdeathsig=KILL"] if die_with_test else []), *inner]
        if self._holder:
            inner = ["nsenter", f"--target={self._holder.pid}", "--mount", *inner]
        return inner

    def start(self, argv, env=None, die_with_test=True, **kwargs):
        """Starts a process in the session; it is killed when the session ends,
        and, unless told otherwise, when the test is killed."""
        kwargs.setdefault("stdout", subprocess.DEVNULL)
        kwargs.setdefault("stderr", subprocess.DEVNULL)
        proc = subprocess.Popen(self.command(argv, env, die_with_test), start_new_session=True,
                                preexec_fn=_die_with_parent if die_with_test else None, **kwargs)
        self.procs.append(proc)
        return proc

    def run(self, argv, env=None, check=True, timeout=30, **kwargs):
        return subprocess.run(self.command(argv, env), check=check, timeout=timeout, **kwargs)

    def output(self, argv, env=None, timeout=30):
        result = self.run(argv, env=env, check=False, timeout=timeout, capture_output=True)
        return result.stdout.decode(errors="replace")

    def log(self, name):
        try:
            with open(os.path.join(self.tmp, name), errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def path(self, name):
        """A file name in a folder the session's user may write and the test may read."""
        folder = os.path.join(self.tmp, "files")
        if not os.path.isdir(folder):
            os.makedirs(folder)
            os.chown(folder, self.user.pw_uid, self.user.pw_gid)
            os.chmod(folder, 0o755)
        return os.path.join(folder, name)

    def folder(self, name):
        """A folder of the session's user for the program to write into."""
        path = self.path(name)
        os.makedirs(path, exist_ok=True)
        os.chown(path, self.user.pw_uid, self.user.pw_gid)
        return path

    def session_tmp(self, name):
        """Where a file the session's programs write to /tmp/NAME is."""
        if self._holder:
            return os.path.join(self.tmp, "tmp", name)
        return os.path.join(tempfile.gettempdir(), name)

    def opaque(self, path):
        """A copy of a picture with no alpha: grim leaves where no output is
        transparent, which a capture shows as black."""
        flat = path[:-4] + "-opaque.png"
        subprocess.run(["convert", path, "-background", "black", "-alpha", "remove",
                        "-alpha", "off", flat], check=True)
        return flat

    # What the program finds beside itself and a copy of it must take along.
    COMPANIONS = ("quillon-toolkit.so", "Accents")

    def reachable(self, program):
        """The program itself when the session's user can run it, else a copy it can run,
        in a folder of its own with the files it finds beside itself."""
        if self.run(["test", "-x", program], check=False).returncode == 0:
            return program
        folder = self.path("programs")
        os.makedirs(folder, exist_ok=True)
        copy = os.path.join(folder, os.path.basename(program))
        if os.path.exists(copy):  # copied before, and may be running
            return copy
        shutil.copy2(program, copy)
        for name in self.COMPANIONS:
            source = os.path.join(os.path.dirname(program), name)
            target = os.path.join(folder, name)
            if os.path.isdir(source) and not os.path.exists(target):
                shutil.copytree(source, target)
            elif os.path.isfile(source):
                shutil.copy2(source, target)
        for root, dirs, files in os.walk(folder):
            for name in [root] + [os.path.join(root, f) for f in dirs + files]:
                os.chown(name, self.user.pw_uid, self.user.pw_gid)
        return copy

    # -- the desktop -------------------------------------------------------------

    def has_bus_name(self, name):
        out = self.output(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                           "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                           "string:" + name])
        return "boolean true" in out

    def swaymsg(self, *args):
        return self.output(["swaymsg", *[str(a) for a in args]])

    def output_rects(self):
        """[(name, x, y, w, h)] of the active outputs."""
        try:
            outputs = json.loads(self.output(["swaymsg", "-r", "-t", "get_outputs"]) or "[]")
        except json.JSONDecodeError:
            return []
        return [(o["name"], o["rect"]["x"], o["rect"]["y"], o["rect"]["width"], o["rect"]["height"])
                for o in outputs if o.get("active")]

    @property
    def width(self):
        """The desktop's width in device pixels (outputs of one scale)."""
        return sum(o[0] for o in self.outputs)

    @property
    def height(self):
        return max(o[1] for o in self.outputs)

    def grim(self, path, rect=None):
        """The compositor's own picture of the desktop (or of a rectangle) in a PNG file."""
        args = ["grim"]
        if rect:
            left, top, right, bottom = rect
            args += ["-g", f"{left},{top} {right - left}x{bottom - top}"]
        self.run([*args, path])

    def pointer(self, x, y):
        """Moves the pointer there. Entering a window brings no motion event,
        so the pointer arrives from one pixel aside."""
        self.swaymsg("seat", "seat0", "cursor", "set", max(x - 1, 0), y)
        self.swaymsg("seat", "seat0", "cursor", "set", x, y)

    def _device_command(self, command):
        self._device.stdin.write((command + "\n").encode())
        self._device.stdin.flush()
        if self._device.stdout.readline().strip() != b"done":
            raise RuntimeError("the pointer device did not answer " + command)

    def glide(self, first, second, steps=8, held=False):
        """Moves the pointer device from `first` to `second` (logical points)
        through the way between, as a mouse does, the left button held or not."""
        box = self.logical_size()
        self._device_command(f"move {first[0]} {first[1]} {box[0]} {box[1]}")
        if held:
            self._device_command("press")
        for i in range(1, steps + 1):
            x = first[0] + (second[0] - first[0]) * i // steps
            y = first[1] + (second[1] - first[1]) * i // steps
            self._device_command(f"move {x} {y} {box[0]} {box[1]}")
        if held:
            self._device_command("release")

    def device_click(self):
        """A left click of the pointer device, where the pointer is."""
        self._device_command("press")
        self._device_command("release")

    def drag(self, first, second):
        """Presses the left button at `first` and lets go at `second`."""
        self.glide(first, second, held=True)

    def logical_size(self):
        """The desktop's bounding box in logical pixels (outputs start at 0, 0)."""
        rects = self.output_rects()
        return max(x + w for _, x, _, w, _ in rects), max(y + h for _, _, y, _, h in rects)

    def click(self, button=1):
        self.swaymsg("seat", "seat0", "cursor", "press", f"button{button}")
        self.swaymsg("seat", "seat0", "cursor", "release", f"button{button}")

    def click_in_window(self, title, x, y):
        """A left click at (x, y) inside the window with that title (sway tiles windows)."""
        found = [w for w in self.windows() if w[1] == title]
        if not found:
            raise RuntimeError(f"no window {title!r}: {self.windows()}")
        _, _, left, top, _, _ = found[0]
        self.pointer(left + x, top + y)
        self.click()

    def keys(self, *args):
        """wtype arguments: text, or -k KEYNAME, -M ctrl … -m ctrl.

        Each wtype run brings a new virtual keyboard; programs bind it only
        after it appears, so the keys start after a short pause.
        """
        self.run(["wtype", "-s", "150", *[str(a) for a in args]])

    def windows(self):
        """[(app_id or class, name, x, y, w, h)] of the windows on the desktop."""
        tree = json.loads(self.output(["swaymsg", "-r", "-t", "get_tree"]) or "{}")
        found = []

        def walk(node):
            if node.get("type") in ("con", "floating_con") and node.get("pid"):
                r = node["rect"]
                found.append((node.get("app_id") or "", node.get("name") or "", r["x"], r["y"],
                              r["width"], r["height"]))
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)

        walk(tree)
        return found

    wait_for = staticmethod(XSession.wait_for)


FAKE_PORTAL = os.environ.get("FAKE_PORTAL", "fake_desktop_portal")


def start_fake_portal(session, *args, stdin=None):
    """The stand-in portal (fake_desktop_portal ANSWER [--shortcuts]); its output lines."""
    proc = session.start([session.reachable(FAKE_PORTAL), *args], stdin=stdin,
                         stdout=subprocess.PIPE)
    lines = Lines(proc.stdout)
    lines.wait_for("ready")
    return proc, lines


def write_session_profile(session, text):
    """The program's profile for the session's user."""
    folder = os.path.join(session.env["XDG_CONFIG_HOME"], "Quillon")
    session.run(["mkdir", "-p", folder])
    session.run(["sh", "-c", 'cat > "$0"', os.path.join(folder, "Quillon.conf")],
                input=text.encode())


def start_pattern_window(session, fixture, name, output=None):
    """Shows a window of the capture fixture (a known picture) filling an output."""
    if output:
        session.swaymsg("focus", "output", output)
    before = len(session.windows())
    # The desktop as it was: the window is shown once grim's picture differs.
    was, now = session.path(f"before-{name}.png"), session.path(f"after-{name}.png")
    session.grim(was)
    proc = session.start([session.reachable(fixture), f"{name}:0,0,100,100"],
                         env={"QT_QPA_PLATFORM": "wayland"}, stdout=subprocess.PIPE)
    if not proc.stdout.readline().decode().startswith("ready"):
        raise RuntimeError("the pattern window did not start")
    session.wait_for(lambda: len(session.windows()) > before, "the pattern window")

    def shown():
        # grim writes the same picture as the same bytes.
        session.grim(now)
        with open(was, "rb") as a, open(now, "rb") as b:
            return a.read() != b.read()

    session.wait_for(shown, "the pattern window's first frame on the desktop")
    return proc


class Lines:
    """The lines a process writes to a pipe, read as they come."""

    def __init__(self, stream):
        self.seen = []
        self._queue = queue.Queue()

        def read():
            for line in stream:
                self._queue.put(line.decode(errors="replace").rstrip("\n"))
            self._queue.put(None)

        threading.Thread(target=read, daemon=True).start()

    def wait_for(self, text, timeout=15.0):
        """The first new line containing text; TimeoutError when none comes."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                line = self._queue.get(timeout=max(0.0, deadline - time.monotonic()))
            except queue.Empty:
                raise TimeoutError(f"no line with {text!r} after {self.seen[-5:]}")
            if line is None:
                raise TimeoutError(f"the stream ended before {text!r}: {self.seen[-5:]}")
            self.seen.append(line)
            if text in line:
                return line
