#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times reading the text of 1366 x 768 screenshots (the drawn ones the tests
# use, light and dark) with `quillon text` on every core, on four and on one, and what
# `process --redact-text all` adds to `process`. Prints the machine's load
# beside the figures, as other work on it slows them.
# Usage: bench/cli/text_reading.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
runs=${2:-5}
quillon="$build/bin/quillon"
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export XDG_CONFIG_HOME="$work/config"
/usr/bin/python3 - "$here/tests/cli" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
import screenshot_text
for theme, variant in (("light", 0), ("dark", 1)):
    image, _ = screenshot_text.make_picture(theme, variant)
    image.save(f"{theme}.png")
PY
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
for theme in light dark; do
  hyperfine --warmup 1 --runs "$runs" --export-json "$theme.json" -N \
    -n "text $theme, all cores" "$quillon text $theme.png" \
    -n "text $theme, four cores" "taskset -c 0-3 $quillon text $theme.png" \
    -n "text $theme, one core" "taskset -c 0 $quillon text $theme.png" \
    -n "process $theme" "$quillon process $theme.png -o out.png" \
    -n "process $theme --redact-text all" "$quillon process $theme.png -o out.png --redact-text all"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
