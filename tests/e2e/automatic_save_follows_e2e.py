# SPDX-License-Identifier: MIT
"""What the automatic save keeps is what the user sees. With automatic saving
to disk on, a picture of random noise (the secret) is on the screen; a capture
handed to the running window saves it at once (the file then holds the secret:
proof the test sees it). A solid redaction drawn over the secret in the view
is written into that file a moment later, and once the program has ended no
file it wrote anywhere (its folders, the profile's, the temporary folder)
holds any 8 x 8 block of the secret, while the saved file shows the
redaction where the secret was."""
import os
import random
import subprocess
import sys

from exchange_support import MARK, Picture, Program, check, find_frame, read_picture
from quillon_session import painted, wait_until
from xsession import XSession

W, H = 96, 64  # the secret, with a one-pixel magenta frame to find it by


def secret_picture():
    noise = random.Random(24)
    data = bytearray()
    for y in range(H):
        for x in range(W):
            edge = x in (0, W - 1) or y in (0, H - 1)
            data += MARK if edge else bytes(noise.randrange(256) for _ in range(3))
    return Picture(W, H, data)


def blocks_of(picture, size=8, step=4):
    """Every size x size block inside the frame, as its rows of RGB bytes."""
    blocks = []
    for top in range(1, H - 1 - size + 1, step):
        for left in range(1, W - 1 - size + 1, step):
            blocks.append([picture.crop((left, top + r, left + size, top + r + 1)).data
                           for r in range(size)])
    return blocks


def holds_a_block(picture, blocks):
    row_bytes = picture.size[0] * 3
    data = picture.data
    for rows in blocks:
        at = data.find(rows[0])
        while at >= 0:
            if at % 3 == 0 and all(data[at + r * row_bytes:at + r * row_bytes + len(rows[r])]
                                   == rows[r] for r in range(1, len(rows))):
                return True
            at = data.find(rows[0], at + 1)
    return False


def pictures_in(folder, own):
    """Every file under `folder` but the test's own, decoded when it is a picture."""
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            if path in own or not os.path.isfile(path) or os.path.islink(path):
                continue
            with open(path, "rb") as f:
                raw = f.read()
            yield path, Picture(len(raw) // 3, 1, raw[:len(raw) // 3 * 3])
            try:
                yield path, read_picture(path)
            except subprocess.CalledProcessError:
                pass


def main():
    with XSession(width=800, height=600, window_manager=True) as s:
        shots = os.path.join(s.tmp, "shots")
        os.makedirs(shots)
        s.env["TMPDIR"] = os.path.join(s.tmp, "tmpdir")
        os.makedirs(s.env["TMPDIR"])
        program = Program(s, {"Send/Disk": 1, "Send/Clipboard": 0, "Disk/Filename":
                              os.path.join(shots, "s1.png"), "Settings/Wait": 800,
                              "Auto/Restore": 1, "Settings/Drag": 0})
        secret = secret_picture()
        secret_file = os.path.join(s.tmp, "secret.png")
        secret.save(secret_file)
        shown = s.start(["display", "-geometry", "+120+160", "-title", "secret", secret_file])
        viewer = s.output(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                           "secret"]).split()[0]
        wait_until(lambda: painted(s, viewer), "the secret on the screen")
        blocks = blocks_of(secret)

        s.run([program.binary, "capture", "full"], capture_output=True)
        saved = os.path.join(shots, "s1.png")
        s.wait_for(lambda: os.path.exists(saved) and os.path.getsize(saved) > 0,
                   "the automatic save of the capture")
        captured = read_picture(saved)
        where = find_frame(captured, W, H)
        check(where is not None and holds_a_block(captured, blocks),
              "the capture does not show the secret: the test would prove nothing")
        shown.kill()
        shown.wait()

        # The secret as the view shows it; focus in the view, then X and a drag over it.
        left, top = program.find_picture(W, H)
        rewrites = program.log_text().count("saved files rewritten")
        s.xdotool("mousemove", left + W // 2, top + H // 2, "click", 1)
        program.key("x")
        s.xdotool("mousemove", left - 4, top - 4)
        s.xdotool("mousedown", 1)
        for i in range(1, 9):
            s.xdotool("mousemove", left - 4 + (W + 8) * i // 8, top - 4 + (H + 8) * i // 8)
        s.xdotool("mouseup", 1)
        s.wait_for(lambda: program.shown((left, top), (W, H)).data == b"\0" * (W * H * 3),
                   "the view to show the redaction")
        s.wait_for(lambda: program.log_text().count("saved files rewritten") > rewrites,
                   "the saved file to be written again after the redaction")
        check(program.quit() == 0, "the program did not end cleanly")

        own = {secret_file, program.binary, os.path.join(s.tmp, "screen.png"),
               os.path.join(program.folder, "quillon-toolkit.so")}
        for path, picture in pictures_in(s.tmp, own):
            check(not holds_a_block(picture, blocks), f"{path} still holds part of the secret")
        redacted = read_picture(saved)
        x0, y0 = where
        hidden = redacted.crop((x0, y0, x0 + W, y0 + H))
        check(hidden.data == b"\0" * (W * H * 3),
              "the saved file does not show the redaction where the secret was")
        check(sorted(os.listdir(shots)) == ["s1.png"], f"files saved: {os.listdir(shots)}")
    print("ok")


if __name__ == "__main__":
    sys.exit(main())
