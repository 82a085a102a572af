#!/usr/bin/env python3
"""Turns a hand-made board into a puzzle: given its holes, ropes, own pins, sockets, walls and
ground (traps optional) and the winning class each rope is meant to take, it adds foreign pins
and blocks where they cut the most unwanted winning classes and none of the intended ones (the
generator's own loop), thins the traps out again, and gives the board the solver's shortest
clean winning drag, until `windlass levels check` passes it at its place in the game.

    tools/boardgen/tighten.py --windlass build/app/windlass assets/Stage/22.json \\
        --route gold='go1 ccw, go2 cw, go3 ccw' --route magenta='ma2 cw, ma1 ccw'

A class is named as the solver prints it: the rope's own pins in the order they are wound, each
with the way round it (`ccw` or `cw`). `--walls N` first adds N walls where the solver finds they
cut the most winning classes (as gen.py places them). `--most N` lets no rope keep more than N winning classes
(by default as many as the board's place allows). The board is written back in place (or to
`--out`) only once it passes; without a class for every rope the tool prints the classes that
win now, to choose from. A wall the finished board does as well without goes; for each wall
left it says what the board wins without it.
"""
import argparse
import copy
import json
import math
import os
import random
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from declutter import declutter  # noqa: E402
from gen import (Board, allowed, check, route_name, solve, solver_walls,  # noqa: E402
                 tighten, to_json, winners, write)
from shapes import Circle, Poly, box  # noqa: E402


def shape_of(piece):
    if 'circle' in piece:
        return Circle(tuple(piece['circle']['center']), piece['circle']['radius'])
    if 'box' in piece:
        b = piece['box']
        return box(tuple(b['center']), tuple(b['size']), b.get('angle', 0))
    return Poly([tuple(p) for p in piece['segments']], False)


def board_of(data, routes):
    """The generator's picture of a board file, each rope with its intended class."""
    b = Board()
    b.base = data
    for h in data['holes']:
        pins = [(p['id'], tuple(p['at']), p.get('radius', 0.35)) for p in h.get('pins', [])]
        b.holes.append({'id': h['id'], 'color': h['color'], 'start': tuple(h['start']),
                        'knob': tuple(h['knob']), 'socket': tuple(h['socket']), 'pins': pins,
                        'ways': [], 'intended': routes[h['id']]})
    b.foreign = [(p['id'], tuple(p['at']), p.get('radius', 0.35)) for p in data.get('pins', [])]
    b.obstacles = [(shape_of(o), o) for o in data.get('obstacles', [])]
    b.walls = [(shape_of(w), w) for w in data.get('walls', [])]
    return b


def parse_routes(args, data):
    """{hole: class name} from `hole=class` arguments, each class checked against the rope's
    own pins; a message for the first fault."""
    routes = {}
    holes = {h['id']: h for h in data['holes']}
    for a in args:
        hole, sep, text = a.partition('=')
        if not sep or hole not in holes:
            return None, 'no hole %r on the board (holes: %s)' % (hole, ', '.join(holes))
        steps = [s.split() for s in text.split(',') if s.strip()]
        own = sorted(p['id'] for p in holes[hole].get('pins', []))
        if any(len(s) != 2 or s[1] not in ('ccw', 'cw') for s in steps) or \
                sorted(s[0] for s in steps) != own:
            return None, '%s: %r is not every own pin of the rope (%s) once, each ccw or cw' % (
                hole, text, ', '.join(own))
        routes[hole] = ', '.join('%s %s' % (p, w) for p, w in steps) or 'straight'
    return routes, None


def winning_now(s):
    out = []
    for rope in s['ropes']:
        won = sorted((c for c in rope['routes'] if c['won']), key=lambda c: c['length'])
        out.append('  %s: %s' % (rope['hole'], '; '.join(route_name(c) for c in won) or 'none'))
    return out


def idle_walls(path, windlass, jobs, log):
    """Takes out each wall the board does as well without (the same winning classes, clean
    combinations and no naive win): a wall is there for a reason or not at all."""
    board = json.load(open(path))
    s = solve(windlass, path, jobs)
    i = 0
    while s and i < len(board.get('walls', [])):
        less = copy.deepcopy(board)
        del less['walls'][i]
        if not less['walls']:
            del less['walls']
        tmp = path + '.nowall.json'
        write(tmp, less)
        got = solve(windlass, tmp, jobs)
        os.unlink(tmp)
        if got and not got.get('fault') and winners(got) == winners(s) and \
                got['clean'] == s['clean'] and not any(n['won'] for n in got['naive']):
            log('wall %d does nothing; it goes' % (i + 1))
            board = less
            write(path, board)
            continue
        i += 1


def wall_report(path, windlass, jobs):
    """What each wall does: the board's winning classes without it against with it."""
    board = json.load(open(path))
    s = solve(windlass, path, jobs)
    lines = []
    for i, w in enumerate(board.get('walls', [])):
        less = copy.deepcopy(board)
        del less['walls'][i]
        tmp = path + '.nowall.json'
        write(tmp, less)
        got = solve(windlass, tmp, jobs)
        os.unlink(tmp)
        naive = [n['strategy'] for n in got['naive'] if n['won']] if got else []
        lines.append('  wall %d: without it %s winning classes (%s with it), clean %s (%s)%s' % (
            i + 1, winners(got) if got else '?', winners(s), got['clean'] if got else '?',
            s['clean'], '; a naive finger wins' if naive else ''))
    return lines


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    ap.add_argument('--windlass', required=True)
    ap.add_argument('--route', action='append', default=[], metavar='HOLE=CLASS',
                    help='the class a rope is meant to win with, e.g. blue="bl2 cw, bl1 ccw"')
    ap.add_argument('--place', type=int, help='the board\'s place (default: its file number)')
    ap.add_argument('--most', type=int, help='winning classes a rope may keep at most')
    ap.add_argument('--out', help='where the board goes (default: over the file)')
    ap.add_argument('--walls', type=int, default=0,
                    help='walls to add first, each where the solver finds it cuts the most')
    ap.add_argument('--tries', type=int, default=6)
    ap.add_argument('--jobs', type=int, default=os.cpu_count() or 2)
    ap.add_argument('-v', '--verbose', action='store_true')
    ap.add_argument('file')
    a = ap.parse_args()

    data = json.load(open(a.file))
    place = a.place or int(os.path.basename(a.file).split('.')[0])
    tmpdir = tempfile.mkdtemp()
    # The check judges a board by its file's number: work on a file named for the place.
    tmp = os.path.join(tmpdir, '%02d.json' % place)
    try:
        s = solve(a.windlass, a.file, a.jobs)
        if not s or s.get('fault'):
            sys.exit('%s: the solver fails on it: %s' % (a.file, s.get('fault') if s else '?'))
        routes, fault = parse_routes(a.route, data)
        if fault or len(routes) < len(data['holes']):
            print(fault or 'a class for every rope, please; winning now:', file=sys.stderr)
            print('\n'.join(winning_now(s)), file=sys.stderr)
            sys.exit(2)
        for rope in s['ropes']:
            if not any(c['won'] and route_name(c) == routes[rope['hole']]
                       for c in rope['routes']):
                print('%s: %s does not win as the board stands; winning now:' % (
                    rope['hole'], routes[rope['hole']]), file=sys.stderr)
                print('\n'.join(winning_now(s)), file=sys.stderr)
                sys.exit(1)

        def allow(level, rope):
            return min(a.most, allowed(level, rope)) if a.most else allowed(level, rope)

        def log(text):
            if a.verbose:
                print(text, flush=True)

        last = 'no traps found that leave only the intended classes'
        if a.walls:
            b = board_of(data, routes)
            solver_walls(place, b, a.walls, a.windlass, tmp, a.jobs, random.Random(place), log)
            data = dict(data, walls=[j for _, j in b.walls])
        for seed in range(a.tries):
            b = board_of(data, routes)
            solution = tighten(place, b, a.windlass, tmp, a.jobs, random.Random(seed), log,
                               allow)
            if not solution:
                log('try %d: no traps found that leave only the intended classes' % seed)
                continue
            write(tmp, to_json(place, b, solution))
            declutter(tmp, a.windlass, a.jobs, log, allow)
            idle_walls(tmp, a.windlass, a.jobs, log)
            ok, msg = check(a.windlass, tmp, a.jobs)
            if not ok:
                last = msg
                log('try %d: check: %s' % (seed, msg[:300]))
                continue
            shutil.copyfile(tmp, a.out or a.file)
            done = json.load(open(tmp))
            print('%s: %d foreign pins, %d blocks; try %d' % (
                a.out or a.file, len(done.get('pins', [])), len(done.get('obstacles', [])), seed))
            print('\n'.join(wall_report(tmp, a.windlass, a.jobs)))
            return
        sys.exit('%s: no tightening passed the check in %d tries; the last: %s' % (
            a.file, a.tries, last))
    finally:
        shutil.rmtree(tmpdir)


if __name__ == '__main__':
    main()
