# SPDX-License-Identifier: MIT
"""The window's captures in the history: a whole-screen capture handed to the
running window appears in `history list` with the screen's pixels; after a
redaction is drawn over a secret in the window, the history's file holds no
8 x 8 block of the secret."""
import os
import subprocess
import time

from capture_support import fail, start_fixture, write_profile
from exchange_support import read_picture, test_picture
from history_support import history_list, portable_copy, run, start_window
from xsession import XSession

SECRET = (60, 50, 220, 130)  # left, top, width, height on the screen


def blocks(picture, box, step=1):
    """The 8 x 8 blocks of the picture inside box (left, top, right, bottom)."""
    w = picture.size[0]
    rows = [picture.data[y * w * 3:(y + 1) * w * 3] for y in range(picture.size[1])]
    found = set()
    for y in range(box[1], box[3] - 7, step):
        for x in range(box[0], box[2] - 7, step):
            found.add(b"".join(rows[y + k][x * 3:(x + 8) * 3] for k in range(8)))
    return found


def clipboard(s):
    """The clipboard's picture, or None."""
    png = subprocess.run(["xclip", "-selection", "clipboard", "-t", "image/png", "-o"], env=s.env,
                         capture_output=True, timeout=10).stdout
    return read_picture(png, env=s.env) if png else None


with XSession(width=640, height=480, window_manager=True, tray=True) as s:
    binary = portable_copy(s)
    write_profile(s, "[Settings]\nWait=0\nStartTray=1\n[Auto]\nRestore=0\n[Send]\nDisk=0\n"
                     "Clipboard=0\n")
    start_fixture(s, "secret:%d,%d,%d,%d" % SECRET)
    reference = os.path.join(s.tmp, "root.png")
    proc, log = start_window(s, binary)
    s.screenshot(reference)

    # The running window takes the capture and keeps it.
    run(s, binary, "capture", "full")
    s.wait_for(lambda: history_list(s, binary), "the capture in the history")
    entries = history_list(s, binary)
    if len(entries) != 1 or entries[0][2] != "full" or entries[0][3] != "640x480":
        fail(f"history list: {entries}")
    exported = os.path.join(s.tmp, "kept.png")
    run(s, binary, "history", "export", "1", exported)
    screen = read_picture(reference)
    if read_picture(exported) != screen:
        fail("the kept capture differs from the screen")

    # The window back, the secret found in its image view.
    run(s, binary)
    window = s.output(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Quillon$"]).split()[0]
    s.xdotool("windowmove", "--sync", window, 0, 0)
    secret = screen.crop((SECRET[0], SECRET[1], SECRET[0] + SECRET[2], SECRET[1] + SECRET[3]))
    first_row = secret.data[:secret.size[0] * 3]
    where = []

    def secret_shown():
        shot = os.path.join(s.tmp, "window.png")
        s.screenshot(shot)
        now = read_picture(shot)
        i = now.data.find(first_row)
        while i >= 0 and i % 3:
            i = now.data.find(first_row, i + 1)
        if i >= 0:
            where[:] = [(i // 3) % now.size[0], (i // 3) // now.size[0]]
        return bool(where)

    s.wait_for(secret_shown, "the capture in the window's image view")

    left, top = where
    # The view takes the focus, then X (redaction) and a drag over the secret.
    s.xdotool("windowactivate", "--sync", window)
    s.xdotool("mousemove", left + SECRET[2] + 20, top + SECRET[3] + 20, "click", 1)
    s.xdotool("key", "--clearmodifiers", "x")
    s.xdotool("mousemove", left - 4, top - 4)
    s.xdotool("mousedown", 1)
    for i in range(1, 11):
        s.xdotool("mousemove", left - 4 + (SECRET[2] + 8) * i // 10,
                  top - 4 + (SECRET[3] + 8) * i // 10)
        time.sleep(0.02)
    s.xdotool("mouseup", 1)

    secret_blocks = blocks(screen, (SECRET[0], SECRET[1], SECRET[0] + SECRET[2],
                                    SECRET[1] + SECRET[3]))
    picture_path = next(line.split(": ", 1)[1] for line in
                        run(s, binary, "history", "show", "1").splitlines() if line.startswith("file: "))

    def redacted():
        kept = read_picture(picture_path)
        return kept.size == screen.size and not (blocks(kept, (0, 0) + kept.size) & secret_blocks)

    try:
        s.wait_for(redacted, "the history's copy to lose the secret", timeout=20, interval=0.3)
    except TimeoutError:
        fail("the history's file still holds blocks of the redacted secret")
    beside = (SECRET[0] + SECRET[2] + 8, 0, 640, 480)
    if read_picture(picture_path).crop(beside) != screen.crop(beside):
        fail("the redaction changed the history's copy beyond the redacted part")
    if len(history_list(s, binary)) != 1:
        fail("the mark-up made a new history entry instead of rewriting the capture's")

    # Another picture into the document, then the newest capture opened from
    # the history's window (Ctrl+H, Enter): the document's picture is the kept one.
    other = os.path.join(s.tmp, "other.png")
    test_picture(90, 70).save(other)
    offer = s.start(["xclip", "-quiet", "-selection", "clipboard", "-t", "image/png", "-i", other])
    s.wait_for(lambda: "image/png" in s.output(["xclip", "-selection", "clipboard", "-t", "TARGETS",
                                                "-o"]), "xclip to own the clipboard")
    s.xdotool("windowactivate", "--sync", window)
    s.xdotool("key", "--clearmodifiers", "ctrl+v")

    def document_is_pasted():
        # Copied from the document: the program takes the clipboard over from xclip.
        s.xdotool("key", "--clearmodifiers", "ctrl+c")
        return offer.poll() is not None and clipboard(s) == read_picture(other)

    s.wait_for(document_is_pasted, "the pasted picture in the document", interval=0.3)
    s.xdotool("key", "--clearmodifiers", "ctrl+h")
    dialog = s.output(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^捕捉历史$"]).split()[0]
    s.xdotool("windowactivate", "--sync", dialog)
    s.xdotool("key", "Return")
    s.xdotool("key", "Escape")
    s.xdotool("windowactivate", "--sync", window)
    kept = read_picture(picture_path)

    def document_is_kept():
        s.xdotool("key", "--clearmodifiers", "ctrl+c")
        return clipboard(s) == kept

    try:
        s.wait_for(document_is_kept, "the opened capture in the document", timeout=10, interval=0.3)
    except TimeoutError:
        fail("opening the capture from the history did not give its picture to the document")
    proc.terminate()
    if proc.wait(timeout=15) != 0:
        fail("the program did not end cleanly")
print("ok")
