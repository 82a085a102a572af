#!/usr/bin/env python3
"""Draws the application icon: a rope wound half round a pin on a dark tile, its knob at
the end. Writes one scalable SVG and PNGs of the sizes desktops ask for, into
dist/icons/ (the install puts them under share/icons/hicolor). Standard library only:

    python3 tools/app_icon.py [output folder]
"""
import math
import os
import struct
import sys
import zlib

SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
SS = 4  # samples per pixel along each axis

# The picture on a 256 x 256 canvas, y growing downwards.
TILE = (16, 16, 224, 224, 48)  # x, y, width, height, corner radius
TILE_COLOUR = (0x24, 0x2a, 0x38)
PIN = (150, 112, 26)  # centre x, y, radius
PIN_COLOUR = (0xf2, 0xc1, 0x4e)
ROPE_WIDTH = 22
ROPE_COLOUR = (0x4e, 0xa8, 0xf2)
# The rope comes up from the bottom left, winds the pin's left side and top, and leaves
# it to the right, down to the knob.
ROPE_RADIUS = PIN[2] + ROPE_WIDTH / 2 + 4
START = (56, 212)
KNOB = (200, 196, 22)
KNOB_COLOUR = (0xff, 0xff, 0xff)


def tangent_from(p, centre, radius, side):
    """The point where a line from p touches the circle, on the given side (+1 or -1)."""
    dx, dy = p[0] - centre[0], p[1] - centre[1]
    d = math.hypot(dx, dy)
    a = math.atan2(dy, dx) + side * math.acos(radius / d)
    return centre[0] + radius * math.cos(a), centre[1] + radius * math.sin(a)


CX, CY = PIN[0], PIN[1]
T_IN = tangent_from(START, (CX, CY), ROPE_RADIUS, +1)
T_OUT = tangent_from(KNOB[:2], (CX, CY), ROPE_RADIUS, -1)
A_IN = math.atan2(T_IN[1] - CY, T_IN[0] - CX)
A_OUT = math.atan2(T_OUT[1] - CY, T_OUT[0] - CX)


def in_arc(angle):
    """Whether an angle lies on the wound part, going clockwise on screen from A_IN to A_OUT."""
    span = (A_OUT - A_IN) % (2 * math.pi)
    return (angle - A_IN) % (2 * math.pi) <= span


def near_segment(x, y, a, b, half):
    ax, ay = a
    bx, by = b
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
    return math.hypot(x - ax - t * vx, y - ay - t * vy) <= half


def colour_at(x, y):
    """The colour at a point of the 256 canvas, or None outside the tile."""
    tx, ty, tw, th, r = TILE
    qx = min(max(x, tx + r), tx + tw - r)
    qy = min(max(y, ty + r), ty + th - r)
    if math.hypot(x - qx, y - qy) > r:
        return None
    if math.hypot(x - KNOB[0], y - KNOB[1]) <= KNOB[2]:
        return KNOB_COLOUR
    half = ROPE_WIDTH / 2
    d = math.hypot(x - CX, y - CY)
    if abs(d - ROPE_RADIUS) <= half and in_arc(math.atan2(y - CY, x - CX)):
        return ROPE_COLOUR
    if near_segment(x, y, START, T_IN, half) or near_segment(x, y, T_OUT, KNOB[:2], half):
        return ROPE_COLOUR
    if d <= PIN[2]:
        return PIN_COLOUR
    return TILE_COLOUR


def png(size):
    scale = 256 / size
    rows = bytearray()
    for py in range(size):
        rows.append(0)
        for px in range(size):
            r = g = b = a = 0
            for sy in range(SS):
                for sx in range(SS):
                    c = colour_at((px + (sx + 0.5) / SS) * scale, (py + (sy + 0.5) / SS) * scale)
                    if c:
                        r, g, b, a = r + c[0], g + c[1], b + c[2], a + 1
            if a:
                rows += bytes((round(r / a), round(g / a), round(b / a), round(255 * a / SS**2)))
            else:
                rows += bytes(4)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def hexc(c):
    return "#%02x%02x%02x" % c


def svg():
    tx, ty, tw, th, r = TILE
    large = 1 if (A_OUT - A_IN) % (2 * math.pi) > math.pi else 0
    rope = (f"M {START[0]} {START[1]} L {T_IN[0]:.2f} {T_IN[1]:.2f} "
            f"A {ROPE_RADIUS:.2f} {ROPE_RADIUS:.2f} 0 {large} 1 {T_OUT[0]:.2f} {T_OUT[1]:.2f} "
            f"L {KNOB[0]} {KNOB[1]}")
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <rect x="{tx}" y="{ty}" width="{tw}" height="{th}" rx="{r}" fill="{hexc(TILE_COLOUR)}"/>
  <circle cx="{PIN[0]}" cy="{PIN[1]}" r="{PIN[2]}" fill="{hexc(PIN_COLOUR)}"/>
  <path d="{rope}" fill="none" stroke="{hexc(ROPE_COLOUR)}" stroke-width="{ROPE_WIDTH}" stroke-linecap="butt"/>
  <circle cx="{KNOB[0]}" cy="{KNOB[1]}" r="{KNOB[2]}" fill="{hexc(KNOB_COLOUR)}"/>
</svg>
"""


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "dist", "icons")
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "windlass.svg"), "w") as f:
        f.write(svg())
    for size in SIZES:
        with open(os.path.join(out, f"windlass-{size}.png"), "wb") as f:
            f.write(png(size))
    print(f"wrote {out}/windlass.svg and {len(SIZES)} PNGs")


if __name__ == "__main__":
    main()
