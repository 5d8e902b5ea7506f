#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The PNG writer against libvips `pngsave --compression 6 --filter all` (one thread),
# whole-process, on the 3840 x 2160 screenshot and photo-desktop benchmark pictures: ours
# on one thread and on every core, the ratio of times (ours / vips; below 1: ours is
# faster) and of file sizes. vips writes through libpng at level 6 with every filter, as
# this program's writer did before it had its own.
# Then the PNG reader against libspng (spng_decode), whole-process, to 8-bit RGB: on the
# files our writer made (strips inflated on every core) and on the files vips made (no
# strips), ours on one thread and on every core, and the ratio ours / libspng; the
# decoded pixels are checked to be the same.
# usage: bench/codecs/compare_png.sh [BUILD_DIR] [RUNS]   (default: build, 10)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-10}
run="$build/bench/codecs/codec_run"
[ -x "$run" ] || { echo "compare_png.sh: build $run first" >&2; exit 1; }
for tool in hyperfine vips python3; do
  command -v "$tool" >/dev/null || { echo "compare_png.sh: $tool missing (scripts/setup)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cores=$(nproc)  # before OMP_NUM_THREADS, which nproc obeys
export VIPS_CONCURRENCY=1 OMP_NUM_THREADS=1
export SOURCE_DATE_EPOCH=0  # the same time chunk in every file we write

printf '%-11s %8s %9s %7s %11s %7s %11s %11s\n' picture vips_ms ours_1_ms ratio \
  ours_all_ms ratio vips_KiB ours_KiB
for kind in screenshot photo; do
  "$run" picture "$kind.ppm" "$kind"
  hyperfine -N --style none --warmup 2 --runs "$runs" --prepare "rm -f v.png o1.png on.png" \
    --export-json t.json \
    -n vips "vips pngsave $kind.ppm v.png --compression 6 --filter all" \
    -n one "env QUILLON_THREADS=1 $run png-encode $kind.ppm o1.png" \
    -n all "env QUILLON_THREADS=$cores $run png-encode $kind.ppm on.png" >/dev/null 2>hyperfine.log
  vips pngsave "$kind.ppm" v.png --compression 6 --filter all
  QUILLON_THREADS=1 "$run" png-encode "$kind.ppm" o1.png
  QUILLON_THREADS="$cores" "$run" png-encode "$kind.ppm" on.png
  cmp o1.png on.png || { echo "compare_png.sh: one thread and $cores differ" >&2; exit 1; }
  python3 - t.json "$kind" v.png o1.png <<'PY'
import json, os, sys
r = {x["command"]: x["mean"] * 1000 for x in json.load(open(sys.argv[1]))["results"]}
v, o, a = r["vips"], r["one"], r["all"]
sv, so = os.path.getsize(sys.argv[3]), os.path.getsize(sys.argv[4])
print(f"{sys.argv[2]:<11} {v:8.1f} {o:9.1f} {o / v:7.2f} {a:11.1f} {a / v:7.3f} "
      f"{sv / 1024:11.1f} {so / 1024:11.1f}   size ratio {so / sv:.4f}")
PY
done

spng="$build/bench/codecs/spng_decode"
[ -x "$spng" ] || { echo "compare_png.sh: build $spng first (libspng-dev)" >&2; exit 1; }
echo
printf '%-16s %8s %9s %7s %11s %7s\n' file spng_ms ours_1_ms ratio ours_all_ms ratio
for kind in screenshot photo; do
  "$run" picture "$kind.ppm" "$kind"
  for maker in ours vips; do
    file=$kind-$maker.png
    if [ "$maker" = ours ]; then
      "$run" png-encode "$kind.ppm" "$file"
    else
      vips pngsave "$kind.ppm" "$file" --compression 6 --filter all
    fi
    "$spng" "$file" s.ppm
    "$run" png-decode "$file" o.ppm
    cmp s.ppm o.ppm || { echo "compare_png.sh: $file decodes differently" >&2; exit 1; }
    hyperfine -N --style none --warmup 2 --runs "$runs" --export-json d.json \
      -n spng "$spng $file /dev/null" \
      -n one "env QUILLON_THREADS=1 $run png-decode $file /dev/null" \
      -n all "env QUILLON_THREADS=$cores $run png-decode $file /dev/null" >/dev/null 2>hyperfine.log
    python3 - d.json "$file" <<'PY'
import json, sys
r = {x["command"]: x["mean"] * 1000 for x in json.load(open(sys.argv[1]))["results"]}
s, o, a = r["spng"], r["one"], r["all"]
print(f"{sys.argv[2]:<16} {s:8.1f} {o:9.1f} {o / s:7.2f} {a:11.1f} {a / s:7.2f}")
PY
  done
done
