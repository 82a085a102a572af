#!/usr/bin/env python3
"""Designs boards 11-50 with the route solver in the loop.

Each level's plan (ropes, own pins per rope, where holes and sockets lie, walls, pins to go
round the long way) lays out every rope's intended route first: its own pins stand at the bends
of a winding way from the hole to the socket, so the order and the way round each pin follow
from where they stand. `windlass levels solve` then plays every route class of every rope.
While a rope has more winning classes than the level allows, a foreign pin or an obstacle goes
where it cuts the most of the unwanted winning ropes (as the game laid them) and none of the
intended ones, and the board is solved again. The board keeps the solver's shortest clean
winning drag as its solution and is written once `windlass levels check` passes it.

    tools/boardgen/gen.py --windlass build/app/windlass --out assets/Stage 11 12 13
"""
import argparse
import json
import math
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from colours import confusable  # noqa: E402
from geom import add, sub, mul, norm, length, dot, cross, taut_path, point_seg, seg_seg  # noqa: E402
from shapes import Circle, Poly, box, gap, path_gap  # noqa: E402

PIN_R = 0.3         # own and foreign pins
PHYS = 1.1          # a pin's physical circle is a little above its radius
KNOB_R = 0.3
HOLE_R = 0.32
SOCKET_R = 0.45
TUBE_R = 0.1
XMAX, YMIN, YMAX = 3.0, -5.3, 4.6  # the top of the view lies under the HUD
WALL_W = 0.22
# A wall end this far out meets the knob's reach (the knob keeps its radius off the rim).
RIM_X, RIM_LO, RIM_HI = 2.72, -5.1, 4.5
SPUR_GAP = 0.13  # a wall this near a pin leaves the knob's probe no way between
EDGE = 0.3          # pieces keep this far inside the ground's edge (the board's rim)

# Hole colours: saturated (pins are drawn lighter, and pale pins pass for the grey foreign
# ones), apart from each other for normal and red-green colour-blind sight, and from the grey
# of foreign pins. No red: an invalid rope turns red.
PALETTE = ['#3B71DC', '#DFBB05', '#1FD4F9', '#C322C3', '#DC713B', '#00E676']
COLOUR_IDS = {'#3B71DC': 'blue', '#DFBB05': 'gold', '#1FD4F9': 'cyan', '#C322C3': 'magenta',
              '#DC713B': 'orange', '#00E676': 'green'}

# name, own pins per rope, layout, walls, pins per rope gone round the long way, and the share
# of its route classes a rope may win with (from board 31: at most two classes a rope).
PLANS = {
    11: ('Pairs', [2, 2], 'across', 0, 0),
    12: ('Hook', [2, 3], 'down', 0, 0),
    13: ('Detour', [3], 'up', 1, 0),
    14: ('Slalom', [3, 2], 'mixed', 0, 0),
    15: ('Tight squeeze', [2, 2], 'hub', 0, 0),
    16: ('Three strands', [2, 2, 2], 'up', 0, 0),
    17: ('Dogleg', [2, 3], 'back', 1, 1),
    18: ('Gatekeeper', [3, 2, 2], 'mixed', 0, 0),
    19: ('Switchback', [3, 3], 'down', 1, 0),
    20: ('Harbour', [2, 2, 2], 'gather', 0, 0),
    21: ('Four winds', [2, 3, 2], 'mixed', 1, 1),
    22: ('Loom', [3, 3], 'across', 1, 0),
    23: ('Rigging', [3, 2, 3], 'hub', 2, 0),
    24: ('Trellis', [3, 3, 3], 'up', 1, 0),
    25: ('Capstan', [3, 3], 'turn', 1, 1),
    26: ('Bowline', [3, 3, 3], 'mixed', 1, 0),
    27: ('Lattice', [3, 4, 3], 'down', 2, 0),
    28: ('Maze runner', [3, 3, 3], 'back', 2, 0),
    29: ('Spinnaker', [4, 3], 'gather', 1, 1),
    30: ('Halyard', [3, 3], 'across', 1, 0),
    31: ('Four corners', [3, 3, 3], 'mixed', 1, 0),
    32: ('Cat\'s cradle', [3, 4, 3], 'hub', 1, 1),
    33: ('Mooring', [4, 3, 3], 'up', 2, 0),
    34: ('Clove hitch', [4, 4], 'turn', 1, 1),
    35: ('Thicket', [3, 3], 'down', 1, 0),
    36: ('Five alive', [4, 3, 4], 'mixed', 1, 0),
    37: ('Ratlines', [3, 3, 3, 3], 'across', 0, 0),
    38: ('Undertow', [4, 4, 3], 'back', 1, 1),
    39: ('Sheepshank', [4, 4], 'gather', 0, 0),
    40: ('Shipyard', [3, 4], 'up', 1, 0),
    41: ('Fan', [4, 3, 4], 'hub', 0, 1),
    42: ('Tangle', [4, 4, 4], 'mixed', 1, 0),
    43: ('Rope walk', [5, 4], 'down', 1, 1),
    44: ('Crow\'s nest', [4, 5], 'turn', 0, 0),
    45: ('Figure eight', [4, 4], 'up', 0, 1),
    46: ('Handful', [4, 4, 4], 'mixed', 1, 0),
    47: ('Spider web', [4, 4, 4], 'back', 1, 1),
    48: ('Grand bazaar', [5, 5], 'across', 1, 0),
    49: ('Master knot', [5, 5], 'hub', 1, 1),
    50: ('Windlass', [5, 4, 4], 'mixed', 1, 1),
}


def share_allowed(level):
    """The share of a rope's classes it may win with (levels check allows a quarter or a half
    of all classes on 11-30; the curve asks less as it goes, with the rests a little more)."""
    if level > 30:
        return None
    rest = level % 5 == 0
    s = 0.45 - 0.017 * (level - 11)
    return min(0.5 if level <= 20 else 0.25, s + (0.06 if rest else 0.0))


def r2(p):
    return (round(p[0], 2), round(p[1], 2))


def on_ground(p, r=0.0):
    return (-XMAX + EDGE + r <= p[0] <= XMAX - EDGE - r and
            YMIN + EDGE + r <= p[1] <= YMAX - 0.05 - r)


# ---- where holes and sockets lie ------------------------------------------------------------

def perimeter_point(t):
    """A point just inside the ground's edge, t in 0..1 once round (from the lower left,
    counter-clockwise)."""
    x0, x1, y0, y1 = -2.45, 2.45, -4.75, 3.95
    w, h = x1 - x0, y1 - y0
    d = (t % 1.0) * 2 * (w + h)
    if d < w:
        return (x0 + d, y0)
    d -= w
    if d < h:
        return (x1, y0 + d)
    d -= h
    if d < w:
        return (x1 - d, y1)
    return (x0, y1 - (d - w))


def ends(rng, style, n):
    """(start, socket) per rope. Ends on the edge are matched so that the ropes need not
    cross; inner ends fan out from the middle."""
    def spread(a, b):
        # One end in each of n equal bands, so that the ropes share the board out.
        w = (b - a) / n
        return [a + w * (i + rng.uniform(0.2, 0.8)) for i in range(n)]

    for _ in range(200):
        if style in ('up', 'down', 'across', 'back'):
            # Bottom edge t in 0..0.22, right 0.22..0.5, top 0.5..0.72, left 0.72..1.
            lo, hi = {'up': (0.02, 0.2), 'down': (0.52, 0.7), 'across': (0.74, 0.98),
                      'back': (0.24, 0.48)}[style]
            a = spread(lo, hi)
            # The far side, matched in reverse order round the edge so no two ropes must cross.
            mid = (lo + hi) / 2
            b = [(mid + 0.5 - (x - mid) * rng.uniform(0.7, 1.1)) % 1.0 for x in a]
            b = sorted(b, key=lambda t: -((t - hi) % 1.0))
            pairs = [(perimeter_point(x), perimeter_point(y)) for x, y in zip(a, b)]
        elif style == 'turn':
            # U turns side by side: hole and socket on the same edge.
            edge = rng.choice([(0.02, 0.17), (0.52, 0.67), (0.7, 0.98)])
            w = (edge[1] - edge[0]) / n
            pairs = []
            for i in range(n):
                a0 = edge[0] + w * i
                x, y = a0 + w * rng.uniform(0.05, 0.3), a0 + w * rng.uniform(0.7, 0.95)
                p, q = perimeter_point(x), perimeter_point(y)
                pairs.append((p, q) if rng.random() < 0.5 else (q, p))
        elif style in ('hub', 'gather'):
            base = rng.uniform(0, 1)
            outer = [perimeter_point(base + (i + rng.uniform(-0.15, 0.15)) / n) for i in range(n)]
            inner = []
            for o in outer:
                d = norm(sub(o, (0, -0.4)))
                inner.append(add((0, -0.4), mul(d, rng.uniform(0.8, 1.5))))
            if any(length(sub(p, q)) < 1.5 for i, p in enumerate(inner) for q in inner[i + 1:]):
                continue
            pairs = list(zip(inner, outer)) if style == 'hub' else list(zip(outer, inner))
        else:  # mixed: any edge, matched without crossing
            ts = sorted(rng.uniform(0, 1) for _ in range(2 * n))
            if min(y - x for x, y in zip(ts, ts[1:] + [ts[0] + 1])) < 0.04:
                continue
            # A random matching of points on a circle without crossings: pair neighbours and
            # take them out, again and again.
            left = list(range(2 * n))
            pairs_i = []
            while left:
                i = rng.randrange(len(left) - 1) if len(left) > 2 else 0
                pairs_i.append((left[i], left[i + 1]))
                del left[i:i + 2]
            pairs = []
            for i, j in pairs_i:
                a, b = perimeter_point(ts[i]), perimeter_point(ts[j])
                pairs.append((a, b) if rng.random() < 0.5 else (b, a))
        if all(length(sub(s, t)) > (1.6 if style == 'turn' else 2.2) for s, t in pairs):
            return pairs
    return None


# ---- one rope's intended route --------------------------------------------------------------

class Board:
    def __init__(self):
        self.holes = []     # dicts: id, color, start, knob, socket, pins [(id, c, r)], ways
        self.foreign = []   # (id, c, r)
        self.obstacles = []  # (shape, json)
        self.walls = []     # (shape, json)
        self.base = None    # a hand-made board's file: its other keys and holes are kept
        self.rope_gap = 0.4  # how close two ropes' intended routes may come
        self.last_traps = []

    def pins(self):
        for h in self.holes:
            for p in h['pins']:
                yield p
        for p in self.foreign:
            yield p

    def solids(self, but=None):
        """Every piece as a shape, with the kind it is; none of hole `but`'s own."""
        for h in self.holes:
            if h['id'] == but:
                continue
            yield 'hole', Circle(h['start'], HOLE_R)
            yield 'knob', Circle(h['knob'], KNOB_R)
            yield 'socket', Circle(h['socket'], SOCKET_R)
        for h in self.holes:
            if h['id'] != but:
                for _, c, r in h['pins']:
                    yield 'pin', Circle(c, r * PHYS)
        for _, c, r in self.foreign:
            yield 'pin', Circle(c, r * PHYS)
        for s, _ in self.obstacles:
            yield 'obstacle', s
        for s, _ in self.walls:
            yield 'wall', s


def rope_path(h):
    pins = [(c, r, w) for (_, c, r), w in zip(h['pins'], h['ways'])]
    return taut_path(h['start'], pins, h['socket'])


def lay_rope(rng, b, h, k, loops, spread):
    """Own pins at the bends of a winding way from hole to socket; the way round each pin is
    the way the rope turns there (or, for `loops` of them, the long way round). The pins are
    drawn inside an ellipse round the line from hole to socket, `spread` wide on each side,
    and visited along that line, now and then in another order."""
    s, t = h['start'], h['socket']
    axis = sub(t, s)
    d = length(axis)
    u = norm(axis)
    n = (-u[1], u[0])
    # Places for pins: on the ground, near enough the way from hole to socket, clear of both
    # ends and of every other rope's pieces.
    cands = []
    for _ in range(3000):
        p = (rng.uniform(-XMAX, XMAX), rng.uniform(YMIN, YMAX))
        if not on_ground(p, 0.55) or point_seg(p, s, t) > spread:
            continue
        if length(sub(p, s)) < 1.7 or length(sub(p, t)) < 1.3 or length(sub(p, h['knob'])) < 1.4:
            continue
        if any(gap(Circle(p, PIN_R * PHYS), sh) < 0.5 for _, sh in b.solids(but=h['id'])):
            continue
        cands.append(p)
    if len(cands) < k:
        return None
    for _ in range(300):
        pts = []
        for p in rng.sample(cands, min(len(cands), 40)):
            if all(length(sub(p, q)) >= 1.25 for q in pts):
                pts.append(p)
                if len(pts) == k:
                    break
        if len(pts) < k:
            continue
        pts.sort(key=lambda p: dot(sub(p, s), u))
        if k > 2 and rng.random() < 0.35:
            # Out of order along the way: the route doubles back past a pin it will come to.
            i = rng.randrange(k - 1)
            pts[i], pts[i + 1] = pts[i + 1], pts[i]
        chain = [s] + pts + [t]
        ways = []
        for j in range(1, len(chain) - 1):
            turn = cross(sub(chain[j], chain[j - 1]), sub(chain[j + 1], chain[j]))
            ways.append(1 if turn > 0 else -1)
        for j in rng.sample(range(k), min(loops, k)):
            ways[j] = -ways[j]
        # A naive finger goes to the nearest pin first, the same way round every pin: an
        # intended route it could follow is no puzzle.
        if k > 1 and len(set(ways)) == 1 and nearest_first(h['knob'], pts) == pts:
            ways[rng.randrange(k)] *= -1
        pins = [('%s%d' % (h['id'][:2], j + 1), r2(p), PIN_R) for j, p in enumerate(pts)]
        trial = dict(h, pins=pins, ways=ways)
        if rope_fits(b, trial):
            return trial
    return None


def crossings(path):
    """Where the polyline crosses itself."""
    segs = list(zip(path, path[1:]))
    out = []
    for i in range(len(segs)):
        for j in range(i + 2, len(segs)):
            (a, b), (c, d) = segs[i], segs[j]
            den = cross(sub(b, a), sub(d, c))
            if abs(den) < 1e-9 or seg_seg(a, b, c, d) > 1e-6:
                continue
            t = cross(sub(c, a), sub(d, c)) / den
            out.append(add(a, mul(sub(b, a), t)))
    return out


def nearest_first(knob, pts):
    left, at, order = list(pts), knob, []
    while left:
        p = min(left, key=lambda q: length(sub(q, at)))
        left.remove(p)
        order.append(p)
        at = p
    return order


def rope_fits(b, h):
    tp = rope_path(h)
    if not tp:
        return False
    path, sweeps, _ = tp
    if any(w < 12 for w in sweeps):
        return False  # a pin the rope only grazes plays badly
    # A rope crossing itself reads badly, unless it is a loop round a pin gone the long way.
    loops = [c for (_, c, _), w in zip(h['pins'], sweeps) if w > 200]
    for x in crossings(path):
        if not any(length(sub(x, c)) < 1.0 for c in loops):
            return False
    mine = [c for _, c, _ in h['pins']]
    for i, c in enumerate(mine):
        if not on_ground(c, 0.6):
            return False
        for c2 in mine[i + 1:]:
            if length(sub(c, c2)) < 1.25:
                return False
    # The rope passes its own pins only where it winds them, and clear of every other piece.
    for kind, s in b.solids(but=h['id']):
        if gap(Poly(path, False), s) < 0.25:
            return False
        for c in mine:
            if gap(Circle(c, PIN_R * PHYS), s) < (0.5 if kind != 'wall' else 0.7):
                return False
    for o in b.holes:
        if o is h or not o.get('pins'):
            continue
        other = rope_path(o)[0]
        if path_gap(path, Poly(other, False)) < b.rope_gap:
            return False
    for kind, s in (('hole', Circle(h['start'], HOLE_R)), ('knob', Circle(h['knob'], KNOB_R)),
                    ('socket', Circle(h['socket'], SOCKET_R))):
        for c in mine:
            if gap(Circle(c, PIN_R * PHYS), s) < 0.7:
                return False
    return True


def knob_for(rng, start, socket):
    d = norm(sub(socket, start))
    for _ in range(40):
        a = math.atan2(d[1], d[0]) + rng.uniform(-0.7, 0.7)
        k = add(start, (0.85 * math.cos(a), 0.85 * math.sin(a)))
        if on_ground(k, KNOB_R):
            return r2(k)
    return None


def colours(rng, n):
    for _ in range(200):
        pick = []
        for c in rng.sample(PALETTE, len(PALETTE)):
            if all(not confusable(c, o) for o in pick):
                pick.append(c)
            if len(pick) == n:
                return pick
    return None


def design(level, seed):
    rng = random.Random('%d-%d' % (level, seed))
    name, pins, style, walls, loops = PLANS[level]
    n = len(pins)
    b = Board()
    if level > 20:
        # Routes that run close make ropes that must be laid round each other.
        b.rope_gap = 0.25
    cols = colours(rng, n)
    pairs = ends(rng, style, n)
    if not cols or not pairs:
        return None
    for (s, t), col in zip(pairs, cols):
        k = knob_for(rng, s, t)
        if not k:
            return None
        b.holes.append({'id': COLOUR_IDS[col], 'color': col, 'start': r2(s), 'knob': k,
                        'socket': r2(t), 'pins': [], 'ways': []})
    spread = 1.3 + 0.9 * min(1.0, (level - 11) / 30) + (2.0 if style == 'turn' else 0.0)
    order = sorted(range(n), key=lambda i: -pins[i] + rng.random())
    for i in order:
        laid = lay_rope(rng, b, b.holes[i], pins[i], loops, rng.uniform(1.2, spread))
        if not laid:
            return None
        b.holes[i] = laid
    return b


# ---- the board file -------------------------------------------------------------------------

def ordered(board):
    """The order a key's list keeps in the file: `obstacles` before `holes`, `pins` after."""
    out = {}
    for k in ('format', 'name', 'hint', 'teaching', 'ground', 'camera', 'walls', 'obstacles',
              'holes', 'pins', 'solution'):
        if k in board:
            out[k] = board[k]
    for k in board:
        out.setdefault(k, board[k])
    return out


def to_json(level, b, solution):
    if b.base is not None:
        # A hand-made board keeps everything but its traps and solution as it was written.
        out = {k: v for k, v in b.base.items()
               if k not in ('walls', 'obstacles', 'pins', 'solution')}
        if b.walls:
            out['walls'] = [j for _, j in b.walls]
        if b.obstacles:
            out['obstacles'] = [j for _, j in b.obstacles]
        if b.foreign:
            out['pins'] = [{'id': i, 'at': list(c), 'radius': r} for i, c, r in b.foreign]
        out['solution'] = solution
        return ordered(out)
    holes = []
    for h in b.holes:
        d = {'id': h['id'], 'color': h['color'], 'start': list(h['start']), 'knob': list(h['knob']),
             'socket': list(h['socket'])}
        if h['pins']:
            d['pins'] = [{'id': i, 'at': list(c), 'radius': r} for i, c, r in h['pins']]
        holes.append(d)
    out = {'format': 'windlass-board/1', 'name': PLANS[level][0] if level in PLANS else '',
           'ground': {'min': [-3, -5.3], 'max': [3, 5.3]}}
    if b.walls:
        out['walls'] = [j for _, j in b.walls]
    if b.obstacles:
        out['obstacles'] = [j for _, j in b.obstacles]
    out['holes'] = holes
    if b.foreign:
        out['pins'] = [{'id': i, 'at': list(c), 'radius': r} for i, c, r in b.foreign]
    out['solution'] = solution
    return out


def write(path, board):
    """One key per line at the top level, short arrays kept on one line: readable in review."""
    lines = ['{ "format": %s,' % json.dumps(board['format'])]
    keys = [k for k in board if k != 'format']
    for i, k in enumerate(keys):
        v = board[k]
        end = ' }' if i == len(keys) - 1 else ','
        if isinstance(v, list):
            items = [json.dumps(x) for x in v]
            body = (',\n' + ' ' * (len(k) + 7)).join(items)
            lines.append('  "%s": [ %s ]%s' % (k, body, end))
        else:
            lines.append('  "%s": %s%s' % (k, json.dumps(v), end))
    with open(path, 'w') as f:
        f.write('\n'.join(lines) + '\n')


def simplify(path):
    """The finger's points, rounded, without the ones that lie on a straight line."""
    pts = [r2(p) for p in path]
    out = [pts[0]]
    for i in range(1, len(pts) - 1):
        a, p, c = out[-1], pts[i], pts[i + 1]
        if length(sub(p, a)) < 0.05:
            continue
        if point_seg(p, a, c) < 0.01:
            continue
        out.append(p)
    out.append(pts[-1])
    return [list(p) for p in out]


# ---- the solver in the loop -----------------------------------------------------------------

def solve(windlass, path, jobs):
    r = subprocess.run([windlass, 'levels', 'solve', '--json', '--jobs', str(jobs), path],
                       capture_output=True, text=True)
    try:
        return json.loads(r.stdout)['boards'][0]
    except (ValueError, KeyError, IndexError):
        return None


def check(windlass, path, jobs):
    r = subprocess.run([windlass, 'levels', 'check', '--jobs', str(jobs), path],
                       capture_output=True, text=True)
    return r.returncode == 0, (r.stdout.strip().splitlines() or [r.stderr])[0]


def intended_name(h):
    if 'intended' in h:
        return h['intended']  # a hand-made board names its intended class outright
    return ', '.join('%s %s' % (i, 'ccw' if w > 0 else 'cw') for (i, _, _), w in
                     zip(h['pins'], h['ways'])) or 'straight'


def route_name(c):
    return ', '.join('%s %s' % (p, w) for p, w in zip(c['pins'], c['ways'])) or 'straight'


def allowed(level, rope):
    if level > 30:
        return 2
    return max(1, int(share_allowed(level) * rope['classes'] + 1e-6))


def trap_spots(rng, b, unwanted):
    """Candidate places for a trap: along the unwanted ropes, and round every own pin where a
    rope going round it the other way passes."""
    spots = []
    for c in unwanted:
        pts = c['rope']
        for a, d in zip(pts, pts[1:]):
            l = length(sub(d, a))
            steps = max(1, int(l / 0.25))
            for i in range(steps):
                p = add(a, mul(sub(d, a), (i + 0.5) / steps))
                spots.append(add(p, (rng.uniform(-0.06, 0.06), rng.uniform(-0.06, 0.06))))
    for h in b.holes:
        for _, c, _ in h['pins']:
            for i in range(16):
                t = math.radians(22.5 * i + rng.uniform(0, 20))
                r = rng.uniform(0.72, 1.0)
                spots.append((c[0] + r * math.cos(t), c[1] + r * math.sin(t)))
    rng.shuffle(spots)
    return spots[:900]


def trap_ok(b, spot, r, keep_paths, keep_fingers, solid):
    if not on_ground(spot, r + 0.05):
        return False
    me = Circle(spot, r)
    for p in keep_paths:
        # A close shave for the right rope is part of the puzzle; a tube's width is enough.
        if path_gap(p, me) < (0.22 if solid else 0.16):
            return False
    if solid:
        for f in keep_fingers:
            if path_gap(f, me) < 0.3:
                return False
    for kind, s in b.solids():
        need = {'pin': 0.12, 'hole': 0.12, 'knob': 0.2, 'socket': 0.12, 'obstacle': 0.12,
                'wall': 0.12}[kind]
        if gap(me, s) < need:
            return False
    return True


def cuts(spot, r, rope_pts):
    return path_gap(rope_pts, Circle(spot, r)) < -0.02


def tighten(level, b, windlass, tmp, jobs, rng, log, allow=None):
    """Adds traps until every rope wins only as the level allows (or as `allow(level, rope)`
    says); the solution of the last solve, or None."""
    allow = allow or allowed
    blocked = []
    stuck = set()  # (hole, route) of unwanted ropes no trap could cut
    for it in range(30):
        write(tmp, to_json(level, b, [{'hole': h['id'], 'path': [list(h['socket'])]}
                                      for h in b.holes]))
        s = solve(windlass, tmp, jobs)
        if not s or s.get('fault'):
            log('  no solve: %s' % (s.get('fault') if s else '?'))
            return None
        intended = {h['id']: intended_name(h) for h in b.holes}
        keep, unwanted, over = [], [], False
        unwanted_of = []
        # Every rope's intended route as the game laid it, to tell which other winning routes
        # would cross it: those make the best spare winners, a trap in the order of play.
        laid = {}
        for h, rope in zip(b.holes, s['ropes']):
            for c in rope['routes']:
                if c['won'] and route_name(c) == intended[h['id']]:
                    laid[h['id']] = c['rope']

        def crosses(hole, c):
            return any(path_gap(c['rope'], Poly(p, False)) < 2 * TUBE_R
                       for other, p in laid.items() if other != hole)

        for h, rope in zip(b.holes, s['ropes']):
            won = [c for c in rope['routes'] if c['won']]
            mine = [c for c in won if route_name(c) == intended[h['id']]]
            if not mine:
                log('  rope %s: its intended route %s does not win' % (h['id'], intended[h['id']]))
                if it == 0 or not b.last_traps:
                    return None
                # The last traps spoilt it: take them back and try elsewhere.
                for kind, item, spot in b.last_traps:
                    (b.foreign if kind == 'pin' else b.obstacles).remove(item)
                    blocked.append(spot)
                b.last_traps = []
                renumber(b)
                break
            keep.append(mine[0])
            others = sorted((c for c in won if c is not mine[0]), key=lambda c: c['length'])
            room = allow(level, rope) - 1
            # Keep, while there is room, the others no trap could cut, then those that cross
            # another rope's route, then the longest (the least tempting).
            others.sort(key=lambda c: ((h['id'], route_name(c)) in stuck, crosses(h['id'], c),
                                       c['length']))
            extra = others[len(others) - room:] if room > 0 else []
            cut = [c for c in others if c not in extra]
            if cut:
                over = True
            unwanted.extend(cut)
            unwanted_of.extend(({'hole': h['id']}, c) for c in cut)
        else:
            naive = [n['strategy'] for n in s['naive'] if n['won']]
            log('  solve %d: %d of %d classes win, clean %d, naive %s, %.1f s' % (
                it, s['winning'], s['classes'], s['clean'], naive or 'none', s['seconds']))
            if not over and not naive and s['clean'] > 0 and s['shortestPlayed']:
                return [{'hole': x['hole'], 'path': simplify(x['finger'])} for x in s['best']]
            if not over and naive:
                # A naive finger wins with a kept class: keep only the intended ones.
                for h, rope in zip(b.holes, s['ropes']):
                    for c in rope['routes']:
                        if c['won'] and route_name(c) != intended[h['id']]:
                            unwanted.append(c)
                            unwanted_of.append(({'hole': h['id']}, c))
            if not unwanted:
                log('  a naive finger wins, but every class it could follow is gone')
                return None
            if not add_traps(level, b, rng, keep, unwanted, blocked, log):
                log('  no place for a trap; keep %s; left %s' % (
                    [route_name(c) for c in keep], [route_name(c) for c in unwanted]))
                now = {(x['hole'], route_name(c)) for x, c in unwanted_of}
                if now <= stuck:
                    return None
                stuck |= now
            continue
    return None


def winners(s):
    return sum(r['winning'] for r in s['ropes'])


def keeps(s, routes):
    """Whether every rope still wins with its intended class ({hole: class})."""
    return bool(s) and not s.get('fault') and all(
        any(c['won'] and route_name(c) == routes[r['hole']] for c in r['routes'])
        for r in s['ropes'])


def intended_ropes(s, routes):
    return [c['rope'] for r in s['ropes'] for c in r['routes']
            if c['won'] and route_name(c) == routes[r['hole']]]


def wall_candidates(rng, b, keep_ropes, n):
    """Walls that may matter: bars across a short cut (knob to socket, pin to pin) and rails
    from the rim into the plate; each clear of every piece and of the intended ropes."""
    cuts = []
    pins = [(c, r) for h in b.holes for _, c, r in h['pins']]
    for h in b.holes:
        pts = [h['knob']] + [c for _, c, _ in h['pins']] + [h['socket']]
        cuts += [(pts[i], pts[j]) for i in range(len(pts)) for j in range(i + 1, len(pts))]
    out = []
    for _ in range(4000):
        if len(out) >= n:
            break
        kind = rng.random()
        if kind < 0.4 and pins:
            # From the rim to just short of a pin: the knob cannot pass between them, so the
            # rope can go round that pin one way only.
            c0, r = rng.choice(pins)
            across = rng.uniform(0, 360)
            t = math.radians(across)
            u = (math.cos(t), math.sin(t))
            s = add(c0, mul(u, r * PHYS + SPUR_GAP))
            reach = min([(lim - s[0]) / u[0] for lim in (RIM_X - 0.05, -RIM_X + 0.05)
                         if u[0] * (lim - s[0]) > 0] +
                        [(lim - s[1]) / u[1] for lim in (RIM_LO + 0.05, RIM_HI - 0.1)
                         if u[1] * (lim - s[1]) > 0])
            if not 0.6 < reach < 3.6:
                continue
            size = reach
            c = add(s, mul(u, size / 2))
        elif kind < 0.7:
            a, d = rng.choice(cuts)
            c = add(a, mul(sub(d, a), rng.uniform(0.3, 0.7)))
            across = math.degrees(math.atan2(d[1] - a[1], d[0] - a[0])) + 90 + rng.uniform(-25, 25)
            size = rng.uniform(1.2, 3.0)
        else:
            # From a point of the rim, inward.
            side = rng.choice('lrb')
            if side == 'b':
                e, inward = (rng.uniform(-2.2, 2.2), RIM_LO), 90
            else:
                e = (RIM_X if side == 'r' else -RIM_X, rng.uniform(-4.6, 3.6))
                inward = 180 if side == 'r' else 0
            across = inward + rng.uniform(-35, 35)
            size = rng.uniform(1.5, 3.6)
            t = math.radians(across)
            c = add(e, mul((math.cos(t), math.sin(t)), size / 2))
        shape = box(c, (size, WALL_W), across)
        if not all(-RIM_X - 0.1 <= x <= RIM_X + 0.1 and RIM_LO - 0.1 <= y <= RIM_HI
                   for x, y in shape.pts):
            continue
        if any(gap(shape, sh) < (0.2 if k in ('obstacle', 'wall') else 0.35)
               for k, sh in b.solids() if not (kind < 0.4 and k == 'pin' and
                                                isinstance(sh, Circle) and sh.c == c0)):
            continue
        if any(path_gap(rp, shape) < 0.2 for rp in keep_ropes):
            continue
        out.append((shape, {'box': {'center': list(r2(c)), 'size': [round(size, 2), WALL_W],
                                    'angle': round(across % 180, 1)}}))
    return out


def solver_walls(level, b, count, windlass, tmp, jobs, rng, log):
    """Up to `count` walls, each the candidate the solver finds leaves the fewest winning
    classes while every intended class still wins. A wall winds no rope; it matters only where
    the knob's way round it drags a run across a pin, so the solver, not geometry, judges it."""
    routes = {h['id']: intended_name(h) for h in b.holes}

    def trial(board):
        write(tmp, to_json(level, board, [{'hole': h['id'], 'path': [list(h['socket'])]}
                                          for h in board.holes]))
        return solve(windlass, tmp, jobs)

    s = trial(b)
    for _ in range(count):
        best = None
        for wall in wall_candidates(rng, b, intended_ropes(s, routes), 36):
            b.walls.append(wall)
            got = trial(b)
            b.walls.pop()
            if keeps(got, routes) and winners(got) < winners(best[1] if best else s):
                best = (wall, got)
        if not best:
            log('  no wall found that cuts a winning class')
            break
        b.walls.append(best[0])
        log('  wall %s cuts %d winning classes' % (best[0][1]['box'],
                                                     winners(s) - winners(best[1])))
        s = best[1]


def renumber(b):
    b.foreign = [('d%d' % (i + 1), c, r) for i, (_, c, r) in enumerate(b.foreign)]
    for i, (_, j) in enumerate(b.obstacles):
        j['id'] = 'o%d' % (i + 1)


def add_traps(level, b, rng, keep, unwanted, blocked, log):
    """Greedily, a few traps that between them cut as many unwanted ropes as they can."""
    keep_paths = [c['rope'] for c in keep]
    keep_fingers = [c['finger'] for c in keep]
    left = list(unwanted)
    most = max(1, min(5, len(unwanted) // 5))
    added = []
    spots = trap_spots(rng, b, unwanted)
    while left and len(added) < most:
        best, best_score = None, 0
        for spot in spots:
            if any(length(sub(spot, bl)) < 0.3 for bl in blocked):
                continue
            for kind, r in (('pin', PIN_R * PHYS), ('obstacle', 0.28), ('obstacle', 0.2),
                            ('obstacle', 0.15)):
                if not trap_ok(b, spot, r, keep_paths, keep_fingers, kind == 'pin'):
                    continue
                n = sum(1 for c in left if cuts(spot, r, c['rope']))
                score = n + (0.3 if kind == 'pin' else 0.0) + rng.uniform(0, 0.2)
                if n > 0 and score > best_score:
                    best, best_score = (kind, spot, r), score
        if not best:
            break
        kind, spot, r = best
        if kind == 'pin':
            item = ('d%d' % (len(b.foreign) + 1), r2(spot), PIN_R)
            b.foreign.append(item)
        else:
            item = (Circle(r2(spot), r),
                    {'id': 'o%d' % (len(b.obstacles) + 1),
                     'circle': {'center': list(r2(spot)), 'radius': r}})
            b.obstacles.append(item)
        added.append((kind, item, r2(spot)))
        left = [c for c in left if not cuts(spot, r, c['rope'])]
        log('  trap %s at %s cuts %d' % (kind, r2(spot), int(best_score)))
    b.last_traps = added
    return bool(added)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--windlass', required=True)
    ap.add_argument('--out', required=True)
    ap.add_argument('--tries', type=int, default=200)
    ap.add_argument('--seed', type=int, default=0, help='first seed to try')
    ap.add_argument('--jobs', type=int, default=os.cpu_count() or 2)
    ap.add_argument('-v', '--verbose', action='store_true')
    ap.add_argument('--solution', action='store_true',
                    help='give the board files named instead of levels the solver\'s shortest '
                         'clean winning drag as their solution')
    ap.add_argument('levels', nargs='+')
    a = ap.parse_args()
    if a.solution:
        for f in a.levels:
            s = solve(a.windlass, f, a.jobs)
            if not s or not s.get('best'):
                print('%s: no clean winning drag' % f)
                continue
            board = json.load(open(f))
            board['solution'] = [{'hole': x['hole'], 'path': simplify(x['finger'])}
                                 for x in s['best']]
            write(f, board)
            print('%s: %s' % (f, '; '.join(x['route'] for x in s['best'])))
        return
    a.levels = [int(x) for x in a.levels]
    tmpdir = tempfile.mkdtemp()
    for level in a.levels:
        done = False
        for seed in range(a.seed, a.seed + a.tries):
            def log(text):
                if a.verbose:
                    print('%02d/%d %s' % (level, seed, text), flush=True)
            b = design(level, seed)
            if not b:
                continue
            b.last_traps = []
            tmp = os.path.join(tmpdir, '%02d.json' % level)
            if PLANS[level][3]:
                solver_walls(level, b, PLANS[level][3], a.windlass, tmp, a.jobs,
                             random.Random(seed), log)
                # A wall that cuts nothing is no wall: a board its plan gives walls needs one.
                if not b.walls:
                    continue
            solution = tighten(level, b, windlass=a.windlass, tmp=tmp, jobs=a.jobs,
                               rng=random.Random(seed), log=log)
            if not solution:
                continue
            write(tmp, to_json(level, b, solution))
            ok, msg = check(a.windlass, tmp, a.jobs)
            if not ok:
                log('  check: %s' % msg[:400])
                continue
            os.replace(tmp, os.path.join(a.out, '%02d.json' % level))
            print('%02d seed %d' % (level, seed), flush=True)
            done = True
            break
        if not done:
            print('%02d: no board found' % level, flush=True)


if __name__ == '__main__':
    main()
