#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times the effects against the nearest ImageMagick and libvips commands, one thread each,
# on the effect benchmarks' own 3840 x 2160 pictures (screenshot-like and noisy).
#
#   bench/effects/compare.sh [BUILD_DIR]      (default: build)
#
# Our figure is the operation alone (Google Benchmark, effects_bench). A tool's figure is
# its whole-process time for the operation minus its whole-process time for reading the
# same input and writing an output of the same size with no operation (a plain copy, or a
# crop to the result's size for the resizes), so both sides compare the operation alone.
# ImageMagick reads and writes PPM/PGM; vips its own uncompressed .v files. All three run
# single-threaded. ratio = theirs / ours: above 1 we are faster.
set -euo pipefail

build=${1:-build}
bench="$build/bench/effects/effects_bench"
pictures="$build/bench/effects/effects_bench_pictures"
for tool in "$bench" "$pictures"; do
  [ -x "$tool" ] || { echo "compare.sh: build $tool first (ninja -C $build)" >&2; exit 1; }
done
for tool in convert vips hyperfine python3; do
  command -v "$tool" >/dev/null || { echo "compare.sh: $tool is missing (scripts/setup)" >&2; exit 1; }
done

export MAGICK_THREAD_LIMIT=1 VIPS_CONCURRENCY=1
runs=${COMPARE_RUNS:-5}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quillon-compare.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

"$pictures" "$scratch"
for kind in screenshot noisy; do
  vips copy "$scratch/$kind.ppm" "$scratch/$kind.v"
  vips copy "$scratch/$kind-mask.pgm" "$scratch/$kind-mask.v"
done
# A 256-entry lookup table for vips maplut (gamma 1.8) and a 3 x 3 sharpening matrix
# (k = 0.06, as "Sharpen"/"Value" 25 gives) for vips conv.
python3 - "$scratch" <<'PY'
import sys
folder = sys.argv[1]
lut = bytes(min(255, int(255 * (i / 255) ** (1 / 1.8) + 0.5)) for i in range(256))
with open(f"{folder}/lut.pgm", "wb") as f:
    f.write(b"P5\n256 1\n255\n" + lut)
with open(f"{folder}/sharpen.mat", "w") as f:
    f.write("3 3 100 0\n-6 -6 -6\n-6 148 -6\n-6 -6 -6\n")
PY

"$bench" --benchmark_min_time=0.3 --benchmark_format=json \
  --benchmark_filter='BM_(GaussianBlur8|DropShadow|Feather|Buttonize|SharpenRgb|ResizeHalfTriangle|ResizeHalfBox|Resize720Triangle|ToneCurveApply|BrightnessContrast|Gamma|AutoLevels|ConvertToGrey|ColourBoost)/' \
  > "$scratch/ours.json" 2>/dev/null

# Mean whole-process seconds of a command line, in milliseconds.
timed() {
  hyperfine --style none --runs "$runs" --warmup 1 --export-json "$scratch/t.json" \
    -- "$1" >/dev/null 2>&1
  python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["results"][0]["mean"] * 1000)' \
    "$scratch/t.json"
}

# name | our benchmark | input (picture or mask) | ImageMagick options | vips command ("" if none)
# | the tools' no-operation stand-in (crop geometry WxH, or "" for a copy)
operations=(
  "resize 50% triangle|BM_ResizeHalfTriangle|picture|-filter Triangle -resize 50%|resize IN OUT 0.5 --kernel linear|1920x1080"
  "resize 1280x720 triangle|BM_Resize720Triangle|picture|-filter Triangle -resize 1280x720!|resize IN OUT 0.333333333333 --kernel linear|1280x720"
  "resize 50% box|BM_ResizeHalfBox|picture|-filter Box -resize 50%||1920x1080"
  "sharpen|BM_SharpenRgb|picture|-unsharp 0x0.5|conv IN OUT $scratch/sharpen.mat --precision integer"
  "blur sigma 3.2 (mask)|BM_GaussianBlur8|mask|-blur 0x3.2|gaussblur IN OUT 3.2"
  "drop shadow|BM_DropShadow|picture|( +clone -background black -shadow 100x3.2+3+3 ) +swap -background white -layers merge +repage|"
  "auto levels|BM_AutoLevels|picture|-auto-level|"
  "gamma 1.8|BM_Gamma|picture|-gamma 1.8|maplut IN OUT $scratch/lut.pgm"
  "brightness-contrast|BM_BrightnessContrast|picture|-brightness-contrast 0x20|maplut IN OUT $scratch/lut.pgm"
  "tone curve applied|BM_ToneCurveApply|picture|-gamma 1.8|maplut IN OUT $scratch/lut.pgm"
  "grey|BM_ConvertToGrey|picture|-colorspace Gray|colourspace IN OUT b-w"
  "colour boost (~ -modulate)|BM_ColourBoost|picture|-modulate 100,150|"
  "feather (~ -vignette)|BM_Feather|picture|-background white -vignette 0x20|"
  "buttonize (~ -raise)|BM_Buttonize|picture|-raise 6x6|"
)

ours() {
  python3 -c '
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b["name"] == sys.argv[2]:
        print(b["real_time"] if b["time_unit"] == "ms" else b["real_time"] / 1e6)
' "$scratch/ours.json" "$1/$2/real_time"
}

ratio() { python3 -c 'import sys; t, o = map(float, sys.argv[1:]); print(f"{t / o:7.1f}x" if o > 0 else "   n/a")' "$1" "$2"; }
minus() { python3 -c 'import sys; a, b = map(float, sys.argv[1:]); print(max(a - b, 0.0))' "$1" "$2"; }

declare -A noops  # cached no-operation times per tool, input and output size

noop_time() {  # tool input output crop
  local key="$1 $2 $4"
  if [ -z "${noops[$key]:-}" ]; then
    local geometry=${4:-}
    if [ "$1" = magick ]; then
      if [ -n "$geometry" ]; then noops[$key]=$(timed "convert $2 -crop ${geometry}+0+0 +repage $3")
      else noops[$key]=$(timed "convert $2 $3"); fi
    else
      if [ -n "$geometry" ]; then noops[$key]=$(timed "vips crop $2 $3 0 0 ${geometry/x/ }")
      else noops[$key]=$(timed "vips copy $2 $3"); fi
    fi
  fi
  echo "${noops[$key]}"
}

printf '%-28s %-10s %9s %12s %8s %12s %8s\n' operation picture ours_ms magick_ms ratio vips_ms ratio
for line in "${operations[@]}"; do
  IFS='|' read -r name benchmark input magick vipsop crop <<<"$line"
  for kind in screenshot noisy; do
    arg=$([ "$kind" = screenshot ] && echo 0 || echo 1)
    our=$(ours "$benchmark" "$arg")
    if [ "$input" = mask ]; then base="$scratch/$kind-mask"; ext=pgm
    else base="$scratch/$kind"; ext=ppm; fi
    noop_time magick "$base.$ext" "$scratch/out.$ext" "$crop" >/dev/null
    im=$(minus "$(timed "convert $base.$ext $(printf '%q ' $magick) $scratch/out.$ext")" \
      "$(noop_time magick "$base.$ext" "$scratch/out.$ext" "$crop")")
    vips_ms="-"; vips_ratio="-"
    if [ -n "$vipsop" ]; then
      cmd=${vipsop//IN/$base.v}; cmd=${cmd//OUT/$scratch/out.v}
      noop_time vips "$base.v" "$scratch/out.v" "$crop" >/dev/null
      vips_ms=$(minus "$(timed "vips $cmd")" "$(noop_time vips "$base.v" "$scratch/out.v" "$crop")")
      vips_ratio=$(ratio "$vips_ms" "$our")
      vips_ms=$(printf '%.1f' "$vips_ms")
    fi
    printf '%-28s %-10s %9.2f %12.1f %8s %12s %8s\n' "$name" "$kind" "$our" "$im" \
      "$(ratio "$im" "$our")" "$vips_ms" "$vips_ratio"
  done
done
