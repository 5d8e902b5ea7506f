# SPDX-License-Identifier: MIT
"""Helpers of the exchange end-to-end tests: the program in a folder of its
own, its main window and image view on the screen, and test pictures."""
import os
import shutil
import subprocess
import time

from PIL import Image

MARK = (255, 0, 255)  # the frame colour that finds a test picture on the screen


def test_picture(width, height, seed=1):
    """A picture with a one-pixel magenta frame and a pattern inside."""
    image = Image.new("RGB", (width, height))
    pixels = image.load()
    for y in range(height):
        for x in range(width):
            if x in (0, width - 1) or y in (0, height - 1):
                pixels[x, y] = MARK
            else:
                pixels[x, y] = ((x * 7 + seed * 31) % 200, (y * 5 + seed * 17) % 200,
                                ((x + y) * 3 + seed) % 200)
    return image


def write_settings(session, values):
    """Writes profile values ("Section/Value": v) before the program starts."""
    folder = os.path.join(session.env["XDG_CONFIG_HOME"], "Quillon")
    os.makedirs(folder, exist_ok=True)
    sections = {}
    for key, value in values.items():
        section, name = key.split("/")
        sections.setdefault(section, []).append(f"{name}={value}")
    with open(os.path.join(folder, "Quillon.conf"), "w", encoding="utf-8") as out:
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
        session.run(["xdotool", "windowmove", "--sync", self.window, 0, 0])

    def log_text(self):
        with open(self.log, encoding="utf-8", errors="replace") as f:
            return f.read()

    def key(self, keys):
        self.session.xdotool("windowactivate", "--sync", self.window)
        self.session.xdotool("key", "--clearmodifiers", keys)

    def screen(self):
        path = os.path.join(self.session.tmp, "screen.png")
        self.session.screenshot(path)
        return Image.open(path).convert("RGB")

    def find_picture(self, width, height, timeout=10.0):
        """The screen position of a shown test picture of this size."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            where = find_frame(self.screen(), width, height)
            if where:
                return where
            time.sleep(0.1)
        raise TimeoutError(f"no {width} x {height} picture on the screen")

    def wait_exit(self):
        self.proc.terminate()
        self.proc.wait(timeout=10)


def find_frame(screen, width, height):
    """The top-left corner of a magenta frame of the given size, or None."""
    pixels = screen.load()
    sw, sh = screen.size
    for y in range(sh - height + 1):
        for x in range(sw - width + 1):
            if pixels[x, y] != MARK:
                continue
            if (pixels[x + width - 1, y] == MARK and pixels[x, y + height - 1] == MARK
                    and pixels[x + width - 1, y + height - 1] == MARK
                    and (x == 0 or pixels[x - 1, y] != MARK)
                    and (y == 0 or pixels[x, y - 1] != MARK)):
                return x, y
    return None


def same_pixels(a, b):
    return a.size == b.size and list(a.convert("RGB").getdata()) == list(b.convert("RGB").getdata())
