#!/usr/bin/env python3
"""Draws the pictures of the main screen, the settings panel, the pause popup, the guide and
the skin offer: white icons (the UI tints them), a sliced rounded panel, the coin and the
guide's finger. Only the standard library is used:

    python3 tools/hall_icons.py [assets folder]

Each picture is built from a few shapes given as "inside" tests on a unit square
(x right, y down, 0..1), sampled 4 x 4 times per pixel for smooth edges.
"""
import json
import math
import os
import struct
import sys
import zlib

SS = 4  # samples per pixel along each axis

WHITE = (255, 255, 255)


def png(width, height, pixels):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixels[y * width + x])

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def render(size, layers):
    """layers: list of (colour (r, g, b), inside(x, y) -> bool), painted in order."""
    pixels = []
    for py in range(size):
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    x = (px + (sx + 0.5) / SS) / size
                    y = (py + (sy + 0.5) / SS) / size
                    colour = None
                    for c, inside in layers:
                        if inside(x, y):
                            colour = c
                    if colour is not None:
                        acc[0] += colour[0]
                        acc[1] += colour[1]
                        acc[2] += colour[2]
                        acc[3] += 1
            n = SS * SS
            a = acc[3] / n
            if acc[3] > 0:
                pixels.append((int(acc[0] / acc[3]), int(acc[1] / acc[3]), int(acc[2] / acc[3]),
                               int(round(a * 255))))
            else:
                pixels.append((255, 255, 255, 0))
    return png(size, size, pixels)


# Shapes -------------------------------------------------------------------------------------

def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def rounded(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def polygon(points):
    def inside(x, y):
        hit = False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                hit = not hit
        return hit
    return inside


def segment(ax, ay, bx, by, w):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        qx, qy = ax + t * dx - x, ay + t * dy - y
        return qx * qx + qy * qy <= w * w / 4
    return inside


def arc(cx, cy, r, w, a0, a1):
    """Band of width w around radius r between angles a0..a1 (degrees, 0 = right, ccw up)."""
    def inside(x, y):
        dx, dy = x - cx, cy - y
        d = math.hypot(dx, dy)
        if abs(d - r) > w / 2:
            return False
        a = math.degrees(math.atan2(dy, dx))
        return a0 <= a <= a1
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


# Pictures -----------------------------------------------------------------------------------

def gear():
    teeth = []
    for i in range(8):
        a = math.radians(i * 45)
        c, s = math.cos(a), math.sin(a)
        # A tooth: a short thick segment pointing outwards.
        teeth.append(segment(0.5 + c * 0.3, 0.5 + s * 0.3, 0.5 + c * 0.42, 0.5 + s * 0.42, 0.14))
    body = union(disc(0.5, 0.5, 0.32), *teeth)
    return [(WHITE, minus(body, disc(0.5, 0.5, 0.13)))]


def speaker():
    return union(rounded(0.14, 0.38, 0.3, 0.62, 0.03),
                 polygon([(0.26, 0.4), (0.48, 0.2), (0.48, 0.8), (0.26, 0.6)]))


def sound_on():
    return [(WHITE, union(speaker(), arc(0.5, 0.5, 0.15, 0.07, -50, 50),
                          arc(0.5, 0.5, 0.29, 0.07, -55, 55)))]


def sound_off():
    return [(WHITE, union(speaker(), segment(0.6, 0.36, 0.84, 0.64, 0.08),
                          segment(0.6, 0.64, 0.84, 0.36, 0.08)))]


def phone():
    return minus(rounded(0.33, 0.16, 0.67, 0.84, 0.07), rounded(0.39, 0.25, 0.61, 0.72, 0.02))


def vibrate_on():
    waves = []
    for side in (-1, 1):
        x = 0.5 + side * 0.27
        waves.append(segment(x, 0.3, x + side * 0.05, 0.4, 0.05))
        waves.append(segment(x + side * 0.05, 0.4, x, 0.5, 0.05))
        waves.append(segment(x, 0.5, x + side * 0.05, 0.6, 0.05))
        waves.append(segment(x + side * 0.05, 0.6, x, 0.7, 0.05))
    return [(WHITE, union(phone(), *waves))]


def vibrate_off():
    slash = segment(0.2, 0.2, 0.8, 0.8, 0.08)
    gap = segment(0.2, 0.2, 0.8, 0.8, 0.18)
    return [(WHITE, union(minus(phone(), gap), slash))]


def play():
    return [(WHITE, polygon([(0.34, 0.22), (0.8, 0.5), (0.34, 0.78)]))]


def video():
    body = rounded(0.12, 0.3, 0.64, 0.7, 0.06)
    lens = polygon([(0.64, 0.44), (0.88, 0.3), (0.88, 0.7), (0.64, 0.56)])
    return [(WHITE, union(body, lens))]


def close():
    return [(WHITE, union(segment(0.25, 0.25, 0.75, 0.75, 0.12),
                          segment(0.25, 0.75, 0.75, 0.25, 0.12)))]


def circle():
    return [(WHITE, disc(0.5, 0.5, 0.49))]


def ring_picture():
    return [(WHITE, ring(0.5, 0.5, 0.38, 0.47))]


def coin():
    rim = (201, 138, 18)
    face = (255, 204, 61)
    mark = (232, 163, 23)
    return [(rim, disc(0.5, 0.5, 0.46)), (face, disc(0.5, 0.5, 0.38)),
            (mark, rounded(0.44, 0.27, 0.56, 0.73, 0.05)),
            ((255, 236, 160), arc(0.5, 0.5, 0.31, 0.04, 100, 170))]


def finger():
    """A pointing hand, tip at the upper left (the guide turns it): white with a dark edge."""
    edge = (46, 52, 64)
    skin = (255, 255, 255)

    def hand(grow):
        return union(
            segment(0.2, 0.18, 0.42, 0.52, 0.16 + grow),     # pointing finger
            rounded(0.32 - grow / 2, 0.44 - grow / 2, 0.78 + grow / 2, 0.9 + grow / 2,
                    0.14 + grow / 2),                       # palm and folded fingers
            segment(0.52, 0.5, 0.56, 0.44, 0.14 + grow),    # knuckles
            segment(0.66, 0.52, 0.7, 0.46, 0.14 + grow))
    return [(edge, hand(0.07)), (skin, hand(0.0))]


def panel():
    return [(WHITE, rounded(0.0, 0.0, 1.0, 1.0, 0.375))]


# (file name, picture, size in pixels, sprite settings or None)
PICTURES = [
    ("gear", gear, 128, None),
    ("sound_on", sound_on, 128, None),
    ("sound_off", sound_off, 128, None),
    ("vibrate_on", vibrate_on, 128, None),
    ("vibrate_off", vibrate_off, 128, None),
    ("play", play, 128, None),
    ("video", video, 128, None),
    ("close", close, 128, None),
    ("circle", circle, 128, None),
    ("ring", ring_picture, 128, None),
    ("coin", coin, 128, None),
    ("finger", finger, 192, None),
    # A rounded rectangle whose corners keep their size when it stretches.
    ("panel", panel, 64, {"pixelsPerUnit": 100, "border": [24, 24, 24, 24]}),
]


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "assets")
    folder = os.path.join(assets, "UI", "Hall")
    os.makedirs(folder, exist_ok=True)
    for name, picture, size, settings in PICTURES:
        with open(os.path.join(folder, name + ".png"), "wb") as f:
            f.write(render(size, picture()))
        if settings:
            with open(os.path.join(folder, name + ".sprite.json"), "w") as f:
                json.dump(settings, f)
                f.write("\n")
        print("wrote", name)


if __name__ == "__main__":
    main()
