#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# `quillon capture full --delay 0 -o x.png` against `scrot -o x.png` on a private Xvfb
# screen (1920 x 1080 unless given) showing the benchmark screenshot: the mean
# whole-process times, ours / scrot (below 1: ours is faster), both file sizes, and
# whether both files decode to the same pixels.
# usage: bench/capture/capture_vs_scrot.sh [BUILD_DIR] [RUNS] [WIDTHxHEIGHT]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-20}
size=${3:-1920x1080}
quillon="$build/bin/quillon"
run="$build/bench/codecs/codec_run"
for tool in hyperfine scrot Xvfb display python3; do
  command -v "$tool" >/dev/null || { echo "capture_vs_scrot.sh: $tool missing (scripts/setup)" >&2; exit 1; }
done
work=$(mktemp -d)
xvfb=""
cleanup() {
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 "${size}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
read -r -u "$fd" number
exec {fd}>&-
export DISPLAY=":$number" XDG_CONFIG_HOME="$work/config"
"$run" picture "$work/desktop.ppm" screenshot
display -window root -resize "${size}!" "$work/desktop.ppm" || true  # exits 1 on the root

hyperfine -N --style none --warmup 3 --runs "$runs" --prepare "rm -f $work/q.png $work/s.png" \
  --export-json "$work/t.json" -n quillon "$quillon capture full --delay 0 -o $work/q.png" \
  -n scrot "scrot -o $work/s.png" >/dev/null 2>"$work/hyperfine.log"
"$quillon" capture full --delay 0 -o "$work/q.png" >/dev/null
scrot -o "$work/s.png"
"$run" png-decode "$work/q.png" "$work/q.ppm"
"$run" png-decode "$work/s.png" "$work/s.ppm"
if cmp -s "$work/q.ppm" "$work/s.ppm"; then pixels="same pixels"; else pixels="DIFFERENT pixels"; fi
python3 - "$work" "$size" "$pixels" <<'PY'
import json, os, sys
work, size, pixels = sys.argv[1], sys.argv[2], sys.argv[3]
r = {x["command"]: x["mean"] * 1000 for x in json.load(open(f"{work}/t.json"))["results"]}
q, s = os.path.getsize(f"{work}/q.png"), os.path.getsize(f"{work}/s.png")
print(f"capture full {size}: quillon {r['quillon']:.1f} ms, scrot {r['scrot']:.1f} ms, "
      f"ratio {r['quillon'] / r['scrot']:.2f}; files {q // 1024} KiB and {s // 1024} KiB "
      f"({q / s:.3f}); {pixels}")
PY
