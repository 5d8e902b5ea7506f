# SPDX-License-Identifier: MIT
"""Concurrent `quillon presets add` and `delete` on one library lose nothing:
20 adds at once leave exactly the 20 presets, and 10 adds racing 10 deletes
leave exactly the added ones. Every process says it succeeded, and it did.

Usage: concurrent_library.py QUILLON"""
import os
import struct
import subprocess
import sys
import tempfile

ROUNDS = 3


def names_in(path):
    """The preset names of a version-12 presets.lib."""
    data = open(path, "rb").read()
    assert data[:4] == b"\xf4\xff\xff\xff", data[:8]
    count = struct.unpack_from("<i", data, 4)[0]
    at, names = 8, []
    for _ in range(count):
        length = data[at]
        at += 1
        names.append(data[at:at + length].decode("ascii"))
        at += length + 96
    assert at == len(data), (at, len(data))
    return names


def run_all(quillon, commands, env):
    processes = [subprocess.Popen([quillon] + c, env=env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.PIPE) for c in commands]
    for p in processes:
        _, err = p.communicate(timeout=60)
        assert p.returncode == 0, (p.args, p.returncode, err)


def main():
    quillon = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="quillon-concurrent-") as folder:
        env = dict(os.environ, XDG_CONFIG_HOME=folder, XDG_DATA_HOME=folder, HOME=folder)
        for round_ in range(ROUNDS):
            library = os.path.join(folder, f"c{round_}.lib")
            run_all(quillon, [["presets", "add", f"c{i}", "--file", library] for i in range(20)],
                    env)
            assert sorted(names_in(library)) == sorted(f"c{i}" for i in range(20)), \
                names_in(library)

            library = os.path.join(folder, f"d{round_}.lib")
            run_all(quillon, [["presets", "add", f"d{i}", "--file", library] for i in range(10)],
                    env)
            race = [["presets", "add", f"a{i}", "--file", library] for i in range(10)]
            race += [["presets", "delete", f"d{i}", "--file", library] for i in range(10)]
            run_all(quillon, race, env)
            assert sorted(names_in(library)) == sorted(f"a{i}" for i in range(10)), \
                names_in(library)
    print(f"ok: {ROUNDS} rounds of 20 adds, and of 10 adds racing 10 deletes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
