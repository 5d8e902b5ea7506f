#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times `quillon process` on screenshot-sized PNGs (1920 x 1080) with resize 50 %,
# sharpen and drop shadow, written as PNG, against ImageMagick's mogrify (all
# cores) and a libvips shell loop, and checks that the output is the same for
# one job and for every core. Usage: bench/cli/process_vs_tools.sh BUILD_DIR [COUNT] [RUNS]
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
count=${2:-200}
runs=${3:-3}
quillon="$build/bin/quillon"
jobs=$(nproc)
[ -x "$quillon" ] || { echo "no $quillon: build first" >&2; exit 1; }
for tool in hyperfine mogrify vips; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in"
# A private profile: the user's saved settings must not change the work.
export XDG_CONFIG_HOME="$work/config"

# Screenshot-like pictures: flat window areas, bars, text and a photo-like
# corner, different in each picture so no tool can reuse work.
make_one() {
  local i=$1 out=$2
  convert -size 1920x1080 xc:"rgb($((200 + i % 50)),$((210 + i % 40)),220)" \
    -fill "rgb(40,70,$((120 + i % 100)))" -draw "rectangle 0,0 1920,36" \
    -fill white -draw "rectangle $((100 + i)),80 $((1300 + i)),1000" \
    -fill "rgb(230,230,230)" -draw "rectangle 0,1040 1920,1080" \
    -fill black -pointsize 18 \
    -draw "text $((140 + i)),140 'Quillon benchmark window $i: the quick brown fox jumps over the lazy dog'" \
    -draw "text $((140 + i)),180 'Settings  Presets  Resize 50%  Sharpen  Shadow  0123456789'" \
    \( -size 500x400 plasma:fractal -seed "$i" \) -geometry +1380+560 -composite \
    "$out"
}
export -f make_one
seq 1 "$count" | xargs -P "$jobs" -I{} bash -c 'make_one {} "$0/in/shot{}.png"' "$work"
echo "inputs: $count PNG files of 1920 x 1080 ($(du -sh "$work/in" | cut -f1))"

sets=(--set Settings/Resize=1 --set Resize/Type=0 --set Resize/Percent=50
      --set Settings/Sharpen=1 --set Settings/Shadow=1 --set Settings/PhotoFilter=0
      --set Settings/Border=0 --set Settings/Feather=0 --set Settings/Butonize=0)

# Output identical whatever the number of jobs.
"$quillon" process "$work"/in/*.png --outdir "$work/j1" -j 1 "${sets[@]}"
"$quillon" process "$work"/in/*.png --outdir "$work/jn" -j "$jobs" "${sets[@]}"
# PNG files carry the second they were written (tIME); everything else must match.
if python3 - "$work/j1" "$work/jn" <<'PY'
import os, struct, sys
def chunks(path):
    data = open(path, "rb").read()
    at, out = 8, []
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        if kind != b"tIME":
            out.append(data[at:at + 12 + length])
        at += 12 + length
    return data[:8], out
a, b = sys.argv[1], sys.argv[2]
names = sorted(os.listdir(a))
sys.exit(0 if names == sorted(os.listdir(b)) and
         all(chunks(os.path.join(a, n)) == chunks(os.path.join(b, n)) for n in names) else 1)
PY
then
  echo "outputs with -j 1 and -j $jobs: identical (apart from the PNG write time)"
else
  echo "outputs with -j 1 and -j $jobs: DIFFERENT" >&2; exit 1
fi

# ImageMagick: resize, sharpen, then a shadow made the same way (a blurred
# offset copy under the picture on a white canvas) is not expressible in
# mogrify; the same amount of work per picture is a blurred border canvas.
# mogrify runs its own threads over all cores.
im_cmd="rm -rf '$work/im' && mkdir '$work/im' && mogrify -path '$work/im' -format png \
  -resize 50% -sharpen 0x1 -bordercolor white -border 12 -blur 0x3 '$work'/in/*.png"
# The faithful ImageMagick shadow, one convert per picture, one per core.
im_shadow_cmd="rm -rf '$work/ims' && mkdir '$work/ims' && ls '$work'/in/*.png | \
  xargs -P $jobs -I{} sh -c 'convert {} -resize 50% -sharpen 0x1 \\( +clone -background black \
  -shadow 60x3+5+5 \\) +swap -background white -layers merge +repage $work/ims/\$(basename {})'"
# libvips in a shell loop: resize, sharpen, then the shadow's blur over the
# enlarged canvas, one picture after another (vips threads each one itself).
vips_cmd="rm -rf '$work/vips' && mkdir '$work/vips' && for f in '$work'/in/*.png; do \
  b=\$(basename \$f .png); vips resize \$f '$work/vips/'\$b-r.v 0.5 && \
  vips sharpen '$work/vips/'\$b-r.v '$work/vips/'\$b-s.v && \
  vips embed '$work/vips/'\$b-s.v '$work/vips/'\$b-e.v 12 12 984 564 --extend white && \
  vips gaussblur '$work/vips/'\$b-e.v '$work/vips/'\$b.png 3 && rm '$work/vips/'\$b-*.v; done"
q_cmd="rm -rf '$work/q' && '$quillon' process '$work'/in/*.png --outdir '$work/q' ${sets[*]}"

hyperfine --runs "$runs" --export-json "$work/times.json" \
  -n "quillon process -j $jobs" "$q_cmd" \
  -n "mogrify (all cores)" "$im_cmd" \
  -n "convert with -shadow, xargs -P $jobs" "$im_shadow_cmd" \
  -n "libvips shell loop" "$vips_cmd"

python3 - "$work/times.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
q = results[0]["mean"]
for r in results:
    print(f'{r["command"]:<40} {r["mean"]:8.2f} s   {r["mean"] / q:6.2f} x quillon')
PY
