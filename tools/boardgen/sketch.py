#!/usr/bin/env python3
"""A quick top-down sketch of boards as PNG, with each rope as the game leaves it once the
solution is played (from a `windlass sim` dump). For design review before the renderer.

    tools/boardgen/sketch.py --windlass build/app/windlass --out /tmp/sketch assets/Stage/*.json
"""
import argparse
import json
import math
import os
import struct
import subprocess
import tempfile
import zlib

S = 60  # pixels per unit
W, H = 6 * S, int(10.6 * S)


class Canvas:
    def __init__(self):
        self.px = bytearray([46, 51, 64] * W * H)

    def dot(self, x, y, c):
        if 0 <= x < W and 0 <= y < H:
            i = (y * W + x) * 3
            self.px[i:i + 3] = bytes(c)

    def to_px(self, p):
        return (p[0] + 3) * S, (5.3 - p[1]) * S

    def disc(self, c, r, col, inner=0.0):
        cx, cy = self.to_px(c)
        R, Ri = r * S, inner * S
        for y in range(int(cy - R) - 1, int(cy + R) + 2):
            for x in range(int(cx - R) - 1, int(cx + R) + 2):
                d = math.hypot(x - cx, y - cy)
                if Ri <= d <= R:
                    self.dot(x, y, col)

    def line(self, a, b, col, w=0.08):
        n = int(math.dist(a, b) * S / 2) + 1
        for k in range(n + 1):
            t = k / n
            self.disc((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t), w, col)

    def poly(self, pts, col):
        xs = [self.to_px(p) for p in pts]
        y0, y1 = int(min(p[1] for p in xs)), int(max(p[1] for p in xs)) + 1
        for y in range(y0, y1):
            cuts = []
            for (ax, ay), (bx, by) in zip(xs, xs[1:] + xs[:1]):
                if (ay > y) != (by > y):
                    cuts.append(ax + (bx - ax) * (y - ay) / (by - ay))
            cuts.sort()
            for a, b in zip(cuts[::2], cuts[1::2]):
                for x in range(int(a), int(b) + 1):
                    self.dot(x, y, col)

    def save(self, path):
        raw = b''.join(b'\0' + bytes(self.px[y * W * 3:(y + 1) * W * 3]) for y in range(H))

        def chunk(t, d):
            return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))
        with open(path, 'wb') as f:
            f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', W, H, 8, 2, 0, 0, 0))
                    + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))


def rgb(h):
    return [int(h[i:i + 2], 16) for i in (1, 3, 5)]


def box_pts(b):
    a = math.radians(b.get('angle', 0))
    ux, uy = (math.cos(a), math.sin(a)), (-math.sin(a), math.cos(a))
    hx, hy = b['size'][0] / 2, b['size'][1] / 2
    c = b['center']
    return [(c[0] + ux[0] * kx * hx + uy[0] * ky * hy, c[1] + ux[1] * kx * hx + uy[1] * ky * hy)
            for kx, ky in ((-1, -1), (1, -1), (1, 1), (-1, 1))]


def played(windlass, board_file):
    script = {'board': board_file, 'prefs': {'LevelNum': 1},
              'steps': [{'frames': 2}, {'solve': True}, {'frames': 10}, {'dump': 'end'}]}
    with tempfile.NamedTemporaryFile('w', suffix='.json', delete=False) as f:
        json.dump(script, f)
    out = subprocess.run([windlass, 'sim', f.name], capture_output=True, text=True).stdout
    os.unlink(f.name)
    return json.loads(out.splitlines()[-1]) if out else None


def draw(b, dump, path=None):
    c = Canvas()
    for w in b.get('walls', []):
        if 'box' in w:
            c.poly(box_pts(w['box']), (150, 150, 160))
        else:
            for p, q in zip(w['segments'], w['segments'][1:]):
                c.line(p, q, (150, 150, 160), 0.06)
    for o in b.get('obstacles', []):
        if 'circle' in o:
            c.disc(o['circle']['center'], o['circle']['radius'], (120, 60, 60))
        else:
            c.poly(box_pts(o['box']), (120, 60, 60))
    for p in b.get('pins', []):
        c.disc(p['at'], p.get('radius', 0.35), (20, 20, 24))
        c.disc(p['at'], p.get('radius', 0.35), (200, 200, 200), p.get('radius', 0.35) - 0.05)
    for h in b['holes']:
        col = rgb(h['color'])
        c.disc(h['socket'], 0.45, col, 0.32)
        c.disc(h['start'], 0.32, col, 0.16)
        for p in h.get('pins', []):
            c.disc(p['at'], p.get('radius', 0.35), col)
    if dump:
        for r in dump['ropes']:
            col = rgb(r['ropeColor'])
            pts = [q[:2] for q in r['path']]
            for p, q in zip(pts, pts[1:]):
                c.line(p, q, col)
    for h in b['holes']:
        c.disc(h['knob'], 0.3, [v // 2 for v in rgb(h['color'])], 0.2)
    if path:
        c.save(path)
    return c


def sheet(canvases, cols, path):
    """Every sketch on one contact sheet, a few pixels apart, half size."""
    global W, H
    w, h = W // 2 + 6, H // 2 + 6
    rows = (len(canvases) + cols - 1) // cols
    out = Canvas.__new__(Canvas)
    out.px = bytearray([10, 10, 10] * (w * cols) * (h * rows))
    for n, c in enumerate(canvases):
        ox, oy = (n % cols) * w, (n // cols) * h
        for y in range(H // 2):
            for x in range(W // 2):
                i = ((2 * y) * W + 2 * x) * 3
                j = ((oy + y) * w * cols + ox + x) * 3
                out.px[j:j + 3] = c.px[i:i + 3]
    W0, H0 = W, H
    W, H = w * cols, h * rows
    out.save(path)
    W, H = W0, H0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--windlass', required=True)
    ap.add_argument('--out', required=True)
    ap.add_argument('--sheet', help='also one contact sheet of every board, this file')
    ap.add_argument('files', nargs='+')
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    canvases = []
    for f in a.files:
        b = json.load(open(f))
        out = os.path.join(a.out, os.path.splitext(os.path.basename(f))[0] + '.png')
        canvases.append(draw(b, played(a.windlass, os.path.abspath(f)), out))
        print(out)
    if a.sheet:
        sheet(canvases, 10, a.sheet)


if __name__ == '__main__':
    main()
