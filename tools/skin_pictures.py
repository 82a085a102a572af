#!/usr/bin/env python3
"""Draws the skin pictures and hole materials of the skin catalogue.

Each skin gets a round badge in its colour with a rope knot (a trefoil) on it, written to
assets/Skin/PeopleSkinUI/SkinNN.png, and two hole materials under assets/Skin/Materials/.
Only the standard library is used, so the pictures can be redrawn anywhere:

    python3 tools/skin_pictures.py [assets folder]
"""
import json
import math
import os
import struct
import sys
import zlib

SIZE = 256

# id: (name, badge colour, rope colour, hole part 2 colour, hole part 4 colour)
SKINS = {
    0: ("Classic", "#FFC83D", "#E94F37", "#3A4150", "#FFF1C1"),
    1: ("Ocean", "#3DA5D9", "#FFFFFF", "#1F6F9F", "#D6F0FF"),
    2: ("Mint", "#7BD389", "#2E4057", "#2E4057", "#E3F9E5"),
    3: ("Grape", "#9B5DE5", "#F15BB5", "#6A2FB8", "#F8D7EE"),
    4: ("Sunset", "#FF8C42", "#FFF3B0", "#C8501A", "#FFE3C2"),
    5: ("Forest", "#2D6A4F", "#D8F3DC", "#1B4332", "#B7E4C7"),
    6: ("Candy", "#FF99C8", "#FCF6BD", "#E0568F", "#FFE5F1"),
    7: ("Night", "#22223B", "#F2E9E4", "#4A4E69", "#C9ADA7"),
    8: ("Gold", "#E9C46A", "#264653", "#B68A2B", "#FDF1CF"),
}


def rgb(hex_text):
    h = hex_text.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


class Canvas:
    def __init__(self, size):
        self.size = size
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]

    def blend(self, x, y, colour, alpha):
        if alpha <= 0 or not (0 <= x < self.size and 0 <= y < self.size):
            return
        p = self.px[y * self.size + x]
        a = min(alpha, 1.0)
        out_a = a + p[3] * (1 - a)
        for i in range(3):
            p[i] = (colour[i] * a + p[i] * p[3] * (1 - a)) / out_a if out_a > 0 else 0
        p[3] = out_a

    def disc(self, cx, cy, r, colour_at):
        """A soft-edged disc; colour_at(dx, dy) gives the colour at an offset."""
        for y in range(int(cy - r - 1), int(cy + r + 2)):
            for x in range(int(cx - r - 1), int(cx + r + 2)):
                dx, dy = x + 0.5 - cx, y + 0.5 - cy
                d = math.hypot(dx, dy)
                self.blend(x, y, colour_at(dx, dy), r + 0.5 - d)

    def png(self):
        rows = bytearray()
        for y in range(self.size):
            rows.append(0)
            for x in range(self.size):
                p = self.px[y * self.size + x]
                rows.extend(int(round(max(0.0, min(1.0, v)) * 255)) for v in p)

        def chunk(tag, data):
            body = tag + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.size, self.size, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def draw_skin(badge_hex, rope_hex):
    c = Canvas(SIZE)
    mid = SIZE / 2
    badge, rope = rgb(badge_hex), rgb(rope_hex)
    rim = mix(badge, (0, 0, 0), 0.25)
    light = mix(badge, (1, 1, 1), 0.25)
    # Badge: darker rim, then a face lit from the top left.
    c.disc(mid, mid + 4, 118, lambda dx, dy: (0, 0, 0))
    c.disc(mid, mid, 118, lambda dx, dy: rim)
    c.disc(mid, mid, 106, lambda dx, dy: mix(light, badge, min(1, (dx + dy + 150) / 300)))
    # A trefoil knot of rope with a soft shadow; the strand is shaded across its width and
    # striped along its length so it reads as twisted rope.
    steps = 900
    scale = 24
    thick = 11
    points = []
    for i in range(steps):
        t = 2 * math.pi * i / steps
        x = math.sin(t) + 2 * math.sin(2 * t)
        y = math.cos(t) - 2 * math.cos(2 * t)
        points.append((mid + x * scale, mid + y * scale + 6, t))
    for x, y, _ in points:
        c.disc(x + 3, y + 5, thick, lambda dx, dy: mix(badge, (0, 0, 0), 0.45))
    dark = mix(rope, (0, 0, 0), 0.35)
    shine = mix(rope, (1, 1, 1), 0.5)
    for x, y, t in points:
        stripe = 0.5 + 0.5 * math.sin(t * 36)
        base = mix(rope, dark, 0.35 * stripe)

        def shade(dx, dy, base=base):
            lift = max(0.0, -(dx + dy) / (2 * thick))
            edge = min(1.0, math.hypot(dx, dy) / thick)
            return mix(mix(base, shine, lift * 0.6), dark, max(0.0, edge - 0.7))

        c.disc(x, y, thick, shade)
    # A small highlight on the badge.
    c.disc(mid - 58, mid - 62, 14, lambda dx, dy: (1, 1, 1))
    return c.png()


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "assets")
    pictures = os.path.join(root, "Skin", "PeopleSkinUI")
    materials = os.path.join(root, "Skin", "Materials")
    os.makedirs(pictures, exist_ok=True)
    os.makedirs(materials, exist_ok=True)
    for skin_id, (name, badge, rope, part2, part4) in sorted(SKINS.items()):
        # Pictures are drawn top row first; PNG rows run top to bottom too.
        with open(os.path.join(pictures, "Skin%02d.png" % skin_id), "wb") as f:
            f.write(draw_skin(badge, rope))
        for part, colour in (("HolePart2", part2), ("HolePart4", part4)):
            with open(os.path.join(materials, "%s_%02d.json" % (part, skin_id)), "w") as f:
                json.dump({"name": "%s %s" % (name, part), "color": colour}, f)
                f.write("\n")


if __name__ == "__main__":
    main()
