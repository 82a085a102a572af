#!/usr/bin/env bash
# Installs a build into a staging prefix, checks that every file of the usual layout is
# there and that the desktop entry, the AppStream metadata and the man page pass their
# validators, then moves the installed tree somewhere else and plays a picture from it
# there: the program must find its own assets next to itself, not the build's checkout.
#
#   tests/app/install_check.sh BUILD_DIR [OUT.png]
set -euo pipefail

build="$1"
keep="${2:-}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "install check: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$work/stage" >/dev/null || fail "cmake --install failed"
id=com.windlass.game
expected=(
  bin/windlass
  share/windlass/assets/Stage/01.json
  share/windlass/assets/Stage/50.json
  "share/applications/$id.desktop"
  "share/metainfo/$id.metainfo.xml"
  "share/icons/hicolor/scalable/apps/$id.svg"
  share/man/man6/windlass.6
)
for size in 16 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for f in "${expected[@]}"; do
  [[ -f "$work/stage/$f" ]] || fail "the install has no $f"
done
[[ -x "$work/stage/bin/windlass" ]] || fail "bin/windlass is not executable"

desktop-file-validate "$work/stage/share/applications/$id.desktop" ||
  fail "desktop-file-validate refused the desktop entry"
appstreamcli validate --no-net --pedantic "$work/stage/share/metainfo/$id.metainfo.xml" \
  >"$work/appstream.txt" 2>&1 || { cat "$work/appstream.txt" >&2; fail "appstreamcli refused the metadata"; }
grep -q '@PROJECT_VERSION@' "$work/stage/share/metainfo/$id.metainfo.xml" &&
  fail "the metadata's version was not filled in"
man_warnings="$(LC_ALL=C.UTF-8 man --warnings -l "$work/stage/share/man/man6/windlass.6" 2>&1 >/dev/null)"
[[ -z "$man_warnings" ]] || fail "the man page has warnings: $man_warnings"
# Every command the program offers is described in the man page (troff writes - as \-).
commands="$(sed -n '/^\.SH COMMANDS/,/^\.SH KEYS/p' "$work/stage/share/man/man6/windlass.6")"
subcommands() { "$work/stage/bin/windlass" "$@" --help | sed -n '/^Subcommands:/,$p' | awk 'NR > 1 && NF {print $1}'; }
while read -r cmd; do
  grep -qF -- "${cmd//-/\\-}" <<<"$commands" || fail "the man page does not describe '$cmd'"
  while read -r sub; do
    grep -qF -- "$cmd ${sub//-/\\-}" <<<"$commands" ||
      fail "the man page does not describe '$cmd $sub'"
  done < <(subcommands "$cmd")
done < <(subcommands)

# The installed tree moved away from where it was installed, run from an unrelated folder
# with nothing pointing at the assets.
mkdir -p "$work/elsewhere"
mv "$work/stage" "$work/elsewhere/windlass"
prefix="$work/elsewhere/windlass"
cd "$work"
unset WINDLASS_ASSETS
SDL_VIDEODRIVER=offscreen "$prefix/bin/windlass" --verbose shot --level 2 --size 270x480 \
  --out "$work/board.png" >"$work/shot.log" 2>&1 || { cat "$work/shot.log" >&2; fail "windlass shot failed"; }
grep -q "Assets from $prefix/share/windlass/assets\$" "$work/shot.log" ||
  { grep "Assets from" "$work/shot.log" >&2; fail "the moved program did not use its own assets"; }
python3 - "$work/board.png" <<'EOF' || fail "the picture is not a 270x480 PNG of a board"
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n"
width, height = struct.unpack(">II", data[16:24])
assert (width, height) == (270, 480), (width, height)
# A board is drawn, not one flat colour: the picture holds many distinct byte values.
idat, at = b"", 8
while at < len(data):
    size, kind = struct.unpack(">I4s", data[at:at + 8])
    if kind == b"IDAT":
        idat += data[at + 8:at + 8 + size]
    at += 12 + size
assert len(set(zlib.decompress(idat))) > 64
EOF
[[ -n "$keep" ]] && cp "$work/board.png" "$keep"
echo "install check: the installed layout is complete and the moved program drew a board"
