#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""One frame of the screen on headless GNOME Shell through the ScreenCast
portal with a kept restore token, beside the Screenshot portal, to decide
whether the cast is the faster way to one picture.

The monitor is chosen once in GNOME's dialog (answered over the
accessibility bus, as a user would) with persist_mode 2; every later cast
session hands the restore token back and starts without a dialog. Each run,
alternating:
- cast: CreateSession, SelectSources (the token), Start, OpenPipeWireRemote,
  the first frame through GStreamer (pipewiresrc ! appsink) mapped in
  memory, Close;
- shot: the Screenshot portal (not interactive), its PNG decoded in memory,
  in the same long-running client;
- `quillon capture full` to a PNG, the program's own route, as a command.
With a known pattern window on the screen, one cast frame is compared with
gnome-screenshot's pictures just before and after it, once no cast has
shown GNOME's sharing indicator for a while; every timed frame is checked
for its size and that it is not black. Prints medians in ms, the ratios and
the load average. Run as root (the session runs as the test
user).

Usage: gnome_screencast.py BUILD_DIR [runs]
The same file, run in the session with --client, is the portal client.
"""
import json
import os
import statistics
import subprocess
import sys
import time

CLIENT = "--client"


# -- the portal client, in the session (Debian's Python with GLib and GStreamer) --

def client():
    import gi
    gi.require_version("Gst", "1.0")
    gi.require_version("GdkPixbuf", "2.0")
    from gi.repository import GdkPixbuf, Gio, GLib, Gst

    Gst.init(None)
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    sender = bus.get_unique_name()[1:].replace(".", "_")
    counter = [0]

    def token():
        counter[0] += 1
        return f"quillon{os.getpid()}_{counter[0]}"

    # The kinds of each method's arguments, in order.
    ARGS = {"CreateSession": ("a{sv}",), "SelectSources": ("o", "a{sv}"),
            "Start": ("o", "s", "a{sv}"), "Screenshot": ("s", "a{sv}")}

    def portal_call(interface, method, args, options_at):
        """Calls the portal and waits for the request's Response: (code, results).
        The Response signal is subscribed before the call, at the path the
        handle token makes."""
        handle = token()
        path = f"/org/freedesktop/portal/desktop/request/{sender}/{handle}"
        loop = GLib.MainLoop()
        answer = []

        def on_response(_conn, _sender, _path, _iface, _signal, params):
            answer.append(params.unpack())
            loop.quit()

        sub = bus.signal_subscribe("org.freedesktop.portal.Desktop", "org.freedesktop.portal.Request",
                                   "Response", path, None, Gio.DBusSignalFlags.NONE,
                                   on_response)
        args = list(args)
        args[options_at] = dict(args[options_at], handle_token=GLib.Variant("s", handle))
        signature = "(" + "".join(ARGS[method]) + ")"
        bus.call_sync("org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                      "org.freedesktop.portal." + interface, method,
                      GLib.Variant(signature, tuple(args)), None, Gio.DBusCallFlags.NONE, 30000,
                      None)
        if not answer:
            loop.run()
        bus.signal_unsubscribe(sub)
        return answer[0]

    def s(text):
        return GLib.Variant("s", text)

    def u(number):
        return GLib.Variant("u", number)

    def cast_session(restore):
        """A started cast session: (session handle, results of Start)."""
        code, results = portal_call("ScreenCast", "CreateSession",
                                    [{"session_handle_token": s(token())}], 0)
        if code != 0:
            raise RuntimeError(f"CreateSession answered {code}")
        handle = results["session_handle"]
        options = {"types": u(1), "multiple": GLib.Variant("b", False), "persist_mode": u(2)}
        if restore:
            options["restore_token"] = s(restore)
        code, _ = portal_call("ScreenCast", "SelectSources", [handle, options], 1)
        if code != 0:
            raise RuntimeError(f"SelectSources answered {code}")
        if not restore:
            print("choosing", flush=True)  # GNOME's dialog is up now
        code, results = portal_call("ScreenCast", "Start", [handle, "", {}], 2)
        if code != 0:
            raise RuntimeError(f"Start answered {code}")
        return handle, results

    def close(handle):
        bus.call_sync("org.freedesktop.portal.Desktop", handle, "org.freedesktop.portal.Session",
                      "Close", None, None, Gio.DBusCallFlags.NONE, 30000, None)

    def first_frame(handle, node):
        """The first frame of the node: (width, height, format, bytes)."""
        reply, fds = bus.call_with_unix_fd_list_sync(
            "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
            "org.freedesktop.portal.ScreenCast", "OpenPipeWireRemote",
            GLib.Variant("(oa{sv})", (handle, {})), GLib.VariantType("(h)"),
            Gio.DBusCallFlags.NONE, 30000, None, None)
        fd = fds.get(reply.unpack()[0])
        # WirePlumber links only streams of one media type: pipewiresrc names none itself.
        pipeline = Gst.parse_launch(f"pipewiresrc fd={fd} path={node} always-copy=true "
                                    'stream-properties="props,media.type=Video,'
                                    'media.category=Capture,media.role=Screen" '
                                    "! appsink name=sink max-buffers=1 drop=true sync=false")
        sink = pipeline.get_by_name("sink")
        pipeline.set_state(Gst.State.PLAYING)
        try:
            sample = sink.emit("try-pull-sample", 60 * Gst.SECOND)
            if sample is None:
                message = pipeline.get_bus().pop_filtered(Gst.MessageType.ERROR)
                raise RuntimeError("no frame arrived" +
                                   (": " + message.parse_error()[0].message if message else ""))
            caps = sample.get_caps().get_structure(0)
            buffer = sample.get_buffer()
            ok, info = buffer.map(Gst.MapFlags.READ)
            if not ok:
                raise RuntimeError("the frame cannot be mapped")
            data = bytes(info.data)
            buffer.unmap(info)
            return caps.get_value("width"), caps.get_value("height"), caps.get_string("format"), data
        finally:
            pipeline.set_state(Gst.State.NULL)
            os.close(fd)

    # Where red, green and blue lie in a pixel of the formats a cast sends (4 bytes each).
    CHANNELS = {"BGRx": (2, 1, 0), "BGRA": (2, 1, 0), "RGBx": (0, 1, 2), "RGBA": (0, 1, 2),
                "xRGB": (1, 2, 3), "ARGB": (1, 2, 3), "xBGR": (3, 2, 1), "ABGR": (3, 2, 1)}

    def save_ppm(path, width, height, pixel_format, data):
        """The frame as a PPM, for the harness to compare."""
        stride = len(data) // height
        r, g, b = CHANNELS[pixel_format]
        rgb, line = bytearray(width * height * 3), width * 3
        for y in range(height):
            row = data[y * stride:y * stride + width * 4]
            for at, channel in enumerate((r, g, b)):
                rgb[y * line + at:(y + 1) * line:3] = row[channel::4]
        with open(path, "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (width, height) + bytes(rgb))

    restore = None
    for line in sys.stdin:
        command = json.loads(line)
        try:
            if command[0] == "choose":
                handle, results = cast_session(None)
                restore = results.get("restore_token")
                close(handle)
                print("chosen " + json.dumps({"token": bool(restore),
                                              "streams": len(results.get("streams", []))}),
                      flush=True)
            elif command[0] == "cast":
                began = time.monotonic()
                handle, results = cast_session(restore)
                started = time.monotonic()
                restore = results.get("restore_token")  # a token serves once
                width, height, pixel_format, data = first_frame(handle, results["streams"][0][0])
                took = time.monotonic()
                close(handle)
                if pixel_format not in CHANNELS or len(data) < width * height * 4:
                    raise RuntimeError(f"unexpected frame: {pixel_format}, {len(data)} bytes")
                if len(command) > 1:
                    save_ppm(command[1], width, height, pixel_format, data)
                # Not black: some colour byte of some pixel is lit (padding aside).
                lit = any(max(data[c::4]) for c in CHANNELS[pixel_format])
                print("cast " + json.dumps({"ms": (took - began) * 1000,
                                            "start_ms": (started - began) * 1000,
                                            "size": [width, height], "format": pixel_format,
                                            "dialog_free": bool(restore), "lit": lit}),
                      flush=True)
            elif command[0] == "shot":
                began = time.monotonic()
                code, results = portal_call("Screenshot", "Screenshot",
                                            ["", {"interactive": GLib.Variant("b", False)}], 1)
                if code != 0:
                    raise RuntimeError(f"Screenshot answered {code}")
                path = Gio.File.new_for_uri(results["uri"]).get_path()
                picture = GdkPixbuf.Pixbuf.new_from_file(path)
                pixels = picture.read_pixel_bytes()
                took = time.monotonic()
                os.unlink(path)
                print("shot " + json.dumps({"ms": (took - began) * 1000,
                                            "size": [picture.get_width(), picture.get_height()],
                                            "bytes": pixels.get_size()}), flush=True)
            else:
                print("unknown " + line.strip(), flush=True)
        except (GLib.Error, RuntimeError, KeyError, IndexError) as error:
            print("failed " + str(error).replace("\n", " "), flush=True)


if __name__ == "__main__" and CLIENT in sys.argv:
    client()
    sys.exit(0)


# -- the harness, as root ---------------------------------------------------------

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
from capture_support import read_ppm  # noqa: E402
from desktop_session import ACCESSIBILITY_BUS, PYTHON, Dialogs, GnomeSession  # noqa: E402
from wayland_session import Lines  # noqa: E402

build = sys.argv[1] if len(sys.argv) > 1 else "build"
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
quillon = os.path.abspath(os.path.join(build, "bin", "quillon"))
fixture = os.path.abspath(os.path.join(build, "tests", "shell", "capture", "capture_fixture_windows"))
WIDTH, HEIGHT = 1920, 1080
PORTAL_APP = "xdg-desktop-portal-gnome"
MONITOR = "MetaVendor"  # the name GNOME's chooser gives the headless virtual monitor


def start_pipewire(s):
    """GNOME's screen cast streams through PipeWire; WirePlumber links the
    client's stream to the cast's node (it does so for streams made before it
    is ready too): ready once its clients are on PipeWire."""
    s.start(["pipewire"], stderr=open(os.path.join(s.tmp, "pipewire.log"), "w"))
    s.wait_for(lambda: os.path.exists(os.path.join(s.env["XDG_RUNTIME_DIR"], "pipewire-0")),
               "pipewire")
    s.start(["wireplumber"], stderr=open(os.path.join(s.tmp, "wireplumber.log"), "w"))
    s.wait_for(lambda: '"WirePlumber [export]"' in s.output(["pw-dump"]), "wireplumber")


class CastingGnome(GnomeSession):
    EXTRA = ("--unsafe-mode",)  # the benchmark asks GNOME Shell whether its sharing indicator shows

    def sharing_shown(self):
        return self.shell_eval("Main.panel.statusArea.screenSharing.visible") != "(true, 'false')\n"

    def required_programs(self):
        return super().required_programs() + [ACCESSIBILITY_BUS, PYTHON, "pipewire", "wireplumber",
                                              "pw-dump"]


class Client:
    def __init__(self, s):
        script = s.path("gnome_screencast.py")
        with open(os.path.abspath(__file__)) as f, open(script, "w") as out:
            out.write(f.read())
        self.proc = s.start([PYTHON, script, CLIENT], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=open(os.path.join(s.tmp, "client.log"), "w"))
        self.lines = Lines(self.proc.stdout)

    def send(self, *command):
        self.proc.stdin.write((json.dumps(command) + "\n").encode())
        self.proc.stdin.flush()

    def answer(self, word, timeout=120):
        line = self.lines.wait_for("", timeout=timeout)
        if not line.startswith(word + " "):
            raise RuntimeError(f"the client answered {line!r} to {word}")
        return json.loads(line[len(word) + 1:])


def choose_monitor(s, client):
    """The first cast session: GNOME's monitor chooser answered as a user
    would (the monitor, "Remember this selection" left on, Share)."""
    dialogs = Dialogs(s)
    client.send("choose")
    line = client.lines.wait_for("", timeout=60)
    if line != "choosing":
        raise RuntimeError("the first cast session did not reach Start: " + line)
    dialogs.select([MONITOR], "GNOME's monitor chooser", app=PORTAL_APP)
    text = dialogs.press(["Share"], ("Select monitor to share", "Remember this selection"),
                         "GNOME's monitor chooser", app=PORTAL_APP)
    chosen = client.answer("chosen")
    if not chosen["token"] or chosen["streams"] != 1:
        raise RuntimeError(f"the chooser gave no restore token or not one stream: {chosen}")
    return text


def differences(cast, grab):
    """(pixels that differ, their bounding box) between two pictures of read_ppm."""
    width, height, a = cast
    _, _, b = grab
    count, box = 0, None
    row = width * 3
    for y in range(height):
        first, second = a[y * row:(y + 1) * row], b[y * row:(y + 1) * row]
        if first == second:
            continue
        for x in range(width):
            if first[x * 3:x * 3 + 3] != second[x * 3:x * 3 + 3]:
                count += 1
                box = (min(box[0], x), min(box[1], y), max(box[2], x + 1), max(box[3], y + 1)) \
                    if box else (x, y, x + 1, y + 1)
    return count, box


def grab(s, name):
    """gnome-screenshot's picture of the screen, as read_ppm gives it."""
    s.own_grab(s.path(name + ".png"))
    subprocess.run(["convert", s.path(name + ".png"), "-alpha", "off", s.path(name + ".ppm")],
                   check=True)
    return read_ppm(s.path(name + ".ppm"))


def steady_grab(s, name, differing_from=None, timeout=60):
    """The screen once two grabs in a row agree (and differ from `differing_from`)."""
    shots = [None]

    def steady():
        shots.append(grab(s, name))
        return shots[-1] == shots[-2] and shots[-1] != differing_from

    s.wait_for(steady, "the screen to settle", timeout=timeout)
    return shots[-1]


def show_pattern(s):
    """The capture fixture's window (a known picture), once the screen shows it settled."""
    empty = steady_grab(s, "empty")
    window = s.start([s.reachable(fixture), "a:0,0,100,100"], env={"QT_QPA_PLATFORM": "wayland"},
                     stdout=subprocess.PIPE)
    if not window.stdout.readline().decode().startswith("ready"):
        raise RuntimeError("the pattern window did not start")
    steady_grab(s, "pattern", differing_from=empty)


def check_frame(s, client):
    """A cast frame beside gnome-screenshot's pictures of the screen just before and after it.
    GNOME shows a sharing indicator in its top bar while a cast runs and a while after:
    the frame is taken once the first session's indicator has gone."""
    began = time.monotonic()
    s.wait_for(lambda: not s.sharing_shown(), "the sharing indicator to go", timeout=120)
    print(f"GNOME's sharing indicator went {time.monotonic() - began:.1f} s after the chooser's "
          "session closed")
    pictures = [grab(s, "before")]
    client.send("cast", s.path("cast.ppm"))
    frame = client.answer("cast")
    pictures.append(grab(s, "after"))
    cast = read_ppm(s.path("cast.ppm"))
    if (cast[0], cast[1]) != (WIDTH, HEIGHT) or not frame["lit"]:
        raise RuntimeError(f"the frame is not the screen: {frame}")
    found = [differences(cast, picture) for picture in pictures]
    print(f"frame check: {frame['format']} {cast[0]}x{cast[1]}, not black; differing from "
          f"gnome-screenshot's picture before / after: {found[0][0]} pixels (in {found[0][1]}) / "
          f"{found[1][0]} pixels (in {found[1][1]})")


def median(values):
    return statistics.median(values)


def main():
    with CastingGnome(WIDTH, HEIGHT, before_start=start_pipewire) as s:
        s.set_screenshot_permission("yes")
        s.start([ACCESSIBILITY_BUS, "--launch-immediately"])
        s.wait_for(lambda: s.has_bus_name("org.a11y.Bus"), "the accessibility bus")
        show_pattern(s)
        client = Client(s)
        choose_monitor(s, client)
        check_frame(s, client)
        program = s.reachable(quillon)
        load_before = os.getloadavg()[0]
        client.send("shot")  # the first one loads the PNG decoder, as the first cast loaded GStreamer's
        client.answer("shot")
        timings = {"cast": [], "cast_start": [], "shot": [], "full": []}
        for _ in range(runs):
            client.send("cast")
            cast = client.answer("cast")
            if not (cast["dialog_free"] and cast["lit"] and cast["size"] == [WIDTH, HEIGHT]):
                raise RuntimeError(f"a cast run went wrong: {cast}")
            timings["cast"].append(cast["ms"])
            timings["cast_start"].append(cast["start_ms"])
            client.send("shot")
            shot = client.answer("shot")
            if shot["size"] != [WIDTH, HEIGHT]:
                raise RuntimeError(f"a screenshot run went wrong: {shot}")
            timings["shot"].append(shot["ms"])
            _, result, took = s.capture_full(program, "full")
            if result.returncode != 0:
                raise RuntimeError("capture full failed: " + result.stderr.decode())
            timings["full"].append(took * 1000)
        load = os.getloadavg()
        cast, shot, full = (median(timings[k]) for k in ("cast", "shot", "full"))
        print(f"{WIDTH}x{HEIGHT} headless GNOME Shell, {runs} runs each, alternating, "
              f"load average {load_before:.1f} before, {load[0]:.1f} / {load[1]:.1f} / {load[2]:.1f} "
              f"after ({os.cpu_count()} cores)")
        print(f"  ScreenCast, kept token, call -> first frame in memory: median {cast:.0f} ms "
              f"(min {min(timings['cast']):.0f}; of it CreateSession..Start "
              f"{median(timings['cast_start']):.0f} ms)")
        print(f"  Screenshot portal, call -> PNG decoded in memory:      median {shot:.0f} ms "
              f"(min {min(timings['shot']):.0f})")
        print(f"  `quillon capture full` to a PNG (the whole command):   median {full:.0f} ms "
              f"(min {min(timings['full']):.0f})")
        print(f"  ratio cast / screenshot portal {cast / shot:.2f}; cast / capture full {cast / full:.2f}")


main()
