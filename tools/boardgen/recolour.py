#!/usr/bin/env python3
"""Gives boards new hole colours from the design palette, keeping their layout and solution:
hole ids follow the colour name and own pin ids the id's first two letters.

    tools/boardgen/recolour.py --seed 1 assets/Stage/04.json ...
"""
import argparse
import json
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen import PALETTE, COLOUR_IDS, write  # noqa: E402


def recolour(board, rng):
    colours = rng.sample(PALETTE, len(board['holes']))
    names = {}
    for h, c in zip(board['holes'], colours):
        new = COLOUR_IDS[c]
        names[h['id']] = new
        h['id'], h['color'] = new, c
        for j, p in enumerate(h.get('pins', [])):
            p['id'] = '%s%d' % (new[:2], j + 1)
    for step in board.get('solution', []):
        step['hole'] = names[step['hole']]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--seed', type=int, default=1)
    ap.add_argument('files', nargs='+')
    a = ap.parse_args()
    for f in a.files:
        board = json.load(open(f))
        recolour(board, random.Random('%s-%d' % (os.path.basename(f), a.seed)))
        write(f, board)


if __name__ == '__main__':
    main()
