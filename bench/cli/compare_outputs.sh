#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that a build writes what an earlier build wrote: every export format, with the
# pipeline off and with most of it on, for the 3840 x 2160 benchmark pictures and an odd
# size. JPEG, BMP and GIF files must be byte-identical; PNG files must decode to the same
# pixels (their compressed data may differ); every file must be the same for -j 1 and
# for every core.
# usage: bench/cli/compare_outputs.sh EARLIER_QUILLON [BUILD_DIR]   (default: build)
set -euo pipefail
old=$(realpath "${1:?the quillon of the earlier build}")
build=$(cd "${2:-build}" && pwd)
new="$build/bin/quillon"
run="$build/bench/codecs/codec_run"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export XDG_CONFIG_HOME="$work/config" SOURCE_DATE_EPOCH=0
"$run" picture photo.ppm
"$run" picture shot.ppm screenshot
"$run" png-encode photo.ppm photo.png
"$run" png-encode shot.ppm shot.png
convert -size 333x211 plasma:fractal -seed 3 odd.png
effects=(--set Settings/Resize=1 --set Resize/Type=0 --set Resize/Percent=63
         --set Settings/Sharpen=1 --set Settings/PhotoFilter=1 --set Settings/AutoLevel=1
         --set Settings/Gamma=1 --set Settings/DGamma=1.3 --set Settings/Butonize=1
         --set Settings/Border=1 --set Settings/Shadow=1)
failures=0
for input in shot.png photo.png odd.png; do
  for format in jpg png png8 bmp bmp8 bmp4 gif; do
    for pipeline in off on; do
      sets=(); [ "$pipeline" = on ] && sets=("${effects[@]}")
      "$old" process "$input" -o "old.$format" --format "$format" "${sets[@]}"
      "$new" process "$input" -o "one.$format" --format "$format" -j 1 "${sets[@]}"
      "$new" process "$input" -o "all.$format" --format "$format" "${sets[@]}"
      what="$input $format, pipeline $pipeline"
      cmp -s "one.$format" "all.$format" || { echo "differs between -j 1 and all cores: $what"; failures=$((failures + 1)); }
      if [[ $format == png* ]]; then
        "$run" png-decode "old.$format" old.ppm
        "$run" png-decode "one.$format" one.ppm
        cmp -s old.ppm one.ppm || { echo "pixels differ: $what"; failures=$((failures + 1)); }
      else
        cmp -s "old.$format" "one.$format" || { echo "bytes differ: $what"; failures=$((failures + 1)); }
      fi
    done
  done
done
echo "compare_outputs: $failures differences in 42 outputs"
[ "$failures" -eq 0 ]
