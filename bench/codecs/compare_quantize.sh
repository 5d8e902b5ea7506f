#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times a 256-colour export of the seeded 3840 x 2160 benchmark picture as whole
# processes, one thread each: our quantiser + GIF writer, ImageMagick
# `convert in.ppm -colors 256 out.gif`, and pngquant to an 8-bit PNG. Prints
# the mean times and how many times faster ours is.
#   usage: bench/codecs/compare_quantize.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-5}
tool="$build/bench/codecs/gif_export_tool"
for cmd in convert pngquant hyperfine python3; do
  command -v "$cmd" >/dev/null || { echo "compare: $cmd not found (scripts/setup installs it)" >&2; exit 1; }
done
[ -x "$tool" ] || { echo "compare: build $tool first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tool" --picture "$work/in.bmp"
convert "$work/in.bmp" "$work/in.ppm"
convert "$work/in.bmp" "$work/in.png"

export MAGICK_THREAD_LIMIT=1 OMP_NUM_THREADS=1
hyperfine --style none --warmup 1 --runs "$runs" --export-json "$work/times.json" \
  -n "quillon quantise + GIF" "$tool $work/in.bmp $work/ours.gif" \
  -n "ImageMagick -colors 256 GIF" "convert $work/in.ppm -colors 256 $work/magick.gif" \
  -n "pngquant 256" "pngquant --force --output $work/pngquant.png 256 $work/in.png"

python3 - "$work/times.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
ours = results[0]["mean"]
for r in results:
    print(f'{r["command"]:<30} {r["mean"] * 1000:9.1f} ms  (± {r["stddev"] * 1000:.1f})')
for r in results[1:]:
    print(f'ours is {r["mean"] / ours:5.2f}x faster than {r["command"]}')
PY
