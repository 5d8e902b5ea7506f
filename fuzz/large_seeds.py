# SPDX-License-Identifier: MIT
"""Writes seeds of realistic size for the file readers' fuzz targets: pictures
of a few megabytes in the forms users have (a 2560 x 1440 screen in every
writer Pillow has for the format, a photo-like noise picture), and each of
them again with 4 MB of data after its end. The kept corpus and the test
corpus hold small files only, so without these a path whose cost grows with
the file's length, not the picture's, is never reached.

Usage: large_seeds.py OUTDIR   (writes OUTDIR/fuzz_bmp, OUTDIR/fuzz_png, ...)"""
import os
import random
import sys

from PIL import Image, ImageDraw

SCREEN = (2560, 1440)
TRAILER = 4 << 20


def screen():
    """Flat colours, text-like strokes and a gradient, as a screen capture has."""
    picture = Image.new("RGB", SCREEN, (236, 236, 236))
    draw = ImageDraw.Draw(picture)
    rng = random.Random(24)
    for _ in range(300):
        x, y = rng.randrange(SCREEN[0]), rng.randrange(SCREEN[1])
        colour = tuple(rng.randrange(256) for _ in range(3))
        draw.rectangle([x, y, x + rng.randrange(8, 400), y + rng.randrange(8, 200)], fill=colour)
        draw.text((x + 4, y + 4), "Quillon %d" % rng.randrange(10000), fill=(0, 0, 0))
    for x in range(0, SCREEN[0], 4):
        draw.line([x, 0, x, 40], fill=(x % 256, 80, 255 - x % 256), width=4)
    return picture


def noise():
    rng = random.Random(7)
    return Image.frombytes("RGB", (1600, 1200), bytes(rng.getrandbits(8) for _ in range(1600 * 1200 * 3)))


def main():
    out = sys.argv[1]
    shot, photo = screen(), noise()
    forms = {
        "fuzz_bmp": [("bmp", shot, {}), ("bmp", shot.quantize(256), {}), ("bmp", photo, {})],
        "fuzz_png": [("png", shot, {}), ("png", shot.quantize(256), {}), ("png", photo, {})],
        "fuzz_jpeg": [("jpeg", shot, {"quality": 92}), ("jpeg", photo, {"progressive": True}),
                      ("jpeg", shot.convert("CMYK"), {})],
        "fuzz_gif": [("gif", shot.quantize(256), {}), ("gif", shot.quantize(16), {"interlace": True})],
        "fuzz_tiff": [("tiff", shot, {"compression": "tiff_lzw"}),
                      ("tiff", shot, {"compression": "tiff_adobe_deflate"}),
                      ("tiff", photo, {})],
        "fuzz_pcx": [("pcx", shot, {}), ("pcx", shot.quantize(256), {})],
    }
    trailer = random.Random(3).randbytes(TRAILER)
    for target, pictures in forms.items():
        folder = os.path.join(out, target)
        os.makedirs(folder, exist_ok=True)
        for i, (fmt, picture, options) in enumerate(pictures):
            name = os.path.join(folder, "large-%d.%s" % (i, fmt))
            picture.save(name, fmt.upper(), **options)
            with open(name, "rb") as f:
                data = f.read()
            with open(name + ".trailer", "wb") as f:
                f.write(data + trailer)


if __name__ == "__main__":
    main()
