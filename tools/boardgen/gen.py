#!/usr/bin/env python3
"""Designs boards 04-50 by a seeded search and proves each with `windlass levels check`.

Each candidate board is laid out from its level's plan (ropes, pins per rope, foreign pins,
obstacles, walls), its ropes' taut paths are worked out around their pins, traps are set on
the wrong way around the pins, and the knob's drag (the solution) is laid around each pin.
The first candidate the real game wins, and does not win by straight drags, is written.

    tools/boardgen/gen.py --windlass build/app/windlass --out assets/Stage 4 5 6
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
from geom import add, sub, mul, norm, rot90, ang, polar, length, taut_path, seg_seg  # noqa: E402
from shapes import Circle, Poly, box, gap, path_gap  # noqa: E402

PIN_R = 0.35
PHYS = 1.1          # a pin's physical circle is a little above its radius
KNOB_R = 0.3
HOLE_R = 0.32
SOCKET_R = 0.45
XMAX, YMIN, YMAX = 3.0, -5.3, 4.6  # the top of the view lies under the HUD
EDGE = 0.15  # clear of the board's raised rim (0.1 wide on the ground) with a little air

# Hole colours: saturated (pins are drawn lighter, and pale pins pass for the grey foreign
# ones), apart from each other for normal and red-green colour-blind sight, and from the grey
# of foreign pins. No red: an invalid rope turns red.
PALETTE = ['#3B71DC', '#DFBB05', '#1FD4F9', '#C322C3', '#DC713B', '#00E676']
COLOUR_IDS = {'#3B71DC': 'blue', '#DFBB05': 'gold', '#1FD4F9': 'cyan', '#C322C3': 'magenta',
              '#DC713B': 'orange', '#00E676': 'green'}
FOREIGN_GREY = '#999FA6'

NAMES = {
    4: 'Two turns', 5: 'Side by side', 6: 'Stranger', 7: 'Mind the block', 8: 'Wrong post',
    9: 'The fence', 10: 'Crossroads', 11: 'Three strands', 12: 'Hook', 13: 'Detour',
    14: 'Slalom', 15: 'Tight squeeze', 16: 'Braid', 17: 'Long way round', 18: 'Gatekeeper',
    19: 'Switchback', 20: 'Harbour', 21: 'Four winds', 22: 'Loom', 23: 'Rigging',
    24: 'Trellis', 25: 'Capstan', 26: 'Bowline', 27: 'Lattice', 28: 'Maze runner',
    29: 'Spinnaker', 30: 'Halyard', 31: 'Five alive', 32: 'Cat\'s cradle', 33: 'Mooring',
    34: 'Clove hitch', 35: 'Thicket', 36: 'Weaver', 37: 'Ratlines', 38: 'Undertow',
    39: 'Sheepshank', 40: 'Shipyard', 41: 'Six strings', 42: 'Tangle', 43: 'Rope walk',
    44: 'Crow\'s nest', 45: 'Figure eight', 46: 'Rigger\'s rest', 47: 'Spider web',
    48: 'Grand bazaar', 49: 'Master knot', 50: 'Windlass',
}


def plan(level):
    """(ropes, (min, max) own pins per rope, foreign pins, obstacles, walls, hook chance)."""
    fixed = {
        4: (1, (2, 2), 0, 0, 0, 0.0), 5: (2, (1, 1), 0, 0, 0, 0.0),
        6: (1, (2, 2), 1, 0, 0, 0.0), 7: (2, (1, 1), 0, 1, 0, 0.0),
        8: (2, (1, 2), 1, 0, 0, 0.1), 9: (2, (1, 2), 0, 0, 1, 0.1),
        10: (2, (2, 2), 1, 1, 0, 0.15),
    }
    if level in fixed:
        return fixed[level]
    band = (level - 11) // 10  # 11-20, 21-30, 31-40, 41-50
    step = (level - 11) % 10
    ropes = [(2, 3), (3, 4), (4, 5), (5, 6)][band]
    ropes = ropes[0] if step < 5 or level in (46, 47, 48, 49) else ropes[1]
    pins = [(1, 2), (1, 3), (1, 3), (1, 4)][band]
    foreign = [1 + step // 5, 2 + step // 5, 2 + step // 4, 3 + step // 5][band]
    obstacles = [step // 4, 1 + step // 5, 1 + step // 4, 2 + step // 5][band]
    walls = [step // 6, 1, 1 + step // 5, 1 + step // 5][band]
    hook = [0.2, 0.3, 0.35, 0.4][band]
    ropes = int(os.environ.get('BOARDGEN_ROPES', ropes))  # to try a lighter board by hand
    return ropes, pins, foreign, obstacles, walls, hook


def r2(p):
    return (round(p[0], 2), round(p[1], 2))


def inside(shape_min, shape_max, margin=0.0):
    return (shape_min[0] >= -XMAX + margin and shape_max[0] <= XMAX - margin and
            shape_min[1] >= YMIN + margin and shape_max[1] <= YMAX - margin)


def circle_in(c, r, margin=EDGE):
    return inside((c[0] - r, c[1] - r), (c[0] + r, c[1] + r), margin)


def ends(rng, n):
    """Holes, knobs and sockets of n ropes, sockets in the holes' order so ropes need not cross."""
    kind = rng.choice(['rows', 'u', 'u'] if n >= 4 else ['rows', 'rows', 'u'] if n == 3 else
                      ['rows', 'rows', 'cols'])
    if n == 1:
        kind = 'rows'
    if n >= 5:
        kind = 'u'  # many ropes fan out from the bottom to every side
    if n >= 6 or (n == 5 and rng.random() < 0.4):
        return fans(rng, n)
    holes, knobs, sockets = [], [], []
    if kind == 'rows' or kind == 'u':
        gap_x = 0.85 if kind == 'u' and n >= 4 else 1.15
        span = min(5.0, gap_x * (n - 1) + rng.uniform(0, 0.6)) if n > 1 else 0
        x0 = rng.uniform(-2.5 + span / 2, 2.5 - span / 2) if n > 1 else rng.uniform(-1.5, 1.5)
        xs = [x0 - span / 2 + span * i / max(1, n - 1) for i in range(n)]
        for x in xs:
            holes.append((x, -4.5))
            knobs.append((x + rng.uniform(-0.2, 0.2), -3.65))
        if kind == 'rows':
            sspan = min(5.0, max(1.15 * (n - 1), span + rng.uniform(-0.8, 0.8))) if n > 1 else 0
            sx0 = rng.uniform(-2.5 + sspan / 2, 2.5 - sspan / 2)
            for i in range(n):
                x = sx0 - sspan / 2 + sspan * i / max(1, n - 1) if n > 1 else rng.uniform(-2, 2)
                sockets.append((x, rng.uniform(3.6, 4.1)))
        else:
            # Along the right side up, the top leftwards, the left side down: last hole first.
            u = [(2.45, y) for y in (-0.8, 0.5, 1.8, 3.1)] + \
                [(x, 4.05) for x in (1.3, 0.0, -1.3)] + [(-2.45, y) for y in (3.1, 1.8, 0.5, -0.8)]
            if n >= 5:  # spread over the whole U
                idx = sorted(rng.sample(range(len(u)), n))
                while any(b - a < 2 for a, b in zip(idx, idx[1:])) and rng.random() < 0.9:
                    idx = sorted(rng.sample(range(len(u)), n))
                chosen = [u[i] for i in idx]
            else:
                start = rng.randint(0, len(u) - n)
                chosen = u[start:start + n]
            sockets = list(reversed(chosen))
    else:
        ys = [rng.uniform(-4.0, -3.2) + 1.6 * i for i in range(n)]
        for y in ys:
            holes.append((-2.5, y))
            knobs.append((-1.65, y + rng.uniform(-0.2, 0.2)))
            sockets.append((2.4, y + rng.uniform(3.0, 4.2)))
    if rng.random() < 0.35:  # upside down: holes at the top
        holes = [(x, -y - 0.3) for x, y in holes]
        knobs = [(x, -y - 0.3) for x, y in knobs]
        sockets = [(x, -y - 0.3) for x, y in sockets]
    if rng.random() < 0.5:
        holes = [(-x, y) for x, y in holes]
        knobs = [(-x, y) for x, y in knobs]
        sockets = [(-x, y) for x, y in sockets]
    return [r2(p) for p in holes], [r2(p) for p in knobs], [r2(p) for p in sockets]


def fans(rng, n):
    """Two fans: ropes from the bottom to sockets left, middle and right of the lower half, and
    from the top to the upper half, so six ropes have room."""
    holes, knobs, sockets = [], [], []
    for part, k in (('low', (n + 1) // 2), ('high', n // 2)):
        xs = [rng.uniform(-0.15, 0.15) + 1.3 * (i - (k - 1) / 2) for i in range(k)]
        if k == 3:
            ss = [(-2.45, rng.uniform(-1.6, -1.0)), (rng.uniform(-0.5, 0.5), -0.75),
                  (2.45, rng.uniform(-1.6, -1.0))]
        else:
            ss = [(-2.45, rng.uniform(-1.6, -1.0)), (2.45, rng.uniform(-1.6, -1.0))]
        pts = [((x, -4.5), (x + rng.uniform(-0.15, 0.15), -3.65), so) for x, so in zip(xs, ss)]
        if part == 'high':  # mirrored upward; left and right kept, so the fans never meet
            pts = [((h[0], -h[1] - 0.3), (kn[0], -kn[1] - 0.3), (so[0], -so[1] - 0.3))
                   for h, kn, so in pts]
        for h, kn, so in pts:
            holes.append(h)
            knobs.append(kn)
            sockets.append(so)
    if rng.random() < 0.5:
        holes = [(-x, y) for x, y in holes]
        knobs = [(-x, y) for x, y in knobs]
        sockets = [(-x, y) for x, y in sockets]
    return [r2(p) for p in holes], [r2(p) for p in knobs], [r2(p) for p in sockets]


def route(knob, start, pins, socket, taut_segs):
    """The knob's drag: around each pin on the rope's side, then into the socket."""
    pts = []
    for i, (c, r, s) in enumerate(pins):
        seg_in = taut_segs[i]
        u = norm(sub(seg_in[1], seg_in[0]))
        n = mul(rot90(u), -s)  # the side of the pin the rope passes
        R = r * PHYS + 0.28
        a0 = ang(n) - s * 25
        target = pins[i + 1][0] if i + 1 < len(pins) else socket
        a_end = ang(sub(target, c))
        sweep = ((a_end - a0) * s) % 360
        while sweep < 135:
            sweep += 360
        steps = max(2, int(math.ceil(sweep / 40)))
        for k in range(steps + 1):
            pts.append(polar(c, R, a0 + s * sweep * k / steps))
    pts.append(socket)
    return [r2(p) for p in pts]


class Board:
    def __init__(self):
        self.holes = []  # dicts
        self.foreign = []  # (id, c, r)
        self.obstacles = []  # (id, shape, json)
        self.walls = []  # (shape, json)

    def pins(self):
        out = [(p['id'], p['c'], p['r']) for h in self.holes for p in h['pins']]
        return out + list(self.foreign)

    def static_pieces(self):
        """Every piece but the walls, for keep-clear tests."""
        out = [('pin', Circle(c, r * PHYS)) for _, c, r in self.pins()]
        out += [('obstacle', s) for _, s, _ in self.obstacles]
        for h in self.holes:
            out += [('hole', Circle(h['start'], HOLE_R)), ('knob', Circle(h['knob'], KNOB_R)),
                    ('socket', Circle(h['socket'], SOCKET_R))]
        return out


def ways_around(h):
    """Every choice of ways around the rope's pins that a taut rope holds: (turned, senses, taut)."""
    pins = h['pins']
    natural = [p['s'] for p in pins]
    ways = []
    for mask in range(1 << len(pins)):
        senses = [-n if mask >> j & 1 else n for j, n in enumerate(natural)]
        t = taut_path(h['start'], [(p['c'], p['r'], sn) for p, sn in zip(pins, senses)],
                      h['socket'])
        if t and all(20 <= sw <= 270 for sw in t[1]):
            ways.append((bin(mask).count('1'), senses, t))
    return ways


def rope_clear(b, h):
    """The rope's taut path and pins against the ropes laid before it."""
    for g in b.holes:
        if g is h or 'path' not in g:
            continue
        if min(seg_seg(a, c, p, q) for a, c in zip(h['path'], h['path'][1:])
               for p, q in zip(g['path'], g['path'][1:])) < 0.3:
            return False
        for p in g['pins']:
            if path_gap(h['path'], Circle(p['c'], p['r'] * PHYS)) < 0.25:
                return False
        for p in h['pins']:
            if path_gap(g['path'], Circle(p['c'], p['r'] * PHYS)) < 0.25:
                return False
        if path_gap(h['path'], Circle(g['start'], HOLE_R)) < 0.2 or \
                path_gap(h['path'], Circle(g['socket'], SOCKET_R)) < 0.2 or \
                path_gap(g['path'], Circle(h['start'], HOLE_R)) < 0.2 or \
                path_gap(g['path'], Circle(h['socket'], SOCKET_R)) < 0.2:
            return False
    return True


def place_ropes(rng, b, lo, hi, hook):
    """Lays each rope in turn: its pins near its straight line, its way around them, its path."""
    radius = PIN_R if len(b.holes) < 4 else 0.3  # crowded boards get slimmer pins
    budget = {1: 2, 2: 4, 3: 6, 4: 8, 5: 10, 6: 10}[len(b.holes)]
    big = rng.randrange(len(b.holes))  # the one rope that may take the most pins
    bare = 0
    for i, h in enumerate(b.holes):
        want = min(rng.randint(lo, hi) if i == big else rng.randint(lo, min(hi, 3)),
                   max(lo, budget - (len(b.holes) - i - 1) * lo))
        S, T = h['start'], h['socket']
        d = sub(T, S)
        left = norm(rot90(d))
        laid = False
        for attempt in range(60):
            k = max(0, want - attempt // 20)
            h['pins'] = []
            ok = True
            for j in range(k):
                t = 0.2 + 0.6 * (j + rng.uniform(0.15, 0.85)) / k
                o = rng.choice([-1, 1]) * rng.uniform(0.45, 1.2)
                c = r2(add(add(S, mul(d, t)), mul(left, o)))
                if not circle_in(c, radius * PHYS + 0.5) or \
                        any(gap(Circle(c, radius * PHYS), s) < 0.4 for _, s in b.static_pieces()):
                    ok = False
                    break
                # Bend toward the pin; the way around is chosen below.
                h['pins'].append({'id': '%s%d' % (h['id'][:2], j + 1), 'c': c, 'r': radius,
                                  's': -1 if o > 0 else 1})
            if not ok:
                continue
            ways = ways_around(h)
            if not ways:
                continue
            hooked = [w for w in ways if w[0] > 0]
            plain = [w for w in ways if w[0] == min(x[0] for x in ways)]
            _, senses, (pts, _, segs) = rng.choice(hooked if hooked and rng.random() < hook
                                                   else plain)
            for p, sn in zip(h['pins'], senses):
                p['s'] = sn
            h['path'], h['segs'] = pts, segs
            if not rope_clear(b, h):
                del h['path']
                continue
            h['route'] = route(h['knob'], S, [(p['c'], p['r'], p['s']) for p in h['pins']], T,
                               segs)
            laid = True
            break
        if not laid:
            return False
        if not h['pins']:
            bare += 1
    # A crowded board may keep one rope without pins: its trick is the way past the others.
    return bare <= (2 if len(b.holes) >= 6 else 1 if len(b.holes) >= 4 else 0) and (lo == 0 or bare < len(b.holes))


def paths_clear(b):
    """Taut paths clear of each other and of every piece they do not wind."""
    for i, h in enumerate(b.holes):
        for g in b.holes[i + 1:]:
            if min(seg_seg(a, c, p, q) for a, c in zip(h['path'], h['path'][1:])
                   for p, q in zip(g['path'], g['path'][1:])) < 0.3:
                return False
        own = {p['id'] for p in h['pins']}
        for pid, c, r in b.pins():
            if pid not in own and path_gap(h['path'], Circle(c, r * PHYS)) < 0.25:
                return False
        for _, s, _ in b.obstacles:
            if path_gap(h['path'], s) < 0.25:
                return False
        for s, _ in b.walls:
            if path_gap(h['path'], s) < 0.25:
                return False
        for g in b.holes:
            if g is h:
                continue
            if path_gap(h['path'], Circle(g['start'], HOLE_R)) < 0.2 or \
                    path_gap(h['path'], Circle(g['socket'], SOCKET_R)) < 0.2:
                return False
    return True


def routes_clear(b):
    """Knob drags clear of pins and walls, and inside the ground."""
    for h in b.holes:
        pts = [h['knob']] + h['route']
        if not all(circle_in(p, KNOB_R, 0.0) for p in pts):
            return False
        for _, c, r in b.pins():
            if path_gap(pts, Circle(c, r * PHYS)) < 0.1:
                return False
        for s, _ in b.walls:
            if path_gap(pts, s) < 0.2:
                return False
    return True


def clear_of_all(b, shape, paths=0.3, routes=0.0, pieces=0.2):
    if any(gap(shape, s) < pieces for _, s in b.static_pieces()):
        return False
    if any(gap(shape, s) < 0.15 for s, _ in b.walls):
        return False
    for h in b.holes:
        if path_gap(h['path'], shape) < paths:
            return False
        if routes and path_gap([h['knob']] + h['route'], shape) < routes:
            return False
    return True


def wrong_paths(b):
    """Each rope's taut path with one pin wound the other way."""
    out = []
    for h in b.holes:
        for j in range(len(h['pins'])):
            pins = [(p['c'], p['r'], -p['s'] if k == j else p['s']) for k, p in enumerate(h['pins'])]
            t = taut_path(h['start'], pins, h['socket'])
            if t:
                out.append(t[0])
    return out


def spots(rng, b, size):
    """Candidate centres: close around own pins first (what survives the keep-clear tests lies
    on the side the rope must not take: a trap for the wrong way round), then anywhere."""
    out = []
    pins = [p for h in b.holes for p in h['pins']]
    for p in rng.sample(pins, len(pins)):
        d = p['r'] * PHYS + 0.4 + size
        base = rng.uniform(0, 360)
        out += [polar(p['c'], d, base + k * 30) for k in range(12)]
    for _ in range(60):
        out.append((rng.uniform(-2.4, 2.4), rng.uniform(-2.9, 3.2)))
    return [r2(q) for q in out]


def place_foreign(rng, b, count):
    n = 0
    for c in spots(rng, b, PIN_R * PHYS):
        if n == count:
            break
        shape = Circle(c, PIN_R * PHYS)
        if circle_in(c, PIN_R * PHYS) and clear_of_all(b, shape, paths=0.35, routes=0.15):
            n += 1
            b.foreign.append(('d%d' % n, c, PIN_R))
    return n == count


def place_obstacles(rng, b, count):
    n = 0
    for c in spots(rng, b, 0.35):
        if n == count:
            break
        if rng.random() < 0.5:
            r = round(rng.uniform(0.25, 0.4), 2)
            shape, js = Circle(c, r), {'circle': {'center': list(c), 'radius': r}}
        else:
            size = (round(rng.uniform(0.4, 0.9), 2), round(rng.uniform(0.4, 0.7), 2))
            shape, js = box(c, size), {'box': {'center': list(c), 'size': list(size)}}
        if not inside(*bounds(shape), EDGE):
            continue
        if clear_of_all(b, shape, paths=0.3):
            n += 1
            js['id'] = 'o%d' % n
            b.obstacles.append(('o%d' % n, shape, js))
    return n == count


def bounds(shape):
    if isinstance(shape, Circle):
        return (shape.c[0] - shape.r, shape.c[1] - shape.r), (shape.c[0] + shape.r, shape.c[1] + shape.r)
    xs, ys = [p[0] for p in shape.pts], [p[1] for p in shape.pts]
    return (min(xs), min(ys)), (max(xs), max(ys))


def place_walls(rng, b, count):
    n = 0
    for _ in range(200):
        if n == count:
            break
        h = rng.choice(b.holes)
        t = rng.uniform(0.3, 0.7)
        c = r2(add(h['knob'], mul(sub(h['socket'], h['knob']), t)))  # across the straight drag
        c = r2(add(c, (rng.uniform(-0.5, 0.5), rng.uniform(-0.5, 0.5))))
        size = (round(rng.uniform(1.0, 1.8), 2), 0.25)
        angle = rng.choice([0, 0, 30, -30, 60, -60, 90])
        shape = box(c, size, angle)
        if not inside(*bounds(shape), EDGE):
            continue
        if clear_of_all(b, shape, paths=0.3, routes=0.25, pieces=0.2):
            n += 1
            b.walls.append((shape, {'box': {'center': list(c), 'size': list(size), 'angle': angle}}))
    return n == count


def colours(rng, n, foreign=True):
    for _ in range(200):
        pick = []
        for c in rng.sample(PALETTE, len(PALETTE)):
            if foreign and confusable(c, FOREIGN_GREY):
                continue
            if all(not confusable(c, o) for o in pick):
                pick.append(c)
            if len(pick) == n:
                return pick
    return None


def design(level, seed):
    rng = random.Random("%d-%d" % (level, seed))
    ropes, (lo, hi), nf, no, nw, hook = plan(level)
    b = Board()
    cols = colours(rng, ropes, nf > 0)
    if not cols:
        return None
    holes, knobs, sockets = ends(rng, ropes)
    for i in range(ropes):
        b.holes.append({'id': COLOUR_IDS[cols[i]], 'color': cols[i], 'start': holes[i],
                        'knob': knobs[i], 'socket': sockets[i], 'pins': []})
    if not place_ropes(rng, b, lo, hi, hook) or not paths_clear(b):
        return None
    # To ask for a busier board by hand than the plan gives.
    if sum(len(h['pins']) for h in b.holes) < int(os.environ.get('BOARDGEN_MIN_PINS', 0)):
        return None
    if not routes_clear(b):
        return None
    if not place_foreign(rng, b, nf) or not place_obstacles(rng, b, no):
        return None
    if not place_walls(rng, b, nw):
        return None
    if not paths_clear(b) or not routes_clear(b):
        return None
    return b


def to_json(level, b):
    holes = []
    for h in b.holes:
        d = {'id': h['id'], 'color': h['color'], 'start': list(h['start']), 'knob': list(h['knob']),
             'socket': list(h['socket'])}
        if h['pins']:
            d['pins'] = [{'id': p['id'], 'at': list(p['c']), 'radius': p['r']} for p in h['pins']]
        holes.append(d)
    out = {'format': 'windlass-board/1', 'name': NAMES[level],
           'ground': {'min': [-3, -5.3], 'max': [3, 5.3]}}
    if b.walls:
        out['walls'] = [j for _, j in b.walls]
    if b.obstacles:
        out['obstacles'] = [j for _, _, j in b.obstacles]
    out['holes'] = holes
    if b.foreign:
        out['pins'] = [{'id': i, 'at': list(c), 'radius': r} for i, c, r in b.foreign]
    out['solution'] = [{'hole': h['id'], 'path': [list(p) for p in h['route']]} for h in b.holes]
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


def check(windlass, path):
    r = subprocess.run([windlass, 'levels', 'check', path], capture_output=True, text=True)
    return r.returncode == 0, r.stdout.strip().splitlines()[0] if r.stdout else r.stderr


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--windlass', required=True)
    ap.add_argument('--out', required=True)
    ap.add_argument('--tries', type=int, default=3000)
    ap.add_argument('--seed', type=int, default=0, help='first seed to try')
    ap.add_argument('levels', type=int, nargs='+')
    a = ap.parse_args()
    for level in a.levels:
        done = False
        fails = 0
        for seed in range(a.seed, a.seed + a.tries):
            b = design(level, seed)
            if not b:
                continue
            with tempfile.NamedTemporaryFile('w', suffix='.json', delete=False) as f:
                tmp = f.name
            write(tmp, to_json(level, b))
            ok, msg = check(a.windlass, tmp)
            if ok:
                os.replace(tmp, os.path.join(a.out, '%02d.json' % level))
                print('%02d seed %d (after %d failed plays)' % (level, seed, fails), flush=True)
                done = True
                break
            fails += 1
            if os.environ.get('BOARDGEN_VERBOSE'):
                print('  %02d seed %d: %s' % (level, seed, msg[:300]), flush=True)
            os.unlink(tmp)
        if not done:
            print('%02d: no board found' % level, flush=True)


if __name__ == '__main__':
    main()
