#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whole-process time of `quillon process` on one 3840 x 2160 screenshot PNG written as BMP,
# one thread on every side, against ImageMagick (MAGICK_THREAD_LIMIT=1) and, for the
# resize, libvips (VIPS_CONCURRENCY=1, written as PPM: vips has no BMP writer of its own).
# Each output is removed before each run, so every side writes a new file. Prints the
# mean times and ours / theirs (below 1: ours is faster), then ours on every core.
# usage: bench/cli/process_whole.sh [BUILD_DIR] [RUNS]   (default: build, 10)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-10}
quillon="$build/bin/quillon"
run="$build/bench/codecs/codec_run"
for tool in "$quillon" "$run"; do
  [ -x "$tool" ] || { echo "process_whole.sh: build $tool first" >&2; exit 1; }
done
for tool in hyperfine convert vips python3; do
  command -v "$tool" >/dev/null || { echo "process_whole.sh: $tool missing (scripts/setup)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export XDG_CONFIG_HOME="$work/config" MAGICK_THREAD_LIMIT=1 VIPS_CONCURRENCY=1 OMP_NUM_THREADS=1
"$run" picture shot.ppm screenshot
"$run" png-encode shot.ppm shot.png

# name | our settings | ImageMagick options | vips operation ("" for none)
rows=(
  "copy||||"
  "resize 50%|--set Settings/Resize=1 --set Resize/Type=0 --set Resize/Percent=50 --set Resize/Filter=0|-filter Triangle -resize 50%|resize shot.png v.ppm 0.5 --kernel linear"
  "sharpen|--set Settings/Sharpen=1 --set Sharpen/Value=25|-unsharp 0x0.5|"
  "filter|--set Settings/PhotoFilter=1 --set Settings/AutoLevel=1 --set Settings/Gamma=1 --set Settings/DGamma=1.8 --set Settings/Contrast=1 --set Settings/IContrast=20|-auto-level -gamma 1.8 -brightness-contrast 0x20|"
  "shadow|--set Settings/Shadow=1|\\( +clone -background black -shadow 100x3.2+3+3 \\) +swap -background white -layers merge +repage|"
)

mean() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["results"][int(sys.argv[2])]["mean"] * 1000)' "$@"; }

printf '%-12s %9s %9s %7s %9s %7s %11s\n' row ours_ms magick_ms ratio vips_ms ratio all_cores_ms
for line in "${rows[@]}"; do
  IFS='|' read -r name sets magick vipsop _ <<<"$line"
  commands=(-n ours "$quillon process shot.png -o q.bmp -j 1 $sets"
            -n magick "convert shot.png $magick m.bmp"
            -n all "$quillon process shot.png -o q.bmp $sets")
  [ -n "$vipsop" ] && commands+=(-n vips "vips $vipsop")
  hyperfine --style none --warmup 2 --runs "$runs" --prepare "rm -f q.bmp m.bmp v.ppm" \
    --export-json t.json "${commands[@]}" >/dev/null 2>hyperfine.log
  ours=$(mean t.json 0); im=$(mean t.json 1); all=$(mean t.json 2)
  if [ -n "$vipsop" ]; then v=$(mean t.json 3); else v=""; fi
  python3 - "$name" "$ours" "$im" "$all" "$v" <<'PY'
import sys
name, ours, im, every, v = sys.argv[1], *map(float, sys.argv[2:5]), sys.argv[5]
vips = f"{float(v):9.1f} {ours / float(v):7.2f}" if v else f"{'':9} {'':7}"
print(f"{name:<12} {ours:9.1f} {im:9.1f} {ours / im:7.2f} {vips} {every:11.1f}")
PY
done
