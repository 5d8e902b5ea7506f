# SPDX-License-Identifier: MIT
"""Helpers shared by the capture end-to-end tests."""
import os
import queue
import select
import struct
import subprocess
import sys
import threading
import time

from quillon_session import profile_path, write_profile  # noqa: F401 (the capture tests import it from here)

QUILLON = os.environ.get("QUILLON_BIN", "quillon")
FIXTURE = os.environ.get("CAPTURE_FIXTURE", "capture_fixture_windows")
HARNESS = os.environ.get("CAPTURE_HARNESS", "capture_window_harness")
KEY_HOLDER = os.environ.get("CAPTURE_KEY_HOLDER", "capture_key_holder")


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def start_fixture(session, *windows):
    """Shows pattern windows ("NAME:X,Y,W,H[:BX,BY,BW,BH]"); returns {name: [ids]}."""
    proc = session.start([FIXTURE, *windows], stdout=subprocess.PIPE)
    ready = {}
    while len(ready) < len(windows):
        line = proc.stdout.readline().decode()
        if not line:
            fail("the fixture windows did not start")
        words = line.split()
        if words and words[0] == "ready":
            ready[words[1]] = [int(w) for w in words[2:]]
    return ready


def start_region_capture(session, out):
    """`quillon capture region` at once into `out`, its output streams piped."""
    return session.start([QUILLON, "capture", "region", "--delay", "0", "-o", out],
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def wait_for_file(session, path, timeout=15.0):
    # The program writes a temporary file and renames it: once the name is
    # there, the picture is whole.
    session.wait_for(lambda: os.path.exists(path) and os.path.getsize(path) > 0, path,
                     timeout=timeout)


def read_lines_until(proc, last):
    """The lines a process prints up to and including `last`."""
    lines = []
    while True:
        line = proc.stdout.readline().decode()
        if not line:
            fail(f"the program ended before printing {last!r}: {lines}")
        lines.append(line.rstrip("\n"))
        if lines[-1] == last:
            return lines


def pixel_difference(session, a, b):
    """How many pixels differ between two pictures (None when sizes differ)."""
    result = session.run(["compare", "-metric", "AE", a, b, "null:"], check=False,
                         capture_output=True)
    text = result.stderr.decode().strip()
    try:
        return int(float(text.split()[0]))
    except (ValueError, IndexError):
        return None


def screen_is_black(session, rect):
    """Whether the rectangle (left, top, right, bottom) of the screen shows
    only black now."""
    shot = os.path.join(session.tmp, "black-check.png")
    session.screenshot(shot)
    part = os.path.join(session.tmp, "black-check-part.png")
    crop(session, shot, rect, part)
    black = os.path.join(session.tmp, "black-check-black.png")
    session.run(["convert", "-size", f"{rect[2] - rect[0]}x{rect[3] - rect[1]}", "xc:black",
                 black])
    return pixel_difference(session, part, black) == 0


def steady_screenshot(session, path, timeout=15.0):
    """Shoots the root window into `path` once two shots in a row agree, so
    that what the programs were still painting after the last move is on it."""
    shots = [os.path.join(session.tmp, f"steady-{i}.ppm") for i in (0, 1)]
    previous = None

    def steady():
        nonlocal previous
        shot = shots[0]
        shots.reverse()
        session.run(["import", "-window", "root", "-depth", "8", shot])
        with open(shot, "rb") as f:
            pixels = f.read()
        same, previous = pixels == previous, pixels
        return same

    session.wait_for(steady, "the screen to stop changing", timeout=timeout)
    if path.endswith(".ppm"):
        os.replace(shots[1], path)
    else:
        session.run(["convert", shots[1], path])


def size_of(session, path):
    out = session.output(["identify", "-format", "%w %h", path]).split()
    return int(out[0]), int(out[1])


def crop(session, source, rect, target):
    left, top, right, bottom = rect
    session.run(["convert", source, "-crop", f"{right - left}x{bottom - top}+{left}+{top}",
                 "+repage", target])


def expect_corners_cut(session, proc, out, root, first, second, what):
    """The capture ends well and saved the rectangle between the two corners
    of the root window's picture `root`."""
    if finish(proc) != 0:
        fail(f"{what}: the capture failed: " + proc.stderr.read().decode(errors="replace"))
    rect = (min(first[0], second[0]), min(first[1], second[1]),
            max(first[0], second[0]), max(first[1], second[1]))
    expected = os.path.join(session.tmp, "expected.png")
    crop(session, root, rect, expected)
    if pixel_difference(session, out, expected) != 0:
        fail(f"{what}: saved {size_of(session, out)}, not the rectangle {rect} of the root")


def window_size(session, window):
    fields = dict(line.split("=", 1) for line in
                  session.output(["xdotool", "getwindowgeometry", "--shell", str(window)]).split()
                  if "=" in line)
    return int(fields.get("WIDTH", 0)), int(fields.get("HEIGHT", 0))


def overlays(session, classname="quillon"):
    """The program's visible windows that cover the whole screen."""
    out = session.output(["xdotool", "search", "--onlyvisible", "--classname", classname])
    return [w for w in out.split() if window_size(session, w) == (session.width, session.height)]


def wait_for_overlay(session, classname="quillon", timeout=15.0):
    """The id of the program's visible window that covers the whole screen."""
    found = []

    def visible():
        found[:] = overlays(session, classname)
        return bool(found)

    session.wait_for(visible, "the overlay", timeout=timeout)
    return found[-1]


def frame_of(s, window):
    """The frame rectangle (left, top, right, bottom) of a managed window."""
    info = {}
    for line in s.output(["xwininfo", "-id", str(window)]).splitlines():
        if ":" in line:
            key, value = line.split(":", 1)
            info[key.strip()] = value.strip()
    extents = s.output(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"])
    left, right, top, bottom = (int(v) for v in extents.split("=")[1].split(","))
    x, y = int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"])
    w, h = int(info["Width"]), int(info["Height"])
    return (x - left, y - top, x + w + right, y + h + bottom), top


def finish(proc, timeout=20):
    try:
        return proc.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        fail("the program did not end")


def read_profile(session):
    """The profile's text as written."""
    with open(profile_path(session), encoding="utf-8") as f:
        return f.read()


def timed_lines(stream):
    """A queue of (time read, line) of a process's output: for benchmarks that
    time when a line arrived."""
    q = queue.Queue()

    def read():
        for line in stream:
            q.put((time.monotonic(), line.decode(errors="replace")))

    threading.Thread(target=read, daemon=True).start()
    return q


def wait_timed_line(lines, text, timeout=20.0):
    """When the first line holding `text` arrived (lines from timed_lines)."""
    while True:
        when, line = lines.get(timeout=timeout)
        if text in line:
            return when


class LineReader:
    """The lines a process writes to a pipe, read as they come, never blocking
    longer than asked."""

    def __init__(self, pipe):
        self.pipe = pipe
        self.pending = b""
        self.lines = []
        self.ended = False

    def _read(self, timeout):
        """Takes in what arrives within `timeout` seconds."""
        if self.ended or not select.select([self.pipe], [], [], timeout)[0]:
            return
        chunk = os.read(self.pipe.fileno(), 65536)
        self.ended = not chunk
        self.pending += chunk
        *lines, self.pending = self.pending.split(b"\n")
        self.lines += [line.decode(errors="replace") for line in lines]

    def lines_so_far(self):
        """The lines written until now that no wait took yet."""
        self._read(0.05)
        return list(self.lines)

    def wait_for(self, predicate, what, timeout=15.0):
        """Reads until a line satisfies `predicate`; returns that line."""
        deadline = time.monotonic() + timeout
        while True:
            for i, line in enumerate(self.lines):
                if predicate(line):
                    del self.lines[:i + 1]
                    return line
            self.lines.clear()
            left = deadline - time.monotonic()
            if left <= 0 or self.ended:
                fail(f"timed out waiting for {what}" if left <= 0 else
                     f"the program ended before {what}")
            self._read(min(left, 0.2))


def read_bmp24(path):
    """(width, height, R G B rows top to bottom) of a 24-bit BMP file."""
    with open(path, "rb") as f:
        data = f.read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    if bits != 24:
        fail(f"{path} is not a 24-bit BMP")
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(abs(height)):
        row = data[offset + y * stride:offset + y * stride + width * 3]
        rgb = bytearray(row)  # the file holds B G R
        rgb[0::3], rgb[2::3] = row[2::3], row[0::3]
        rows.append(bytes(rgb))
    if height > 0:
        rows.reverse()
    return width, abs(height), b"".join(rows)


def read_ppm(path):
    """(width, height, R G B rows) of a binary PPM file with 8-bit samples."""
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or fields[3] != b"255":
        fail(f"{path} is not an 8-bit PPM")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:pos + 1 + width * height * 3]


def cut(picture, rect):
    """The rectangle (left, top, right, bottom) of a picture from read_ppm."""
    width, _, pixels = picture
    left, top, right, bottom = rect
    rows = [pixels[(y * width + left) * 3:(y * width + right) * 3] for y in range(top, bottom)]
    return right - left, bottom - top, b"".join(rows)
