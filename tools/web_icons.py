#!/usr/bin/env python3
"""Draws the browser build's home-screen icons: a red rope wound once round its pin, its
straight run out to the knob, on the board's dark plate. Written to web/icons/; only the
standard library is used:

    python3 tools/web_icons.py [icons folder]

windlass-180 (iOS), -192 and -512 have rounded corners; the maskable one fills its square
and keeps the picture inside the middle 80% that every launcher's mask leaves.
"""
import math
import os
import struct
import sys
import zlib

SS = 4  # samples per pixel along each axis

PLATE = (0x22, 0x27, 0x31)
BOARD = (0x33, 0x3b, 0x4a)
ROPE = (0xe5, 0x48, 0x3d)
ROPE_DARK = (0xa8, 0x2c, 0x25)
PIN = (0xf2, 0xd3, 0x9b)
SOCKET = (0x5c, 0x66, 0x78)


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def box(x0, y0, x1, y1, r=0.0):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        qx = max(x0 + r - x, 0, x - (x1 - r))
        qy = max(y0 + r - y, 0, y - (y1 - r))
        return qx * qx + qy * qy <= r * r
    return inside


def segment(ax, ay, bx, by, half_width):
    """A stroke from a to b with round ends."""
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        px, py = ax + t * dx - x, ay + t * dy - y
        return px * px + py * py <= half_width * half_width
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def picture():
    """(shape, colour) layers bottom to top on a 0..1 square, y down."""
    pin_x, pin_y, pin_r = 0.40, 0.38, 0.075
    wind_r, rope_w = 0.16, 0.045
    knob_x, knob_y = 0.70, 0.72
    # The straight run leaves the wound circle where its tangent points at the knob.
    d = math.hypot(knob_x - pin_x, knob_y - pin_y)
    a = math.atan2(knob_y - pin_y, knob_x - pin_x) - math.acos(wind_r / d)
    tx, ty = pin_x + wind_r * math.cos(a), pin_y + wind_r * math.sin(a)
    rope = union(ring(pin_x, pin_y, wind_r - rope_w, wind_r + rope_w),
                 segment(tx, ty, knob_x, knob_y, rope_w))
    shade = ring(pin_x, pin_y, wind_r + rope_w * 0.35, wind_r + rope_w)
    return [
        (box(0.14, 0.14, 0.86, 0.86, 0.1), BOARD),
        (ring(knob_x, knob_y, 0.1, 0.13), SOCKET),
        (rope, ROPE),
        (shade, ROPE_DARK),
        (segment(tx, ty, knob_x, knob_y, rope_w), ROPE),
        (disc(pin_x, pin_y, pin_r), PIN),
        (disc(knob_x, knob_y, 0.085), ROPE),
        (disc(knob_x - 0.02, knob_y - 0.025, 0.03), (0xf4, 0x8c, 0x84)),
    ]


def render(size, maskable):
    layers = picture()
    # Maskable: the whole square is plate and the picture shrinks into the safe zone.
    scale = 0.8 if maskable else 1.0
    background = (lambda x, y: True) if maskable else box(0.0, 0.0, 1.0, 1.0, 0.2)
    rows = bytearray()
    for py in range(size):
        rows.append(0)
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]  # premultiplied colour and coverage
            for sy in range(SS):
                for sx in range(SS):
                    x = (px + (sx + 0.5) / SS) / size
                    y = (py + (sy + 0.5) / SS) / size
                    if not background(x, y):
                        continue
                    colour = PLATE
                    u, v = 0.5 + (x - 0.5) / scale, 0.5 + (y - 0.5) / scale
                    for shape, c in layers:
                        if shape(u, v):
                            colour = c
                    for i in range(3):
                        acc[i] += colour[i]
                    acc[3] += 1
            n = SS * SS
            if acc[3] == 0:
                rows += bytes((0, 0, 0, 0))
            else:
                rows += bytes((round(acc[0] / acc[3]), round(acc[1] / acc[3]),
                               round(acc[2] / acc[3]), round(255 * acc[3] / n)))

    def chunk(tag, data):
        return (struct.pack(">I", len(data)) + tag + data +
                struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "web", "icons")
    os.makedirs(out, exist_ok=True)
    for name, size, maskable in [("windlass-180", 180, False), ("windlass-192", 192, False),
                                 ("windlass-512", 512, False),
                                 ("windlass-maskable-512", 512, True)]:
        with open(os.path.join(out, name + ".png"), "wb") as f:
            f.write(render(size, maskable))
        print("wrote", os.path.join(out, name + ".png"))


if __name__ == "__main__":
    main()
