#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the screen-grab benchmark on private Xvfb screens of 1920 x 1080 and
# 3840 x 2160, and times `quillon capture full` end to end with hyperfine when
# it is installed.  Usage: run_grab_bench.sh BUILD_DIR
set -euo pipefail
build=${1:-build}
bench="$build/bench/capture/screen_grab_bench"
quillon="$build/bin/quillon"
tmp=$(mktemp -d)
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT

for size in 1920x1080 3840x2160; do
  exec {fd}<> <(:)
  Xvfb -displayfd "$fd" -screen 0 "${size}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r -u "$fd" number
  exec {fd}>&-
  export DISPLAY=":$number" XDG_CONFIG_HOME="$tmp/config"
  echo "== $size"
  "$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>&1 | grep -E "median|^Bench|^---"
  if command -v hyperfine >/dev/null; then
    hyperfine --warmup 3 --runs 20 -N "$quillon capture full --delay 0 -o $tmp/full.png" \
      "$quillon capture full --delay 0 -o $tmp/full.bmp"
  fi
  kill "$xvfb_pid"; wait "$xvfb_pid" 2>/dev/null || true; xvfb_pid=""
done
