# SPDX-License-Identifier: MIT
"""200 SIGKILLs during exports and preset saves leave no damaged file and no
temporary file beside the targets: each target is either the old file, or the
complete new one, or absent when there was none. The one exception is a kill
in the microseconds between giving an unnamed temporary its hidden name and
renaming it over the target (Linux cannot link a file over a name): that name,
the killed run's own, must be gone once a later write that replaces a file in
the folder (and so looks for such names) has run to its end.

Usage: killed_writes.py QUILLON"""
import os
import random
import signal
import struct
import subprocess
import sys
import tempfile
import time

KILLS = 100  # of each kind


def bmp(path, width, height, seed):
    random.seed(seed)
    row = (width * 3 + 3) // 4 * 4
    header = b"BM" + struct.pack("<IHHI", 54 + row * height, 0, 0, 54) + struct.pack(
        "<IiiHHIIiiII", 40, width, height, 1, 24, 0, row * height, 0, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(header + random.randbytes(row * height))


def presets_complete(path):
    data = open(path, "rb").read()
    if data[:4] != b"\xf4\xff\xff\xff":
        return False
    count = struct.unpack_from("<i", data, 4)[0]
    at = 8
    for _ in range(count):
        if at >= len(data):
            return False
        at += 1 + data[at] + 96
    return at == len(data)


def temporaries(folder, targets):
    """The names in `folder` other than `targets`, and whether each is one of
    the writer's hidden temporaries."""
    others = [n for n in sorted(os.listdir(folder)) if n not in targets]
    return others, all(n.startswith(".") and ".quillon-" in n for n in others)


def killed(command, env, delay):
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    # The pause is what is tested, not a wait for anything: it puts the kill
    # at a random moment of the write.
    time.sleep(delay)
    process.send_signal(signal.SIGKILL)
    process.wait()


def main():
    quillon = sys.argv[1]
    problems = []

    def check_left(folder, targets, what):
        others, ours = temporaries(folder, targets)
        if not ours:
            problems.append(f"{what}: left {others}")
        if others:
            print(f"{what}: the kill came between naming and renaming: {others}")

    with tempfile.TemporaryDirectory(prefix="quillon-killed-") as folder:
        env = dict(os.environ, XDG_CONFIG_HOME=folder, XDG_DATA_HOME=folder, HOME=folder)
        source = os.path.join(folder, "in.bmp")
        bmp(source, 1600, 1200, 1)
        out = os.path.join(folder, "out")
        os.mkdir(out)
        target = os.path.join(out, "picture.bmp")
        # The complete outputs: a first picture, and the one every export writes.
        old = os.path.join(folder, "old.bmp")
        bmp(old, 1600, 1200, 2)
        reference = os.path.join(folder, "reference.bmp")
        subprocess.run([quillon, "convert", source, reference], env=env, check=True)
        old_bytes = open(old, "rb").read()
        complete = {old_bytes, open(reference, "rb").read()}
        for k in range(KILLS):
            # Every other export replaces a file; the others make a new one.
            if k % 2:
                with open(target, "wb") as f:
                    f.write(old_bytes)
            elif os.path.exists(target):
                os.remove(target)
            killed([quillon, "convert", source, target], env, random.uniform(0.0, 0.12))
            check_left(out, ["picture.bmp"], f"export {k}")
            if os.path.exists(target) and open(target, "rb").read() not in complete:
                problems.append(f"export {k}: a damaged picture ({os.path.getsize(target)} bytes)")

        library = os.path.join(out, "presets.lib")
        subprocess.run([quillon, "presets", "add", "first", "--file", library], env=env,
                       check=True)
        for k in range(KILLS):
            killed([quillon, "presets", "add", f"p{k}", "--file", library], env,
                   random.uniform(0.0, 0.04))
            check_left(out, ["picture.bmp", "presets.lib"], f"save {k}")
            if not presets_complete(library):
                problems.append(f"save {k}: a damaged library")
        # One write that runs to its end leaves nothing of the killed runs.
        subprocess.run([quillon, "presets", "add", "last", "--file", library], env=env,
                       check=True)
        subprocess.run([quillon, "convert", source, target], env=env, check=True)
        others, _ = temporaries(out, ["picture.bmp", "presets.lib"])
        if others:
            problems.append(f"after the last writes: left {others}")
    for problem in problems:
        print("FAILED:", problem)
    print(f"{2 * KILLS} kills, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
