#!/usr/bin/env bash
# Plays boards in the real game window with a synthetic mouse, as a player would, and checks
# that each one is won: the stored "LevelNum" must rise by one.
#
#   tools/window_play.sh [--exe PATH] [--out DIR] [--slow F] [--sound] [--replay] [LEVEL...]
#
# LEVELs default to 1-5 and 46-50. For each level the game starts on a fresh preference store
# with that level stored, the mouse plays the board's solution (`windlass mouse-path` turns it
# into window pixels and frame times; xdotool presses, moves in one-frame steps and releases),
# F12 saves a picture in the middle of the first drag (DIR/NN-drag.png) and after the win
# (DIR/NN-won.png), and the game's log is kept as DIR/NN.log. --slow stretches the timing
# (2: half speed). --sound plays with sound on and keeps what the game sent to its sound
# output (SDL's disk audio driver) as DIR/NN-sound.raw, drawn by tools/sound_plot.py as
# DIR/NN-sound.png with its list of sounds in DIR/NN-sound.txt. --replay records each session
# (`windlass --record DIR/NN-session.json --dump DIR/NN-end.json`), replays the recording with
# `windlass sim` and checks that the replay ends where the window did (the same dump, but for
# its log, analytics events, ad calls and sounds, which the window does not collect). Without
# a DISPLAY the whole run goes under xvfb-run.
# Needs xdotool and, without a display, xvfb (apt-get install -y xvfb xdotool).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exe="$root/build/app/windlass"
out="$root/build/window-play"
slow=1
sound=0
replay=0
levels=()
while (($#)); do
  case "$1" in
    --exe) exe="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --slow) slow="$2"; shift 2 ;;
    --sound) sound=1; shift ;;
    --replay) replay=1; shift ;;
    -h|--help) sed -n '2,21p' "$0"; exit 0 ;;
    -*) echo "window_play: unknown option $1" >&2; exit 2 ;;
    *) levels+=("$1"); shift ;;
  esac
done
((${#levels[@]})) || levels=(1 2 3 4 5 46 47 48 49 50)
[[ -x "$exe" ]] || { echo "window_play: no game at $exe (build first, or --exe)" >&2; exit 2; }
command -v xdotool >/dev/null || { echo "window_play: needs xdotool" >&2; exit 2; }

if [[ -z "${DISPLAY:-}" ]]; then
  command -v xvfb-run >/dev/null || { echo "window_play: no DISPLAY and no xvfb-run" >&2; exit 2; }
  extra=()
  ((sound)) && extra+=(--sound)
  ((replay)) && extra+=(--replay)
  exec xvfb-run -a -s "-screen 0 540x960x24" "$0" --exe "$exe" --out "$out" --slow "$slow" \
    "${extra[@]}" "${levels[@]}"
fi

mkdir -p "$out"
work="$(mktemp -d)"
game=""
cleanup() {
  [[ -n "$game" ]] && kill "$game" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# Software GL (Xvfb) would take every core of a shared machine.
export LP_NUM_THREADS="${LP_NUM_THREADS:-4}"

# The stored level of a store file, read from a copy so the reading leaves no trace.
stored_level() {
  cp "$1" "$work/read.db"
  echo '{"steps": [{"dump": "stored"}]}' >"$work/read.json"
  "$exe" sim --prefs "$work/read.db" "$work/read.json" |
    python3 -c 'import json,sys; print(json.loads(sys.stdin.readline())["levelNum"])'
}

# The xdotool commands for a path file: absolute screen points, a sleep for every frame
# between two events, F12 halfway through the first drag. The finger holds still around the
# picture: saving it stalls the game for a few frames, and moves that pile up meanwhile reach
# it at once, so the knob would cut straight across to the finger (past a pin's winding).
xdo_script() {
  local path="$1" wx="$2" wy="$3"
  python3 - "$path" "$wx" "$wy" "$slow" <<'EOF'
import sys
path, wx, wy, slow = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4])
events = [l.split() for l in open(path) if l.strip() and not l.startswith("#")]
first_up = next(i for i, e in enumerate(events) if e[0] == "up")
shot_at = first_up // 2
last = 0
for i, (kind, frame, x, y) in enumerate(events):
    frame = int(frame)
    if frame > last:
        print(f"sleep {(frame - last) / 60 * slow:.4f}")
    last = frame
    print(f"mousemove {wx + round(float(x))} {wy + round(float(y))}")
    if kind == "down":
        print("mousedown 1")
    elif kind == "up":
        # Let the knob come to rest under the finger before letting go.
        print(f"sleep {0.3 * slow:.2f}")
        print("mouseup 1")
    if i == shot_at:
        print(f"sleep {0.3 * slow:.2f}")
        print("key F12")
        print(f"sleep {0.5 * slow:.2f}")
EOF
}

failed=0
for level in "${levels[@]}"; do
  nn="$(printf %02d "$level")"
  prefs="$work/$nn.db"
  echo "{\"prefs\": {\"LevelNum\": $level, \"SoundEnable\": $sound}, \"steps\": []}" \
    >"$work/set.json"
  "$exe" sim --prefs "$prefs" "$work/set.json" >/dev/null
  pics="$work/pics-$nn"
  mkdir -p "$pics"
  audio=(SDL_AUDIODRIVER=dummy)
  ((sound)) && audio=(SDL_AUDIODRIVER=disk "SDL_DISKAUDIOFILE=$out/$nn-sound.raw")
  # No user-dirs.dirs of the machine's user: the pictures folder is the one given here.
  record=()
  ((replay)) && record=(--record "$out/$nn-session.json" --dump "$out/$nn-end.json")
  env "${audio[@]}" XDG_CONFIG_HOME="$work/config" XDG_PICTURES_DIR="$pics" \
    "$exe" --prefs "$prefs" --verbose "${record[@]}" >"$out/$nn.log" 2>&1 &
  game=$!
  wid="$(timeout 20 xdotool search --sync --onlyvisible --name '^Windlass$' | head -n1)" || true
  if [[ -z "$wid" ]]; then
    echo "FAIL  level $level: no game window (see $out/$nn.log)"
    failed=$((failed + 1)); kill "$game" 2>/dev/null || true; wait "$game" || true; game=""
    continue
  fi
  eval "$(xdotool getwindowgeometry --shell "$wid")"  # X Y WIDTH HEIGHT
  for _ in $(seq 50); do grep -q "First frame drawn" "$out/$nn.log" && break; sleep 0.2; done
  # The level settles as it would before a player reaches for it, and the banner (a second
  # after start; the board is framed above it) is up, as `windlass mouse-path` plays it.
  sleep 2
  xdotool windowfocus "$wid" 2>/dev/null || true

  verdict=""
  if ! "$exe" mouse-path --level "$level" --window "${WIDTH}x${HEIGHT}" >"$work/path.txt" \
    2>"$work/path.err"; then
    verdict="the simulator does not win it: $(cat "$work/path.err")"
  else
    xdo_script "$work/path.txt" "$X" "$Y" >"$work/play.xdo"
    xdotool "$work/play.xdo"
    sleep 2  # the success screen comes in
    xdotool key F12
    sleep 1
  fi
  kill "$game" 2>/dev/null || true
  wait "$game" || true
  game=""

  mapfile -t shots < <(sed -n 's/.*Screenshot saved to //p' "$out/$nn.log")
  ((${#shots[@]} >= 1)) && cp "${shots[0]}" "$out/$nn-drag.png"
  ((${#shots[@]} >= 2)) && cp "${shots[-1]}" "$out/$nn-won.png"
  if ((sound)); then
    python3 "$root/tools/sound_plot.py" --raw 44100 --out "$out/$nn-sound.png" \
      "$out/$nn-sound.raw" >"$out/$nn-sound.txt" || verdict="the sound reached full scale"
  fi
  after="$(stored_level "$prefs")"
  if [[ -z "$verdict" && "$after" != "$((level + 1))" ]]; then
    verdict="stored level is $after after the play, not $((level + 1))"
  fi
  if [[ -z "$verdict" ]] && ((replay)); then
    "$exe" sim "$out/$nn-session.json" | tail -n1 >"$out/$nn-replay.json"
    verdict="$(python3 - "$out/$nn-end.json" "$out/$nn-replay.json" <<'EOF'
import json, sys
def game(path):
    d = json.loads(open(path).readline())
    for noise in ("label", "log", "events", "ads", "sounds"):
        d.pop(noise, None)
    return d
live, again = game(sys.argv[1]), game(sys.argv[2])
diff = sorted(k for k in set(live) | set(again) if live.get(k) != again.get(k))
if diff:
    print("the replay ends elsewhere: " + ", ".join(
        f"{k} {json.dumps(live.get(k))[:120]} / {json.dumps(again.get(k))[:120]}" for k in diff))
EOF
)"
  fi
  if [[ -n "$verdict" ]]; then
    echo "FAIL  level $level (window ${WIDTH}x${HEIGHT}): $verdict"
    failed=$((failed + 1))
  else
    replayed=""
    ((replay)) && replayed="; the replay of $nn-session.json ends in the same dump"
    echo "won   level $level (window ${WIDTH}x${HEIGHT}; pictures $out/$nn-drag.png, $nn-won.png$replayed)"
  fi
done
echo "$((${#levels[@]} - failed)) passed, $failed failed"
((failed == 0))
