# SPDX-License-Identifier: MIT
"""The hostile files, read by `quillon convert` and `quillon process` under
/usr/bin/time -v: each run ends with status 0 or 1 and one error line, never a
crash, in under 2 s and with under 512 MB resident. Prints what it measured.
Then a picture larger than a memory limit (prlimit --as) allows: one line and
status 1, never an abort; and the peak of `process` on a large picture.

Usage: hostile_files_rss.py QUILLON MAKE_HOSTILE_FILE"""
import re
import struct
import subprocess
import sys
import tempfile

MAX_SECONDS = 2.0
MAX_RESIDENT_KIB = 512 * 1024


def measure(command):
    run = subprocess.run(["/usr/bin/time", "-v"] + command, capture_output=True, text=True,
                         timeout=120)
    report = run.stderr
    resident = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", report).group(1))
    clock = re.search(r"Elapsed \(wall clock\) time \(h:mm:ss or m:ss\): (?:(\d+):)?(\d+):([\d.]+)",
                      report)
    seconds = int(clock.group(1) or 0) * 3600 + int(clock.group(2)) * 60 + float(clock.group(3))
    status = int(re.search(r"Exit status: (\d+)", report).group(1))
    signalled = "Command terminated by signal" in report
    own = [line for line in report.splitlines() if line.startswith("quillon:")]
    return status, signalled, own, seconds, resident


def bmp(path, width, height):
    row = (width * 3 + 3) // 4 * 4
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", 54 + row * height, 0, 0, 54) +
                struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, row * height, 0, 0, 0, 0))
        f.truncate(54 + row * height)


def under_memory_limit(quillon, folder, failures):
    """Runs convert and process on a 4000 x 4000 picture (46 MB) with address
    space for the program itself and 24 MB more."""
    limit = next(mb for mb in range(100, 2000, 25)
                 if subprocess.run(["prlimit", f"--as={mb << 20}", quillon, "--version"],
                                   capture_output=True).returncode == 0) + 24
    picture = folder + "/big.bmp"
    bmp(picture, 4000, 4000)
    for command in (["convert", picture, folder + "/big.png"],
                    ["process", picture, "-o", folder + "/big.png", "--set", "Settings/Shadow=1"]):
        run = subprocess.run(["prlimit", f"--as={limit << 20}", quillon] + command,
                             capture_output=True, text=True, timeout=120)
        lines = run.stderr.splitlines()
        print(f"{command[0]} within {limit} MB of address space: status {run.returncode}, {lines}")
        if run.returncode not in (0, 1) or (run.returncode == 1 and len(lines) != 1):
            failures.append(f"{command[0]} under a memory limit: status {run.returncode} {lines}")


def process_peak(quillon, folder, failures):
    """`process` of a 6000 x 6000 picture (108 MB) through sharpening, with an
    annotation, to an indexed GIF holds at most three pictures and 64 MiB:
    the source is let go after the first copy, no block is kept for a next
    run, and the annotations' clean copy and the colour indices fit beside
    the picture."""
    picture = folder + "/peak.bmp"
    bmp(picture, 6000, 6000)
    limit_kib = (3 * 6000 * 6000 * 3 + (64 << 20)) // 1024
    status, signalled, own, seconds, resident = measure(
        [quillon, "process", picture, "-o", folder + "/peak.gif", "--set", "Settings/Sharpen=1",
         "--annotate", "rect 10,10,100,100"])
    print(f"process 6000 x 6000, sharpened, annotated, to GIF: status {status}, {seconds:.2f} s, "
          f"{resident // 1024} MB resident (at most {limit_kib // 1024} MB)")
    if signalled or status != 0:
        failures.append(f"process peak: status {status} {own}")
    if resident > limit_kib:
        failures.append(f"process peak: {resident // 1024} MB, over {limit_kib // 1024} MB")


def main():
    quillon, make = sys.argv[1], sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory(prefix="quillon-hostile-") as folder:
        listing = subprocess.run([make, folder], check=True, capture_output=True, text=True).stdout
        print(f"{'file':28} {'command':8} {'status':>6} {'seconds':>8} {'resident MB':>12}")
        for line in listing.splitlines():
            path, what = line.split("\t")
            for command in (["convert", path, folder + "/out.png"],
                            ["process", path, "-o", folder + "/out.png"]):
                status, signalled, own, seconds, resident = measure([quillon] + command)
                name = path.rsplit("/", 1)[1]
                print(f"{name:28} {command[0]:8} {status:>6} {seconds:>8.2f} {resident / 1024:>12.1f}"
                      f"  {own[0] if own else ''}")
                if signalled or status not in (0, 1):
                    failures.append(f"{name} {command[0]}: status {status}")
                if status == 1 and len(own) != 1:
                    failures.append(f"{name} {command[0]}: {len(own)} error lines")
                if seconds >= MAX_SECONDS:
                    failures.append(f"{name} {command[0]}: {seconds:.2f} s ({what})")
                if resident >= MAX_RESIDENT_KIB:
                    failures.append(f"{name} {command[0]}: {resident // 1024} MB ({what})")
        under_memory_limit(quillon, folder, failures)
        process_peak(quillon, folder, failures)
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
