#!/usr/bin/env python3
"""Thins out the traps of finished boards: every block or foreign pin the board does without goes,
and a small round block that must stay becomes a foreign pin (or a block a pin's size) where it
can. The solver judges each step: the board must keep within its place's rules and lose little
of its difficulty, and the kept board's solution is the solver's shortest clean winning drag,
proved by `windlass levels check`.

    tools/boardgen/declutter.py --windlass build/app/windlass assets/Stage/46.json ...
"""
import argparse
import copy
import json
import math
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen import allowed, check, ordered, simplify, solve, write  # noqa: E402

SMALL = 0.3         # a round block under this radius reads as a speck beside a pin
PIN_RADIUS = 0.3    # a foreign pin, as the generator places them
BLOCK_RADIUS = 0.34  # the least block that reads as a piece of its own
MOST_BITS_LOST = 1.0  # a step may make the board this much easier, in bits
SPECK = 0.25        # a round block under this radius is a speck: grown to a pin's size if it stays
GROWN = (0.3, 0.28, 0.32, 0.35)  # radii a speck may grow to, the likeliest first
NUDGE = 0.12        # how far a grown speck may move to clear what it would touch


def bits(s):
    return s['difficulty']['bits']


def crossing_cut(s):
    """Whether crossings rule out some combinations of the ropes' winning classes."""
    whole = 1
    for r in s['ropes']:
        whole *= r['winning']
    return s['clean'] < whole


def holds(level, s, first, allow=allowed):
    """Whether a solve `s` keeps the board within its place's rules and near the difficulty of
    the board as it was (`first`), and keeps its crossing cut if it had one: ropes that must be
    laid round each other are what such a board is about."""
    if not s or s.get('fault') or s['clean'] <= 0 or not s['shortestPlayed']:
        return False
    if crossing_cut(first) and not crossing_cut(s):
        return False
    if any(n['won'] for n in s['naive']):
        return False
    if any(r['winning'] > allow(level, r) for r in s['ropes']):
        return False
    return bits(s) >= bits(first) - MOST_BITS_LOST


def size(o):
    if 'circle' in o:
        return o['circle']['radius']
    if 'box' in o:
        return min(o['box']['size']) / 2
    return 1.0


def centre(o):
    return o['circle']['center'] if 'circle' in o else None


def renumber(board):
    for i, o in enumerate(board.get('obstacles', [])):
        o['id'] = 'o%d' % (i + 1)
    for i, p in enumerate(board.get('pins', [])):
        p['id'] = 'd%d' % (i + 1)
    for key in ('obstacles', 'pins'):
        if key in board and not board[key]:
            del board[key]


def trial(level, board, s0, windlass, tmp, jobs, allow=allowed):
    """The board's solve and the board with the solve's shortest drag as its solution, when the
    board keeps within the rules and passes check; None otherwise."""
    write(tmp, ordered(board))
    s = solve(windlass, tmp, jobs)
    if not holds(level, s, s0, allow):
        return None
    board['solution'] = [{'hole': x['hole'], 'path': simplify(x['finger'])} for x in s['best']]
    write(tmp, ordered(board))
    ok, _ = check(windlass, tmp, jobs)
    return (board, s) if ok else None


def traps(b):
    """Smallest blocks first, foreign pins last: the pins are the traps a player can read."""
    out = [('obstacles', o) for o in sorted(b.get('obstacles', []), key=size)]
    return out + [('pins', p) for p in b.get('pins', [])]


def grown(item):
    """A speck grown to a pin's size: in place first, then nudged a little each way."""
    c = centre(item)
    for r in GROWN:
        yield c, r
    for k in range(8):
        a = math.pi * k / 4
        yield [round(c[0] + NUDGE * math.cos(a), 2), round(c[1] + NUDGE * math.sin(a), 2)], GROWN[0]


def grow(level, best, item, s0, windlass, tmp, jobs, allow=allowed):
    """The board with the speck `item` grown, if any growth holds; None otherwise."""
    for c, r in grown(item):
        trial_board = copy.deepcopy(best)
        for o in trial_board['obstacles']:
            if o['id'] == item['id']:
                o['circle'] = {'center': c, 'radius': r}
        got = trial(level, trial_board, s0, windlass, tmp, jobs, allow)
        if got:
            return got
    return None


def one_pass(level, best, s, s0, windlass, tmp, jobs, log, tag, allow=allowed, prefer_grow=False):
    """Each trap in turn: gone if the board does without it, else a small block made a foreign
    pin or a pin-sized block if the board holds so. The board, its solve, and the traps gone
    and changed."""
    gone = swapped = 0
    for key, item in traps(best):
        ident = item['id']
        trial_board = copy.deepcopy(best)
        trial_board[key] = [x for x in trial_board[key] if x['id'] != ident]
        got = trial(level, trial_board, s0, windlass, tmp, jobs, allow)
        if got:
            best, s = got
            gone += 1
            log('%s: %s %s goes (bits %.1f)' % (tag, key, ident, bits(s)))
            continue
        if key != 'obstacles' or size(item) >= SMALL or centre(item) is None:
            continue
        if prefer_grow and size(item) < SPECK:
            got = grow(level, best, item, s0, windlass, tmp, jobs, allow)
            if got:
                best, s = got
                swapped += 1
                log('%s: %s %s grows to %.2f (bits %.1f)' % (
                    tag, key, ident, size([o for o in best['obstacles'] if o['id'] == ident][0]),
                    bits(s)))
                continue
        c = centre(item)
        for kind in ('pin', 'block'):
            trial_board = copy.deepcopy(best)
            trial_board['obstacles'] = [x for x in trial_board['obstacles'] if x['id'] != ident]
            new = 'new%d%s' % (len(trial_board.get('pins', [])) + len(trial_board['obstacles']),
                               ident)
            if kind == 'pin':
                trial_board.setdefault('pins', []).append(
                    {'id': new, 'at': c, 'radius': PIN_RADIUS})
            else:
                trial_board['obstacles'].append(
                    {'id': new, 'circle': {'center': c, 'radius': BLOCK_RADIUS}})
            got = trial(level, trial_board, s0, windlass, tmp, jobs, allow)
            if got:
                best, s = got
                swapped += 1
                log('%s: %s %s becomes a %s (bits %.1f)' % (tag, key, ident, kind, bits(s)))
                break
    return best, s, gone, swapped


MERGE_REACH = 1.3  # two traps whose centres are this close may become one bar


def merge_pass(level, best, s, s0, windlass, tmp, jobs, log, tag, allow=allowed):
    """Two traps close together made one bar from the one to the other (a piece that reads as
    placed, in place of two specks): the nearest pairs first. The board, its solve, and the
    traps merged."""
    merged = 0
    failed = set()
    while True:
        pieces = [('obstacles', o, centre(o), size(o)) for o in best.get('obstacles', [])
                  if centre(o) is not None]
        pieces += [('pins', p, p['at'], PIN_RADIUS) for p in best.get('pins', [])]
        pairs = []
        for i in range(len(pieces)):
            for j in range(i + 1, len(pieces)):
                a, c = pieces[i][2], pieces[j][2]
                d = math.hypot(c[0] - a[0], c[1] - a[1])
                if d < MERGE_REACH:
                    pairs.append((d, pieces[i], pieces[j]))
        pairs.sort(key=lambda x: x[0])
        done = False
        for d, pa, pc in pairs:
            key = (pa[1]['id'], pc[1]['id'])
            if key in failed:
                continue
            failed.add(key)
            a, c = pa[2], pc[2]
            angle = math.degrees(math.atan2(c[1] - a[1], c[0] - a[0])) % 180
            width = 2 * max(0.18, min(pa[3], pc[3]))
            bar = {'id': 'bar%d' % merged,
                   'box': {'center': [round((a[0] + c[0]) / 2, 2), round((a[1] + c[1]) / 2, 2)],
                           'size': [round(d + width, 2), round(width, 2)],
                           'angle': round(angle, 1)}}
            trial_board = copy.deepcopy(best)
            for key, item in ((pa[0], pa[1]), (pc[0], pc[1])):
                trial_board[key] = [x for x in trial_board[key] if x['id'] != item['id']]
            trial_board.setdefault('obstacles', []).append(bar)
            got = trial(level, trial_board, s0, windlass, tmp, jobs, allow)
            if got:
                best, s = got
                merged += 1
                log('%s: %s and %s become one bar (bits %.1f)' % (tag, pa[1]['id'], pc[1]['id'],
                                                                   bits(s)))
                done = True
                break
        if not done:
            return best, s, merged


def declutter(path, windlass, jobs, log, allow=allowed, prefer_grow=False):
    level = int(os.path.basename(path).split('.')[0])
    board = json.load(open(path))
    s0 = solve(windlass, path, jobs)
    if not s0 or not holds(level, s0, s0, allow):
        log('%s: does not hold as it is; left alone' % path)
        return
    tmp = tempfile.NamedTemporaryFile(suffix='.json', delete=False).name
    best, s = board, s0
    gone = swapped = 0
    # Again while a pass changes something: a block made a pin may do the work of another.
    for _ in range(2):
        best, s, g, w = one_pass(level, best, s, s0, windlass, tmp, jobs, log, path, allow,
                                     prefer_grow)
        gone, swapped = gone + g, swapped + w
        if not g and not w:
            break
    best, s, m = merge_pass(level, best, s, s0, windlass, tmp, jobs, log, path, allow)
    if m:
        best, s, g, w = one_pass(level, best, s, s0, windlass, tmp, jobs, log, path, allow,
                                     prefer_grow)
        gone, swapped = gone + g + m, swapped + w
    if gone or swapped:
        # Ids in order again (o1, o2, ...), proved once more as the file will ship.
        renumber(best)
        write(tmp, ordered(best))
        ok, msg = check(windlass, tmp, jobs)
        if ok:
            write(path, ordered(best))
        else:
            log('%s: renumbered, fails check (%s); left alone' % (path, msg))
            best, s = board, s0
    os.unlink(tmp)
    n0 = len(board.get('obstacles', [])) + len(board.get('pins', []))
    n1 = len(best.get('obstacles', [])) + len(best.get('pins', []))
    log('%s: traps %d -> %d (%d gone, %d made pins or pin-sized); bits %.1f -> %.1f' % (
        path, n0, n1, gone, swapped, bits(s0), bits(s)))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--windlass', required=True)
    ap.add_argument('--jobs', type=int, default=1)
    ap.add_argument('--grow', action='store_true',
                    help='grow a speck that must stay to a pin\'s size before making it a bolt')
    ap.add_argument('files', nargs='+')
    a = ap.parse_args()
    for f in a.files:
        declutter(f, a.windlass, a.jobs, lambda text: print(text, flush=True),
                  prefer_grow=a.grow)


if __name__ == '__main__':
    main()
