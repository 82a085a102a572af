#!/usr/bin/env python3
"""Looks at sound the way an ear cannot be asked to: draws waveforms to a PNG and lists the
non-silent sections with their peaks and their first and last samples. Only the standard
library is used.

    python3 tools/sound_plot.py --out sounds.png assets/Sound/*.wav
    python3 tools/sound_plot.py --out capture.png --raw 44100 capture.raw

WAV files are 16-bit mono; --raw RATE reads 32-bit float mono samples at that rate, as SDL's
disk audio driver writes them (SDL_AUDIODRIVER=disk). Each file is one band of the picture:
the waveform's extent per column in grey on one time scale for all bands (ticks every 0.1 s),
the full-scale lines in red and, at the right in blue, the first 10 ms of sound stretched in
time and the last 10 ms stretched in time and at 20 times the level (a click shows there as a
step). The report gives, for each section, where it starts and ends, its peak and the largest
step between neighbouring samples within a millisecond of either end. Exit status 1 when any
sample reaches full scale.
"""
import argparse
import array
import struct
import sys
import wave
import zlib

WIDTH = 1600
INSET = 200  # the two magnified views at the right of a band
MAIN = WIDTH - 2 * INSET
BAND = 160
EDGE = 0.01  # seconds shown magnified at a start and an end
SILENT = 1e-3  # below this a sample counts as silence (-60 dBFS)
GAP = 0.05  # seconds of silence that separate two sections


def read(path, raw_rate):
    if raw_rate:
        a = array.array("f")
        with open(path, "rb") as f:
            a.frombytes(f.read())
        return list(a), raw_rate
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2 or w.getnchannels() != 1:
            sys.exit("%s: not 16-bit mono" % path)
        data = w.readframes(w.getnframes())
        rate = w.getframerate()
    return [v / 32768 for v in struct.unpack("<%dh" % (len(data) // 2), data)], rate


def sections(s, rate):
    out, start, last = [], None, None
    for i, v in enumerate(s):
        if abs(v) >= SILENT:
            if start is None:
                start = i
            elif i - last > GAP * rate:
                out.append((start, last))
                start = i
            last = i
    if start is not None:
        out.append((start, last))
    return out


def edge_step(s, a, b):
    return max((abs(s[i + 1] - s[i]) for i in range(max(a, 0), min(b, len(s) - 1))), default=0)


def png(path, width, height, pixels):
    rows = b"".join(b"\0" + bytes(pixels[y * width * 3:(y + 1) * width * 3])
                    for y in range(height))

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        f.write(chunk(b"IEND", b""))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", required=True)
    ap.add_argument("--raw", type=int, default=0, metavar="RATE")
    ap.add_argument("files", nargs="+")
    args = ap.parse_args()

    sounds = [(path,) + read(path, args.raw) for path in args.files]
    height = BAND * len(sounds)
    px = bytearray([255] * WIDTH * height * 3)

    def dot(x, y, colour):
        if 0 <= x < WIDTH and 0 <= y < height:
            px[(y * WIDTH + x) * 3:(y * WIDTH + x) * 3 + 3] = bytes(colour)

    def trace(samples, x0, width, mid, half, gain, colour):
        """The samples' extent per column over `width` columns from x0."""
        per = max(1, len(samples)) / width
        for x in range(width):
            chunk = samples[int(x * per):max(int((x + 1) * per), int(x * per) + 1)]
            if not chunk:
                break
            lo = max(-1, min(1, min(chunk) * gain))
            hi = max(-1, min(1, max(chunk) * gain))
            for y in range(mid - round(hi * half), mid - round(lo * half) + 1):
                dot(x0 + x, y, colour)

    # One time scale for every band, so sounds can be compared by length.
    longest = max(len(s) / rate for _, s, rate in sounds)
    clipped = False
    for band, (path, s, rate) in enumerate(sounds):
        top, mid, half = band * BAND, band * BAND + BAND // 2, BAND // 2 - 10
        for x in range(WIDTH):
            dot(x, top, (160, 160, 160))
            dot(x, mid - half, (230, 120, 120))
            dot(x, mid + half, (230, 120, 120))
        for y in range(top, top + BAND):
            dot(MAIN, y, (160, 160, 160))
            dot(MAIN + INSET, y, (200, 200, 200))
        for x in range(0, MAIN, max(1, round(MAIN / longest / 10))):  # ticks every 0.1 s
            for y in range(mid + half - 4, mid + half):
                dot(x, y, (150, 150, 150))
        trace(s, 0, round(MAIN * len(s) / rate / longest), mid, half, 1, (70, 70, 70))
        print("%s: %.2f s at %d Hz" % (path, len(s) / rate, rate))
        edge = int(EDGE * rate)
        found = sections(s, rate)
        for a, b in found:
            peak = max(abs(v) for v in s[a:b + 1])
            clipped |= peak >= 0.999
            ms = max(1, rate // 1000)
            print("  %7.3f-%7.3f s  peak %.3f  first %+.4f last %+.4f  edge steps %.4f %.4f" %
                  (a / rate, b / rate, peak, s[a], s[b], edge_step(s, a - 1, a + ms),
                   edge_step(s, b - ms, b + 1)))
        if found:
            # The first section's start at its own scale and the last one's end at 20 times
            # it: where a click would be.
            a, b = found[0][0], found[-1][1]
            trace(s[max(a - edge // 4, 0):a + edge], MAIN + 1, INSET - 2, mid, half, 1,
                  (40, 90, 220))
            trace(s[max(b - edge, 0):b + edge // 4], MAIN + INSET + 1, INSET - 2, mid, half,
                  20, (40, 90, 220))
    png(args.out, WIDTH, height, px)
    print("wrote", args.out)
    return 1 if clipped else 0


if __name__ == "__main__":
    sys.exit(main())
