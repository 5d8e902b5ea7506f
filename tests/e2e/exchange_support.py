# SPDX-License-Identifier: MIT
"""Helpers of the exchange end-to-end tests: the program in a folder of its
own, its main window and image view on the screen, and test pictures."""
import os
import shutil
import sys
import subprocess

from quillon_session import has_focus, open_menu, profile_path, wait_until

MARK = b"\xff\x00\xff"  # the frame colour that finds a test picture on the screen


class Picture:
    """RGB bytes, rows top-down; read and written through ImageMagick."""

    def __init__(self, width, height, data):
        self.size = (width, height)
        self.data = bytes(data)

    def pixel(self, x, y):
        i = (y * self.size[0] + x) * 3
        return self.data[i:i + 3]

    def crop(self, box):
        left, top, right, bottom = box
        w = self.size[0]
        rows = [self.data[(y * w + left) * 3:(y * w + right) * 3] for y in range(top, bottom)]
        return Picture(right - left, bottom - top, b"".join(rows))

    def save(self, path):
        """As a plain 24-bit PNG: no gamma or colour chunks a reader would apply."""
        w, h = self.size
        subprocess.run(["convert", "-size", f"{w}x{h}", "-depth", "8", "rgb:-",
                        "-define", "png:exclude-chunks=gAMA,cHRM,sRGB,bKGD,iCCP,date,time,tIME",
                        "PNG24:" + path], input=self.data, check=True, timeout=30)

    def __eq__(self, other):
        return self.size == other.size and self.data == other.data


def read_picture(source, env=None):
    """A picture file (or "-" with `source` bytes as a PNG) as RGB."""
    data = None
    if isinstance(source, bytes):
        data, source = source, "-"
    size = subprocess.run(["identify", "-format", "%w %h\n", source], input=data, env=env,
                          capture_output=True, check=True, timeout=30).stdout.split()
    rgb = subprocess.run(["convert", source, "-depth", "8", "rgb:-"], input=data, env=env,
                         capture_output=True, check=True, timeout=30).stdout
    return Picture(int(size[0]), int(size[1]), rgb)


def test_picture(width, height, seed=1):
    """A picture with a one-pixel magenta frame and a pattern inside."""
    data = bytearray()
    for y in range(height):
        for x in range(width):
            if x in (0, width - 1) or y in (0, height - 1):
                data += MARK
            else:
                data += bytes(((x * 7 + seed * 31) % 200, (y * 5 + seed * 17) % 200,
                               ((x + y) * 3 + seed) % 200))
    return Picture(width, height, data)


def write_settings(session, values):
    """Writes profile values ("Section/Value": v) before the program starts."""
    os.makedirs(os.path.dirname(profile_path(session)), exist_ok=True)
    sections = {}
    for key, value in values.items():
        section, name = key.split("/")
        sections.setdefault(section, []).append(f"{name}={value}")
    with open(profile_path(session), "w", encoding="utf-8") as out:
        for section, lines in sections.items():
            out.write(f"[{section}]\n" + "\n".join(lines) + "\n\n")


class Program:
    """The program started from a folder of its own (the drag-out files and the
    accents live beside the executable)."""

    def __init__(self, session, settings=None):
        self.session = session
        self.folder = os.path.join(session.tmp, "program")
        os.makedirs(self.folder)
        source = os.environ["QUILLON_BIN"]
        self.binary = os.path.join(self.folder, "quillon")
        shutil.copy2(source, self.binary)
        # The window's toolkit module goes with the executable, as in a portable copy.
        toolkit = os.path.join(os.path.dirname(source), "quillon-toolkit.so")
        if os.path.exists(toolkit):
            shutil.copy2(toolkit, self.folder)
        accents = os.path.join(os.path.dirname(source), "Accents")
        if os.path.isdir(accents):
            shutil.copytree(accents, os.path.join(self.folder, "Accents"))
        write_settings(session, settings or {})
        self.log = os.path.join(session.tmp, "program.log")
        env = dict(session.env, QUILLON_DEBUG="1")
        self.proc = subprocess.Popen([self.binary], env=env, cwd=session.tmp,
                                     stdout=subprocess.DEVNULL,
                                     stderr=open(self.log, "w", encoding="utf-8"))
        session.procs.append(self.proc)
        session.wait_for(lambda: "quillon: ready" in self.log_text(), "the program's ready line")
        self.window = session.output(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                                      "^Quillon$"]).split()[0]
        session.xdotool("windowmove", "--sync", self.window, 0, 0)

    def log_text(self):
        with open(self.log, encoding="utf-8", errors="replace") as f:
            return f.read()

    def activate(self):
        """Makes the main window active and waits until keys reach it."""
        self.session.xdotool("windowactivate", "--sync", self.window)
        wait_until(lambda: has_focus(self.session, self.window), "the main window's focus")

    def key(self, *keys):
        """Presses keys in the main window. The program handles input in
        order, so the caller waits only for what the last key does."""
        self.activate()
        for k in keys:
            self.session.xdotool("key", "--clearmodifiers", k)

    def menu(self, menu_key, item_key):
        """Opens a menu of the main window and picks an item once it shows."""
        self.key(menu_key)
        wait_until(lambda: open_menu(self.session), f"the menu of {menu_key}")
        self.session.xdotool("key", "--clearmodifiers", item_key)

    def put_on_clipboard(self, png_path):
        """Offers a PNG file on the clipboard through xclip until the program takes it."""
        self.session.start(["xclip", "-quiet", "-selection", "clipboard", "-t", "image/png", "-i",
                            png_path])
        self.session.wait_for(lambda: "image/png" in self.session.output(
            ["xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"]), "xclip to own the clipboard")

    def paste(self, picture):
        """Pastes a test picture through the clipboard; its place on the screen."""
        path = os.path.join(self.session.tmp, f"paste{picture.size[0]}x{picture.size[1]}.png")
        picture.save(path)
        self.put_on_clipboard(path)
        self.key("ctrl+v")
        return self.find_picture(*picture.size)

    def shown(self, where, size):
        """The pixels shown at a screen place."""
        x, y = where
        return self.screen().crop((x, y, x + size[0], y + size[1]))

    def screen(self):
        path = os.path.join(self.session.tmp, "screen.png")
        self.session.screenshot(path)
        return read_picture(path)

    def find_picture(self, width, height):
        """The screen position of a shown test picture of this size."""
        return wait_until(lambda: find_frame(self.screen(), width, height),
                          f"a {width} x {height} picture on the screen")

    def quit(self):
        self.proc.terminate()
        return self.proc.wait(timeout=15)


def find_frame(screen, width, height):
    """The top-left corner of a magenta frame of the given size, or None."""
    sw, sh = screen.size
    row_bytes = sw * 3
    for y in range(sh - height + 1):
        start = y * row_bytes
        x = -1
        while True:
            i = screen.data.find(MARK, start + (x + 1) * 3, start + row_bytes)
            if i < 0:
                break
            if (i - start) % 3:
                x = (i - start) // 3
                continue
            x = (i - start) // 3
            if x + width > sw:
                break
            if (screen.pixel(x + width - 1, y) == MARK and screen.pixel(x, y + height - 1) == MARK
                    and screen.pixel(x + width - 1, y + height - 1) == MARK
                    and (x == 0 or screen.pixel(x - 1, y) != MARK)
                    and (y == 0 or screen.pixel(x, y - 1) != MARK)
                    and (x + width == sw or screen.pixel(x + width, y) != MARK)):
                return x, y
    return None


def same_pixels(a, b):
    return a == b


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)
