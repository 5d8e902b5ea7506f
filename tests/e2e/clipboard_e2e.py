# SPDX-License-Identifier: MIT
"""A copied picture is on the X clipboard as PNG and as BMP, pixel for pixel."""
import os
import subprocess
import sys

from xsession import XSession

PROBE = os.environ["QUILLON_CLIPBOARD_PROBE"]


def main():
    with XSession() as x:
        probe = x.start([PROBE], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        expected = bytes.fromhex(probe.stdout.readline().decode().strip())
        targets = x.output(["xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"]).split()
        for kind in ("image/png", "image/bmp"):
            assert kind in targets, targets
            data = subprocess.run(["xclip", "-selection", "clipboard", "-t", kind, "-o"],
                                  env=x.env, capture_output=True, timeout=20).stdout
            # ImageMagick decodes the file to raw R, G, B bytes.
            size = subprocess.run(["identify", "-format", "%wx%h", "-"], input=data,
                                  capture_output=True, timeout=20).stdout.decode()
            assert size == "13x7", (kind, size)
            pixels = subprocess.run(["convert", "-", "-depth", "8", "rgb:-"], input=data,
                                    capture_output=True, timeout=20).stdout
            assert pixels == expected, kind
        probe.stdin.close()
        assert probe.wait(timeout=15) == 0
    print("ok")


if __name__ == "__main__":
    sys.exit(main())
