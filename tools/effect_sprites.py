#!/usr/bin/env python3
"""Draws the pictures of the board's short effects: the full-view flash of a lost board, the
glowing ring that pulses round a pin as a rope winds it, and the jaw pieces that spread round a
socket while the knob is near. All white, so the game's tint and alpha give them their colour.
Written to assets/FX/; only the standard library is used:

    python3 tools/effect_sprites.py [assets folder]

Edges are soft by construction (alpha falls off over several pixels), so the pictures stay
smooth when a socket or a pin fills a good part of a 1080 x 1920 view.
"""
import json
import math
import os
import struct
import sys
import zlib


def png_rgba(width, height, pixel):
    """pixel(x, y) -> (grey 0..1, alpha 0..1) for the pixel at column x, row y (rows from the
    top); written as an 8-bit RGBA picture."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            grey, alpha = pixel(x, y)
            g = round(255 * min(max(grey, 0), 1))
            rows += bytes((g, g, g, round(255 * min(max(alpha, 0), 1))))

    def chunk(tag, data):
        return (struct.pack(">I", len(data)) + tag + data +
                struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def smoothstep(e0, e1, v):
    t = min(max((v - e0) / (e1 - e0), 0.0), 1.0)
    return t * t * (3 - 2 * t)


def flash(size):
    """Plain opaque white: the flash's own colour tween fades it."""
    return lambda x, y: (1.0, 1.0)


def pulse_ring(size):
    """A bright thin band at 0.62 of the radius inside a wide halo that dies out before the
    picture's edge, so the scaled-up ring never shows a square or a cut-off rim."""
    half = size / 2

    def pixel(x, y):
        r = math.hypot(x + 0.5 - half, y + 0.5 - half) / half
        band = math.exp(-((r - 0.62) / 0.1) ** 2)
        halo = 0.55 * math.exp(-((r - 0.62) / 0.2) ** 2)
        fade = 1 - smoothstep(0.88, 1.0, r)  # nothing left at the square's edge
        return 1.0, max(band, halo) * fade
    return pixel


# One jaw of the socket: an arc of a ring round a centre that lies off the picture's left
# edge, so the four jaws turned by 90 degrees each make a ring, and the sprite's pivot (at the
# arc's centre) lets a scale spread it away from the socket.
JAW_INNER = 0.6     # inner radius, as a fraction of the outer one
JAW_SWEEP = 70.0    # degrees of arc a jaw covers
JAW_R_OUT = 110.0   # outer radius in pixels
JAW_MARGIN = 8.0    # pixels of glow round the band


def jaw_geometry():
    """(width, height, arc centre x, arc centre y) in pixels, rows from the top: the box of
    the band with round ends, grown by the glow's margin."""
    half = math.radians(JAW_SWEEP / 2)
    r_in = JAW_INNER * JAW_R_OUT
    mid, thick = (r_in + JAW_R_OUT) / 2, (JAW_R_OUT - r_in) / 2
    reach = thick + JAW_MARGIN
    left = mid * math.cos(half) - reach
    width = math.ceil(JAW_R_OUT + JAW_MARGIN - left)
    height = math.ceil(2 * (mid * math.sin(half) + reach))
    return width, height, -left, height / 2


def jaw():
    _, _, cx, cy = jaw_geometry()
    r_in = JAW_INNER * JAW_R_OUT
    mid, thick = (r_in + JAW_R_OUT) / 2, (JAW_R_OUT - r_in) / 2
    half = math.radians(JAW_SWEEP / 2)

    def pixel(x, y):
        dx, dy = x + 0.5 - cx, cy - (y + 0.5)
        r = math.hypot(dx, dy)
        a = math.atan2(dy, dx)
        # Distance to the band's centre line; past the sweep, to the line's end point, which
        # rounds the ends.
        if abs(a) <= half:
            d = abs(r - mid)
        else:
            ea = math.copysign(half, a)
            d = math.hypot(dx - mid * math.cos(ea), dy - mid * math.sin(ea))
        edge = d - thick  # < 0 inside the jaw
        body = 1 - smoothstep(-2.0, 1.0, edge)
        glow = 0.35 * math.exp(-edge / 2.0) if edge > 0 else 0
        # Lighter along the middle of the band, a little darker at its rims: it reads as a
        # raised piece under the tint.
        grey = 0.75 + 0.25 * (1 - min(d / thick, 1)) ** 2
        return grey, max(body, glow)
    return pixel


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "assets")
    fx = os.path.join(assets, "FX")
    os.makedirs(fx, exist_ok=True)
    with open(os.path.join(fx, "flash.png"), "wb") as f:
        f.write(png_rgba(16, 16, flash(16)))
    with open(os.path.join(fx, "pulse_ring.png"), "wb") as f:
        f.write(png_rgba(256, 256, pulse_ring(256)))
    w, h, cx, cy = jaw_geometry()
    with open(os.path.join(fx, "snap_jaw.png"), "wb") as f:
        f.write(png_rgba(w, h, jaw()))
    # The pivot is the arc's centre (left of the picture; rows counted from the bottom), and
    # pixelsPerUnit makes the outer radius one unit: the builder sizes a jaw by its radius.
    with open(os.path.join(fx, "snap_jaw.sprite.json"), "w") as f:
        json.dump({"pixelsPerUnit": JAW_R_OUT, "pivot": [round(cx / w, 5), round(1 - cy / h, 5)]},
                  f)
        f.write("\n")


if __name__ == "__main__":
    main()
