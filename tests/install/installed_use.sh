#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program as a user meets it once installed: `cmake --install` into a
# staging prefix made read-only, run as a user who is not root (nobody, when
# this runs as root) with a home of its own. Shipped accents are found, the
# user's files go to the XDG data folder and the automatic save to the
# pictures folder, read-only commands make no folder, pictures go through
# pipes, nothing is written under the prefix, and what was installed for the
# desktop passes the desktop's own validators. With a package (argument 2,
# from scripts/package), its unpacked copy is run the same way.
#
# Usage: tests/install/installed_use.sh BUILD_DIR [PACKAGE.deb]
set -euo pipefail
# Debian's own tools first (its python3 has the PIL of scripts/setup).
export PATH=/usr/bin:/bin:$PATH
build=$(realpath "$1")
package=${2:+$(realpath "$2")}
work=$(mktemp -d /tmp/quillon-install-XXXXXX)
chmod 755 "$work"
xvfb=""
cleanup() {
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  chmod -R u+w "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
passes=0
pass() { passes=$((passes + 1)); echo "ok: $*"; }
fail() { failures=$((failures + 1)); echo "FAILED: $*"; }
check() {  # check WHAT COMMAND...: passes when the command succeeds
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}
fails() { ! "$@" 2> /dev/null; }
quietly() {  # runs a command, showing what it printed only when it fails
  local output
  output=$("$@" 2>&1) || { printf '%s\n' "$output"; return 1; }
}

stage=$work/stage
cmake --install "$build" --prefix "$stage/usr" > /dev/null
prefix_state() { find "$stage" -printf '%p %s %m %T@\n' | sort; }
chmod -R a-w "$stage"
before=$(prefix_state)

home=$work/home
mkdir -p "$home"
user=()
if [[ $(id -u) -eq 0 ]]; then
  chown 65534:65534 "$home"
  user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
# The user's session: its own home and XDG folders, nothing from ours.
as_user() {
  env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 XDG_DATA_HOME="$home/.local/share" \
    XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home/run" ${DISPLAY:+DISPLAY=$DISPLAY} \
    ${EXTRA_ENV:+$EXTRA_ENV} "${user[@]}" "$@"
}
quillon=$stage/usr/bin/quillon
# Folders under the home, to tell that a command made none.
folders() { (cd "$home" && find . -mindepth 1 -type d | sort); }

# A picture to work on.
python3 -c "
from PIL import Image
im = Image.new('RGB', (61, 37))
im.putdata([((x * 7) % 256, (y * 11) % 256, (x * y) % 256) for y in range(37) for x in range(61)])
im.save('$work/in.png')"
chmod 644 "$work/in.png"

# Read-only commands make no folder.
as_user mkdir -p "$home/run" "$home/out"
chmod 700 "$home/run" 2>/dev/null || true
empty=$(folders)
as_user "$quillon" presets list > /dev/null
as_user "$quillon" filters list > /dev/null
as_user "$quillon" convert "$work/in.png" "$home/out/a.bmp"
as_user "$quillon" process "$work/in.png" -o "$home/out/b.png" --set Settings/Shadow=1
check "presets list, filters list, convert and process make no folder" test "$(folders)" = "$empty"

# A shipped accent, by name, from the read-only prefix.
check "process --accent with a shipped accent" \
  as_user "$quillon" process "$work/in.png" --accent 03-红圈@20,20 -o "$home/out/accent.png"
check "the accent was stamped" \
  python3 -c "
from PIL import Image
a = Image.open('$work/in.png').convert('RGB'); b = Image.open('$home/out/accent.png').convert('RGB')
raise SystemExit(a.tobytes() == b.tobytes())"

# The user's presets go to the XDG data folder, and a name GBK cannot hold is refused.
as_user "$quillon" presets add 阴影 --set Settings/Shadow=1
check "presets add writes \$XDG_DATA_HOME/Quillon/presets.lib" \
  test -f "$home/.local/share/Quillon/presets.lib"
check "the preset is listed" test "$(as_user "$quillon" presets list)" = "阴影"
set +e
refused=$(as_user "$quillon" presets add "a😀b" 2>&1)
status=$?
set -e
check "a name with no GBK form exits 2 with one line" \
  test "$status" -eq 2 -a "$(printf '%s\n' "$refused" | wc -l)" -eq 1
check "the refused name was not stored" test "$(as_user "$quillon" presets list)" = "阴影"

# Pictures through pipes.
as_user "$quillon" convert "$work/in.png" - --format png | as_user "$quillon" convert - "$home/out/piped.bmp"
check "convert - | convert - gives the file's bytes" cmp -s "$home/out/piped.bmp" "$home/out/a.bmp"
check "convert to - writes a PNG of the input's pixels" \
  python3 -c "
import io, subprocess, sys
from PIL import Image
out = subprocess.run(sys.argv[1:], check=True, capture_output=True).stdout
a = Image.open('$work/in.png').convert('RGB'); b = Image.open(io.BytesIO(out))
raise SystemExit(b.format != 'PNG' or a.tobytes() != b.convert('RGB').tobytes())" \
  "${user[@]}" env HOME="$home" "$quillon" convert "$work/in.png" -
# The user's own pipe, as a shell of theirs makes it (another user's pipe cannot be reopened).
as_user sh -c '"$1" convert "$2" /dev/stdout --format bmp | cat' sh "$quillon" "$work/in.png" \
  > "$work/devstdout.bmp"
check "convert to /dev/stdout into a pipe gives the file's bytes" \
  cmp -s "$work/devstdout.bmp" "$home/out/a.bmp"

# The automatic save of a capture lands in the pictures folder xdg-user-dirs names.
mkdir -p "$home/.config"
echo 'XDG_PICTURES_DIR="$HOME/图片"' > "$home/.config/user-dirs.dirs"
chown -R --reference="$home" "$home/.config"
exec 3< <(exec Xvfb -displayfd 1 -screen 0 320x200x24 -nolisten tcp 2> /dev/null)
xvfb=$!
read -r -t 20 number <&3
DISPLAY=:$number
printed=$(DISPLAY=$DISPLAY as_user "$quillon" capture full --delay 0)
check "capture writes snap1.bmp in the pictures folder" test -f "$home/图片/snap1.bmp"
check "capture prints the name it wrote" test "$printed" = "$home/图片/snap1.bmp"
DISPLAY=$DISPLAY as_user "$quillon" capture full --delay 0 -o - --format png > "$work/screen.png"
check "capture -o - writes a PNG of the screen" \
  python3 -c "from PIL import Image; im = Image.open('$work/screen.png'); raise SystemExit(im.size != (320, 200))"
unset DISPLAY

# A copy of the program elsewhere finds the shipped data along XDG_DATA_DIRS.
mkdir -p "$work/elsewhere"
cp "$quillon" "$work/elsewhere/quillon"
EXTRA_ENV="XDG_DATA_DIRS=$work/nothing" check "a copy without share/ beside it finds no accent" \
  fails as_user "$work/elsewhere/quillon" process "$work/in.png" --accent 03-红圈@20,20 \
  -o "$home/out/x.png"
EXTRA_ENV="XDG_DATA_DIRS=$stage/usr/share" check "XDG_DATA_DIRS leads it to the shipped accents" \
  as_user "$work/elsewhere/quillon" process "$work/in.png" --accent 03-红圈@20,20 \
  -o "$home/out/x.png"

# What was installed for the desktop passes the desktop's validators.
share=$stage/usr/share
check "desktop-file-validate accepts the desktop entry" \
  quietly desktop-file-validate "$share"/applications/*.desktop
check "appstreamcli validate accepts the metainfo" \
  quietly appstreamcli validate --no-net "$share"/metainfo/*.metainfo.xml
man_warnings=$(MANWIDTH=80 man --warnings -l "$share/man/man1/quillon.1.gz" 2>&1 > /dev/null)
check "man -l shows the manual page without warnings" test -z "$man_warnings"

# The completions offer the user's preset names.
names=$(as_user bash -c "source '$share/bash-completion/completions/quillon'
  PATH='$stage/usr/bin':\$PATH; COMP_WORDS=(quillon process --preset ''); COMP_CWORD=3
  _quillon; printf '%s\n' \"\${COMPREPLY[@]}\"")
check "bash completes preset names" test "$names" = "阴影"
names=$(EXTRA_ENV="XDG_DATA_DIRS=$share" as_user fish -c \
  "set PATH '$stage/usr/bin' \$PATH; complete -C'quillon presets show '")
check "fish completes preset names" test "$names" = "阴影"
zsh_folder=$(dirname "$share"/zsh/*/_quillon)  # vendor-completions for /usr, else site-functions
check "zsh takes the completion for quillon" as_user zsh -fc \
  "fpath=('$zsh_folder' \$fpath); autoload -U compinit; compinit -u -D
   (( \${+_comps[quillon]} ))"

# A read-only portable copy keeps the user's files in the XDG data folder.
mkdir -p "$work/portable"
cp "$quillon" "$work/portable/quillon"
touch "$work/portable/portable"
chmod -R a-w "$work/portable"
as_user "$work/portable/quillon" presets add portable-one
check "a read-only portable copy saves presets in the XDG data folder" \
  test "$(as_user "$work/portable/quillon" presets list)" = "$(printf '阴影\nportable-one')"

check "nothing was written under the prefix" test "$(prefix_state)" = "$before"

# The package's own copy of the program works the same way.
if [[ -n $package ]]; then
  dpkg-deb -x "$package" "$work/deb"
  chmod -R a-w "$work/deb"
  check "the packaged program stamps a shipped accent" \
    as_user "$work/deb/usr/bin/quillon" process "$work/in.png" --accent 01-箭头@30,18 \
    -o "$home/out/deb.png"
  check "the packaged desktop entry is valid" \
    quietly desktop-file-validate "$work/deb/usr/share/applications/"*.desktop
fi

echo "$passes passed, $failures failed"
[[ $failures -eq 0 ]]
