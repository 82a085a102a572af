#!/usr/bin/env python3
"""Draws the pictures of the game's screens: white button icons (tinted by the widgets),
the disc behind level numbers, the countdown ring, the rounded card that buttons and
panels stretch (a sliced sprite) and the soft disc that pieces on the board use for their
glow and their shadow. Written to assets/UI/; only the standard library is used:

    python3 tools/ui_icons.py [assets folder]
"""
import json
import math
import os
import struct
import sys
import zlib

SS = 4  # samples per pixel along each axis


def png(width, height, alpha_at):
    """A white picture whose alpha is the shape's coverage; alpha_at(x, y) in pixel units,
    y growing downwards."""
    def coverage(x, y):
        hits = 0
        for sy in range(SS):
            for sx in range(SS):
                if alpha_at(x + (sx + 0.5) / SS, y + (sy + 0.5) / SS):
                    hits += 1
        return hits / (SS * SS)
    return png_shaded(width, height, coverage)


def png_shaded(width, height, alpha_of_pixel):
    """A white picture with the alpha alpha_of_pixel(x, y) (0..1) for the pixel at column x,
    row y (rows from the top)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows += bytes((255, 255, 255, round(255 * min(max(alpha_of_pixel(x, y), 0), 1))))

    def chunk(tag, data):
        return (struct.pack(">I", len(data)) + tag + data +
                struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


# Shapes on a 0..1 square, y down. Each is a predicate of a point.
def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1, start=0.0, sweep=360.0):
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if not r0 <= d <= r1:
            return False
        a = (math.degrees(math.atan2(y - cy, x - cx)) - start) % 360
        return a <= sweep
    return inside


def box(x0, y0, x1, y1, r=0.0):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        qx = max(x0 + r - x, 0, x - (x1 - r))
        qy = max(y0 + r - y, 0, y - (y1 - r))
        return qx * qx + qy * qy <= r * r
    return inside


def polygon(*pts):
    def inside(x, y):
        hit = False
        j = len(pts) - 1
        for i in range(len(pts)):
            (xi, yi), (xj, yj) = pts[i], pts[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def star(cx, cy, r_out, r_in, points=5):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.pi * i / points - math.pi / 2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(*pts)


ICONS = {
    "pause": union(box(0.24, 0.18, 0.42, 0.82, 0.05), box(0.58, 0.18, 0.76, 0.82, 0.05)),
    "home": union(polygon((0.5, 0.1), (0.92, 0.5), (0.08, 0.5)),
                  minus(box(0.2, 0.45, 0.8, 0.88, 0.04), box(0.42, 0.62, 0.58, 0.9))),
    # A circular arrow: most of a ring and a head at its open end.
    "reset": union(ring(0.5, 0.54, 0.24, 0.36, start=-40, sweep=290),
                   polygon((0.62, 0.06), (0.9, 0.3), (0.56, 0.4))),
    "skip": union(polygon((0.1, 0.2), (0.45, 0.5), (0.1, 0.8)),
                  polygon((0.45, 0.2), (0.8, 0.5), (0.45, 0.8)),
                  box(0.8, 0.2, 0.9, 0.8, 0.02)),
    "video": union(box(0.08, 0.26, 0.66, 0.74, 0.08),
                   polygon((0.7, 0.5), (0.94, 0.28), (0.94, 0.72))),
    "next": union(box(0.12, 0.42, 0.62, 0.58, 0.03),
                  polygon((0.52, 0.18), (0.9, 0.5), (0.52, 0.82))),
    "star": star(0.5, 0.53, 0.46, 0.2),
    # A cup with handles on a stem and a base.
    "trophy": union(minus(disc(0.5, 0.22, 0.32), box(0, 0, 1, 0.22)),
                    box(0.18, 0.1, 0.82, 0.24),
                    ring(0.2, 0.3, 0.06, 0.11), ring(0.8, 0.3, 0.06, 0.11),
                    box(0.45, 0.5, 0.55, 0.75), box(0.28, 0.75, 0.72, 0.88, 0.03)),
}


def soft_disc(size):
    """Opaque in the middle, fading smoothly to nothing at the edge: a glow when tinted with a
    colour, a soft shadow when tinted dark."""
    def alpha(x, y):
        r = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) / (size / 2)
        if r >= 1:
            return 0
        t = 1 - r
        return t * t * (3 - 2 * t)
    return alpha


def scaled(shape, size):
    return lambda x, y: shape(x / size, y / size)


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "assets")
    ui = os.path.join(assets, "UI")
    icons = os.path.join(ui, "Icons")
    os.makedirs(icons, exist_ok=True)
    for name, shape in ICONS.items():
        with open(os.path.join(icons, name + ".png"), "wb") as f:
            f.write(png(128, 128, scaled(shape, 128)))
    with open(os.path.join(ui, "circle.png"), "wb") as f:
        f.write(png(128, 128, scaled(disc(0.5, 0.5, 0.49), 128)))
    with open(os.path.join(ui, "ring.png"), "wb") as f:
        f.write(png(256, 256, scaled(ring(0.5, 0.5, 0.40, 0.49), 256)))
    with open(os.path.join(ui, "glow.png"), "wb") as f:
        f.write(png_shaded(128, 128, soft_disc(128)))
    # 96 px card with 40 px corners; the 44 px edges keep their size when it stretches.
    with open(os.path.join(ui, "rounded.png"), "wb") as f:
        f.write(png(96, 96, box(0, 0, 96, 96, 40)))
    with open(os.path.join(ui, "rounded.sprite.json"), "w") as f:
        json.dump({"pixelsPerUnit": 100, "border": [44, 44, 44, 44]}, f)
        f.write("\n")


if __name__ == "__main__":
    main()
