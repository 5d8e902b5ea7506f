# SPDX-License-Identifier: MIT
"""Reading text and hiding what is sensitive, on screenshot-like pictures the
test draws itself (screenshot_text.py), light and dark:
- `quillon text` reads each drawn line (the best-matching line it prints) at a
  character accuracy of at least 0.98 for English lines and 0.95 for Chinese;
- `quillon process --redact-text all` changes at least 90 % of the box of
  every planted secret and touches at most 3 % of the lines without one;
- a picture without text comes out as it does without the option;
- the missing language data is an error (exit 1), a bad kind or expression
  bad usage (exit 2) naming it.

Usage: text_in_pictures.py QUILLON"""
import os
import subprocess
import sys
import tempfile

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screenshot_text  # noqa: E402

QUILLON = sys.argv[1]
PICTURES = [("light", 0), ("dark", 1)]


def distance(a, b):
    """Levenshtein distance in characters."""
    previous = list(range(len(b) + 1))
    for i, ca in enumerate(a, 1):
        current = [i]
        for j, cb in enumerate(b, 1):
            current.append(min(previous[j] + 1, current[j - 1] + 1,
                               previous[j - 1] + (ca != cb)))
        previous = current
    return previous[-1]


def normal(text):
    # Chinese is written without spaces; English spacing counts, once.
    if screenshot_text.is_chinese(text):
        return "".join(text.split())
    return " ".join(text.split())


def accuracy(truth, lines):
    t = normal(truth)
    best = min(distance(t, normal(line)) for line in lines) if lines else len(t)
    return max(0.0, 1.0 - best / len(t))


def changed_share(before, after, box):
    left, top, right, bottom = (int(round(v)) for v in box)
    total = changed = 0
    for y in range(top, bottom):
        for x in range(left, right):
            total += 1
            changed += before.getpixel((x, y)) != after.getpixel((x, y))
    return changed / total if total else 1.0


def run(args, **kw):
    return subprocess.run([QUILLON] + args, capture_output=True, **kw)


def main():
    failures = []
    # A fixed time in the PNG files, so two runs write the same bytes.
    env = dict(os.environ, HOME=tempfile.mkdtemp(), SOURCE_DATE_EPOCH="0")
    with tempfile.TemporaryDirectory() as folder:
        scores = {"en": [], "zh": []}
        secrets = plain = touched = 0
        for theme, variant in PICTURES:
            image, lines = screenshot_text.make_picture(theme, variant)
            source = os.path.join(folder, f"{theme}.png")
            image.save(source)
            read = run(["text", source], env=env)
            if read.returncode != 0:
                failures.append(f"text {theme}: exit {read.returncode}: {read.stderr.decode()}")
                continue
            printed = read.stdout.decode("utf-8").splitlines()
            for line in lines:
                score = accuracy(line["text"], printed)
                language = "zh" if screenshot_text.is_chinese(line["text"]) else "en"
                scores[language].append(score)
                if score < 0.9:
                    print(f"  {theme}: read poorly ({score:.2f}): {line['text']}")

            hidden = os.path.join(folder, f"{theme}-hidden.png")
            done = run(["process", source, "--redact-text", "all", "-o", hidden], env=env)
            if done.returncode != 0:
                failures.append(f"process {theme}: exit {done.returncode}: {done.stderr.decode()}")
                continue
            summary = done.stderr.decode()
            for line in lines:
                if line["kind"] and line["secret"] in summary:
                    failures.append(f"{theme}: the summary shows the text: {summary}")
            after = Image.open(hidden).convert("RGB")
            for line in lines:
                if line["kind"]:
                    secrets += 1
                    share = changed_share(image, after, line["secret_box"])
                    if share < 0.9:
                        failures.append(f"{theme}: {line['kind']} {line['text']!r}: only "
                                        f"{share:.0%} of its box hidden")
                else:
                    plain += 1
                    if changed_share(image, after, line["box"]) > 0:
                        touched += 1
                        print(f"  {theme}: plain line touched: {line['text']}")
        for language, minimum in (("en", 0.98), ("zh", 0.95)):
            values = scores[language]
            mean = sum(values) / len(values) if values else 0.0
            print(f"{language} character accuracy {mean:.4f} over {len(values)} lines")
            if mean < minimum:
                failures.append(f"{language} character accuracy {mean:.4f} < {minimum}")
        print(f"secrets {secrets}, plain lines {plain}, plain lines touched {touched}")
        if touched > 0.03 * plain:
            failures.append(f"{touched} of {plain} plain lines touched")

        # Nothing to read: the same bytes as without the option.
        blank = os.path.join(folder, "blank.png")
        Image.new("RGB", (320, 200), (236, 240, 244)).save(blank)
        outputs = []
        for extra in ([], ["--redact-text", "all", "--redact-match", "[0-9]+"]):
            out = os.path.join(folder, f"blank-out{len(outputs)}.png")
            done = run(["process", blank, "-o", out] + extra, env=env)
            if done.returncode != 0:
                failures.append(f"process {extra}: exit {done.returncode}: {done.stderr.decode()}")
            outputs.append(open(out, "rb").read() if done.returncode == 0 else b"")
        if outputs[0] != outputs[1]:
            failures.append(f"a picture without text was changed by --redact-text "
                            f"({len(outputs[0])} and {len(outputs[1])} bytes)")

        # Bad usage names what is wrong; missing data is a failure.
        source = os.path.join(folder, "light.png")
        for args, status, named in (
                (["--redact-text", "email,phones"], 2, "phones"),
                (["--redact-text", ""], 2, "--redact-text"),
                (["--redact-match", "(unclosed"], 2, "(unclosed"),
                (["--redact-match", "a{2,1}"], 2, "a{2,1}")):
            done = run(["process", source, "-o", os.path.join(folder, "x.png")] + args, env=env)
            if done.returncode != status or named.encode() not in done.stderr:
                failures.append(f"{args}: exit {done.returncode}, {done.stderr.decode()!r}")
        empty = os.path.join(folder, "no-data")
        os.mkdir(empty)
        done = run(["text", source], env=dict(env, TESSDATA_PREFIX=empty))
        if done.returncode != 1 or "tesseract-ocr-chi-sim" not in done.stderr.decode():
            failures.append(f"missing data: exit {done.returncode}, {done.stderr.decode()!r}")

    for f in failures:
        print("FAIL:", f)
    sys.exit(1 if failures else 0)


main()
