#!/usr/bin/env bash
# Measures how much processor the game in a window takes: processor seconds (every thread,
# the software renderer's included) per second of wall time, in three states:
#   main    the main screen as the game opens, nobody touching it
#   board   a board in play after a tap, at rest
#   drag    a knob held and dragged round in circles (the frame rate is printed too)
#
#   tools/cpu_use.sh [--exe PATH] [--seconds N] [--level N]
#
# Without a DISPLAY the run goes under xvfb-run. Needs xdotool (apt-get install -y xvfb
# xdotool). 1.00 is one whole core.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exe="$root/build/app/windlass"
seconds=10
level=1
while (($#)); do
  case "$1" in
    --exe) exe="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --level) level="$2"; shift 2 ;;
    -h | --help) sed -n '2,11p' "$0"; exit 0 ;;
    *) echo "cpu_use: unknown option $1" >&2; exit 2 ;;
  esac
done
[[ -x "$exe" ]] || { echo "cpu_use: no game at $exe (build first, or --exe)" >&2; exit 2; }
command -v xdotool >/dev/null || { echo "cpu_use: needs xdotool" >&2; exit 2; }
if [[ -z "${DISPLAY:-}" ]]; then
  command -v xvfb-run >/dev/null || { echo "cpu_use: no DISPLAY and no xvfb-run" >&2; exit 2; }
  exec xvfb-run -a -s "-screen 0 1080x1920x24" "$0" --exe "$exe" --seconds "$seconds" \
    --level "$level"
fi

work="$(mktemp -d)"
game=""
cleanup() {
  [[ -n "$game" ]] && kill "$game" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export SDL_AUDIODRIVER=dummy

ticks="$(getconf CLK_TCK)"
# utime + stime of the whole process, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Processor seconds per wall second over `seconds`, while the optional command runs.
sample() {
  local before after t0 t1
  before="$(cpu_ticks "$game")"
  t0="$(date +%s.%N)"
  if (($# > 0)); then "$@"; else sleep "$seconds"; fi
  t1="$(date +%s.%N)"
  after="$(cpu_ticks "$game")"
  awk -v a="$before" -v b="$after" -v t0="$t0" -v t1="$t1" -v hz="$ticks" \
    'BEGIN { printf "%.3f", (b - a) / hz / (t1 - t0) }'
}

echo "{\"prefs\": {\"LevelNum\": $level}, \"steps\": []}" >"$work/set.json"
"$exe" sim --prefs "$work/prefs.db" "$work/set.json" >/dev/null
verbose=()
"$exe" --help | grep -q -- --verbose && verbose=(--verbose)  # older builds have no levels
"$exe" --prefs "$work/prefs.db" "${verbose[@]}" >"$work/game.log" 2>&1 &
game=$!
wid="$(timeout 20 xdotool search --sync --onlyvisible --name '^Windlass$' | head -n1)" ||
  { echo "cpu_use: no game window" >&2; cat "$work/game.log" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$wid")"  # X Y WIDTH HEIGHT
sleep 3
echo "main screen: $(sample) of a core"

# A tap where the level's first press goes starts play without touching a rope.
"$exe" mouse-path --level "$level" --window "${WIDTH}x${HEIGHT}" >"$work/path.txt"
read -r _ _ kx ky < <(grep '^down' "$work/path.txt" | head -n1)
kx="$(printf %.0f "$kx")"
ky="$(printf %.0f "$ky")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 8)) click 1
sleep 3
echo "board at rest: $(sample) of a core"

# Circles of a quarter of the window's width round the knob, one step a 60th of a second.
drag() {
  python3 - "$((X + kx))" "$((Y + ky))" "$((WIDTH / 4))" "$seconds" >"$work/drag.xdo" <<'EOF'
import math, sys
cx, cy, r, seconds = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4])
print(f"mousemove {cx} {cy}")
print("mousedown 1")
for i in range(int(seconds * 60)):
    a = i / 60 * 2 * math.pi * 0.5
    print(f"mousemove {cx + round(r * math.sin(a))} {cy + round(r * (1 - math.cos(a)))}")
    print("sleep 0.0166")
print("mouseup 1")
EOF
  xdotool "$work/drag.xdo"
}
echo "dragging: $(sample drag) of a core"
sleep 2  # the knob settles and the window comes to rest
kill -TERM "$game" 2>/dev/null || true
wait "$game" || true
game=""
# The frame rate while the knob moved, and the frames drawn and left undrawn in the whole run.
grep -h "at rest after" "$work/game.log" | tail -n1 || true
grep -h "left undrawn" "$work/game.log" || true
