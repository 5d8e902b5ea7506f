# SPDX-License-Identifier: MIT
"""Cropping with two clicks on the overlay keeps exactly the selected part of
the source; printing to a PDF file writes a page that shows the picture across
the page width (read back with pdftoppm)."""
import os
import subprocess
import sys

from exchange_support import Picture, Program, check, find_frame, read_picture, test_picture
from quillon_session import has_focus, wait_until
from xsession import XSession

BLOCKS = [(220, 30, 30), (30, 160, 40), (40, 60, 220), (240, 200, 20)]


def block_picture(block_w, block_h):
    """Four solid blocks side by side."""
    row = b"".join(bytes(c) * block_w for c in BLOCKS)
    return Picture(block_w * len(BLOCKS), block_h, row * block_h)


def copied(program):
    program.key("ctrl+c")
    png = subprocess.run(["xclip", "-selection", "clipboard", "-t", "image/png", "-o"],
                         env=program.session.env, capture_output=True, timeout=10).stdout
    return read_picture(png) if png else None


def main():
    with XSession(window_manager=True) as x:
        program = Program(x, {"Send/Clipboard": 0})
        picture = test_picture(120, 80)
        program.paste(picture)

        program.menu("alt+t", "c")  # 工具 / 剪裁捕捉的图像
        wait_until(lambda: "quillon: overlay painted" in program.log_text(), "the crop overlay")
        shown = find_frame(program.screen(), 120, 80)
        check(shown is not None, "the crop overlay does not show the picture")
        first = (shown[0] + 10, shown[1] + 5)
        second = (shown[0] + 60, shown[1] + 35)
        x.xdotool("mousemove", *first, "click", 1)
        wait_until(lambda: "quillon: first corner at" in program.log_text(), "the first corner")
        x.xdotool("mousemove", *second, "click", 1)
        expected = picture.crop((10, 5, 60, 35))
        wait_until(lambda: copied(program) == expected, "the cropped picture")

        # Printing: a picture of four colour blocks, printed to a PDF file.
        blocks = block_picture(40, 30)
        path = os.path.join(x.tmp, "blocks.png")
        blocks.save(path)
        program.put_on_clipboard(path)
        program.key("ctrl+v")
        row = blocks.crop((0, 0, blocks.size[0], 1)).data
        wait_until(lambda: row in program.screen().data, "the pasted blocks on the screen")
        pdf = os.path.join(x.env["HOME"], "print.pdf")
        program.key("ctrl+p")
        # The print dialog under Qt's own title, in Chinese as the program's texts.
        dialog = wait_until(lambda: x.output(["xdotool", "search", "--onlyvisible", "--name",
                                              "^打印$"]).split(), "the print dialog")[0]
        wait_until(lambda: has_focus(x, dialog), "the print dialog's focus")
        x.xdotool("key", "Return")
        # A PDF file ends with its end-of-file mark.
        wait_until(lambda: os.path.exists(pdf) and open(pdf, "rb").read().rstrip()
                   .endswith(b"%%EOF"), "the whole PDF file")
        check(program.quit() == 0, "the program did not end cleanly")

        pages = os.path.join(x.tmp, "page")
        subprocess.run(["pdftoppm", "-r", "50", "-png", pdf, pages], check=True, timeout=60)
        page_files = sorted(f for f in os.listdir(x.tmp) if f.startswith("page"))
        check(len(page_files) == 1, f"the PDF has {len(page_files)} pages")
        page = read_picture(os.path.join(x.tmp, page_files[0]))
        inked = [(i // 3 % page.size[0], i // 3 // page.size[0])
                 for i in range(0, len(page.data), 3) if page.data[i:i + 3] != b"\xff\xff\xff"]
        check(inked, "the page is blank")
        left = min(p[0] for p in inked)
        right = max(p[0] for p in inked)
        top = min(p[1] for p in inked)
        bottom = max(p[1] for p in inked)
        width, height = right - left + 1, bottom - top + 1
        check(width > page.size[0] * 0.8, f"the picture is {width} of {page.size[0]} pixels wide")
        check(abs(width / height - 160 / 30) < 0.1, f"the picture is {width} x {height}")
        for n, colour in enumerate(BLOCKS):
            cx = left + width * (2 * n + 1) // 8
            cy = top + height // 2
            got = page.pixel(cx, cy)
            check(all(abs(a - b) <= 8 for a, b in zip(got, colour)),
                  f"block {n} prints as {tuple(got)}, not {colour}")
    print("ok")


if __name__ == "__main__":
    sys.exit(main())
