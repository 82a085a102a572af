#!/usr/bin/env python3
"""Makes the game's sound effects: soft mallet and bell tones in C major pentatonic, with a
little room around them, written as 16-bit mono WAV files to assets/Sound/ (one file a sound,
named as the game asks for it). Only the standard library is used, and the noise is seeded, so
a rerun writes the same files:

    python3 tools/sound_effects.py [assets folder]

It also makes the two music loops, assets/Sound/Music/hall.wav (the main screen) and
board.wav (a board in play): quiet pads under a sparse pluck, rendered so that the end runs
straight on into the start, at a lower rate to keep them small.

Every sound starts from silence through a short rounded attack and ends on a fade to exact
zero, so none clicks at either end; each is scaled to its own peak, all well below full scale,
so that a few at once do not clip.
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050  # the game converts to its output rate on loading; these sounds need no more
TAU = 2 * math.pi


def note(name):
    """The frequency of a note name such as "C5" or "Eb4" (A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = steps[name[0]]
    rest = name[1:]
    if rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    elif rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    return 440.0 * 2 ** ((semis + 12 * (int(rest) - 4)) / 12)


class Track:
    """A mono buffer that voices are added into."""

    def __init__(self, seconds):
        self.s = [0.0] * int(seconds * RATE)

    def add(self, start, samples, gain=1.0):
        at = int(start * RATE)
        for i, v in enumerate(samples):
            if at + i >= len(self.s):
                break
            self.s[at + i] += v * gain


def envelope(n, attack, decay):
    """A rounded attack of `attack` seconds from zero, then an exponential decay."""
    out = []
    for i in range(n):
        t = i / RATE
        if t < attack:
            out.append(0.5 - 0.5 * math.cos(math.pi * t / attack))
        else:
            out.append(math.exp(-(t - attack) / decay))
    return out


def tone(seconds, freq, partials, attack, decay, glide=0.0):
    """A struck tone: `partials` are (ratio, level, decay share) sines over the fundamental;
    higher partials die sooner, which is what makes a mallet soft. `glide` bends the pitch
    by that many semitones over the sound."""
    n = int(seconds * RATE)
    out = [0.0] * n
    for ratio, level, share in partials:
        env = envelope(n, attack, decay * share)
        phase = 0.0
        for i in range(n):
            bend = 2 ** (glide * i / n / 12) if glide else 1.0
            f = freq * ratio * bend
            if f >= RATE / 2:
                break
            out[i] += level * env[i] * math.sin(phase)
            phase += TAU * f / RATE
    return out


def mallet(seconds, freq, decay=0.18, attack=0.004, glide=0.0):
    # Fundamental, a quiet octave and a soft inharmonic overtone (a kalimba's tine).
    return tone(seconds, freq, [(1, 1.0, 1.0), (2, 0.22, 0.35), (5.4, 0.05, 0.12)], attack,
                decay, glide)


def bell(seconds, freq, decay=0.45, attack=0.003):
    return tone(seconds, freq,
                [(1, 1.0, 1.0), (2, 0.4, 0.6), (3, 0.12, 0.4), (4.2, 0.07, 0.25)], attack, decay)


def noise(seconds, seed, cutoff, attack, decay):
    """Low-passed noise with a short envelope: the tick of a mallet or a snap."""
    rnd = random.Random(seed)
    n = int(seconds * RATE)
    a = 1 - math.exp(-TAU * cutoff / RATE)
    env = envelope(n, attack, decay)
    out, lp1, lp2 = [], 0.0, 0.0
    for i in range(n):
        lp1 += a * (rnd.uniform(-1, 1) - lp1)
        lp2 += a * (lp1 - lp2)
        out.append(lp2 * env[i])
    return out


def sweep(seconds, f0, f1, attack, decay):
    """A sine gliding from f0 to f1 (exponentially): a soft pop."""
    n = int(seconds * RATE)
    env = envelope(n, attack, decay)
    out, phase = [], 0.0
    for i in range(n):
        f = f0 * (f1 / f0) ** (i / n)
        out.append(env[i] * math.sin(phase))
        phase += TAU * f / RATE
    return out


def room(samples, wet):
    """A small, damped room (four combs into two all-passes), so the tones do not sound dry;
    `wet` is how much of it is heard."""
    def comb(x, delay, feedback, damp):
        buf, out, lp = [0.0] * delay, [], 0.0
        for i, v in enumerate(x):
            y = buf[i % delay]
            lp = y * (1 - damp) + lp * damp
            buf[i % delay] = v + lp * feedback
            out.append(y)
        return out

    def allpass(x, delay, g):
        buf, out = [0.0] * delay, []
        for i, v in enumerate(x):
            b = buf[i % delay]
            y = -v * g + b
            buf[i % delay] = v + b * g
            out.append(y)
        return out

    scale = RATE / 44100
    combs = [comb(samples, int(d * scale), 0.72, 0.35) for d in (1116, 1188, 1277, 1356)]
    mixed = [sum(c[i] for c in combs) / 4 for i in range(len(samples))]
    for d in (556, 441):
        mixed = allpass(mixed, int(d * scale), 0.5)
    return [d + wet * w for d, w in zip(samples, mixed)]


def finish(samples, peak, fade=0.02):
    """Scales to `peak` and fades the end to exact zero; the first sample is silence too."""
    top = max(abs(v) for v in samples) or 1.0
    out = [v * peak / top for v in samples]
    n = min(len(out), int(fade * RATE))
    for i in range(n):
        out[len(out) - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / n)
    out[0] = 0.0
    out[-1] = 0.0
    return out


# ---- the sounds ----------------------------------------------------------------------------

def tap():
    # A button: a short wooden tock, quiet.
    t = Track(0.09)
    t.add(0, mallet(0.09, 1320, decay=0.018, attack=0.0025))
    t.add(0, noise(0.03, 1, 2500, 0.0015, 0.004), 0.25)
    return finish(t.s, 0.22, fade=0.015)


def pick():
    # The knob taken up: a soft pop that rises.
    t = Track(0.16)
    t.add(0, sweep(0.16, 360, 720, 0.004, 0.035))
    t.add(0, noise(0.03, 2, 1800, 0.0015, 0.005), 0.15)
    return finish(room(t.s, 0.10), 0.30)


def wind():
    # A pin wound: a kalimba pluck on C5; the game raises its pitch a scale step for each of
    # the rope's own pins it holds.
    t = Track(0.5)
    t.add(0, mallet(0.5, note("C5"), decay=0.12))
    t.add(0, noise(0.02, 3, 3000, 0.0015, 0.003), 0.12)
    return finish(room(t.s, 0.14), 0.38)


def unwind():
    # A pin let go: the same pluck, softer, bending down a little.
    t = Track(0.32)
    t.add(0, mallet(0.32, note("C5"), decay=0.07, attack=0.008, glide=-1.5))
    return finish(room(t.s, 0.12), 0.24)


def wrong():
    # A foreign pin or an obstacle touched: a muted low knock, two close tones rubbing.
    t = Track(0.24)
    t.add(0, tone(0.24, note("A3"), [(1, 1.0, 1.0), (2.1, 0.25, 0.4)], 0.004, 0.045))
    t.add(0, tone(0.24, note("Bb3"), [(1, 0.7, 1.0)], 0.004, 0.04))
    t.add(0, noise(0.05, 4, 700, 0.002, 0.012), 0.35)
    return finish(room(t.s, 0.06), 0.34)


def home():
    # A rope home on its socket: a snap, then a quick two-note lift (G5, C6).
    t = Track(0.62)
    t.add(0, noise(0.04, 5, 2200, 0.0015, 0.006), 0.5)
    t.add(0, mallet(0.3, note("C4"), decay=0.04), 0.35)
    t.add(0.03, bell(0.55, note("G5"), decay=0.12), 0.5)
    t.add(0.10, bell(0.52, note("C6"), decay=0.16), 0.5)
    return finish(room(t.s, 0.16), 0.38)


def near():
    # The knob near its socket with the rope ready to go home: a soft glint, E6 into G6.
    t = Track(0.4)
    t.add(0, bell(0.3, note("E6"), decay=0.06), 0.45)
    t.add(0.05, bell(0.35, note("G6"), decay=0.09), 0.5)
    return finish(room(t.s, 0.12), 0.20)


def coin():
    # Coins counted in or out: a bright double ting, B6 then E7.
    t = Track(0.42)
    t.add(0, bell(0.25, note("B6"), decay=0.05), 0.6)
    t.add(0.06, bell(0.36, note("E7"), decay=0.1), 0.7)
    return finish(room(t.s, 0.1), 0.24)


def win():
    # The board won: C5 E5 G5 up to a ringing C6 chord with a glint on top.
    t = Track(1.35)
    for k, name in enumerate(("C5", "E5", "G5")):
        t.add(0.085 * k, bell(0.6, note(name), decay=0.16), 0.55)
    for name, level in (("C6", 0.6), ("E6", 0.4), ("G6", 0.35)):
        t.add(0.27, bell(1.05, note(name), decay=0.32), level)
    for k, name in enumerate(("C7", "G7", "E7")):
        t.add(0.32 + 0.05 * k, bell(0.4, note(name), decay=0.07), 0.12)
    t.add(0.27, mallet(0.8, note("C4"), decay=0.2), 0.35)
    return finish(room(t.s, 0.18), 0.45, fade=0.08)


def lose():
    # The board lost: a gentle fall, G4 to E flat 4 to C4, the last one sagging.
    t = Track(1.1)
    t.add(0.0, mallet(0.5, note("G4"), decay=0.14), 0.6)
    t.add(0.16, mallet(0.5, note("Eb4"), decay=0.14), 0.6)
    t.add(0.32, mallet(0.78, note("C4"), decay=0.24, glide=-0.8), 0.7)
    t.add(0.32, mallet(0.78, note("C3"), decay=0.2), 0.25)
    return finish(room(t.s, 0.14), 0.36, fade=0.08)


def skin():
    # A skin won: a quick run of bells up two octaves, then a soft shimmer.
    t = Track(1.25)
    run = ("C6", "D6", "E6", "G6", "A6", "C7", "D7", "E7")
    for k, name in enumerate(run):
        t.add(0.045 * k, bell(0.5, note(name), decay=0.1), 0.32)
    for k, name in enumerate(("G6", "C7", "E7", "G7")):
        t.add(0.38 + 0.06 * k, bell(0.8, note(name), decay=0.22), 0.22)
    t.add(0.36, bell(0.85, note("C5"), decay=0.3), 0.4)
    return finish(room(t.s, 0.2), 0.4, fade=0.08)


# ---- the music loops ------------------------------------------------------------------------

MUSIC_RATE = 16000  # soft pads and plucks: nothing up where a higher rate would be heard
LOOP_SECONDS = 8.0


def pad(seconds, names, attack=0.9):
    """A soft held chord: each note a slow-swelling sine pair a few cents apart, fading out
    over the chord's own length, so chords overlap and never end abruptly."""
    n = int(seconds * RATE)
    out = [0.0] * n
    for name in names:
        f = note(name)
        for detune, level in ((1.0, 0.5), (1.003, 0.35), (2.0, 0.08)):
            phase = 0.0
            step = TAU * f * detune / RATE
            for i in range(n):
                t = i / RATE
                rise = 0.5 - 0.5 * math.cos(math.pi * min(1.0, t / attack))
                fall = 0.5 + 0.5 * math.cos(math.pi * t / seconds)
                out[i] += level * rise * fall * math.sin(phase)
                phase += step
    return out


def loop(chords, plucks, peak):
    """Chords (start beat, length in beats, notes) and plucks (beat, note, level) at 60 beats
    a minute over LOOP_SECONDS; what rings past the end is laid over the start, so the loop
    has no seam."""
    tail = 3.0
    t = Track(LOOP_SECONDS + tail)
    for beat, beats, names in chords:
        t.add(beat, pad(beats + 1.5, names), 0.5)
    for beat, name, level in plucks:
        t.add(beat, mallet(1.2, note(name), decay=0.35, attack=0.01), level)
    s = room(t.s, 0.3)
    n = int(LOOP_SECONDS * RATE)
    out = s[:n]
    for i, v in enumerate(s[n:]):
        out[i % n] += v
    top = max(abs(v) for v in out) or 1.0
    return [v * peak / top for v in out]


def hall_music():
    # The main screen: F major 7 to C add 9, slow, a pluck now and then.
    chords = [(0, 4, ("F3", "A3", "C4", "E4")), (4, 4, ("C3", "G3", "D4", "E4"))]
    plucks = [(0.5, "A4", 0.5), (2.0, "C5", 0.35), (3.0, "E5", 0.3), (4.5, "G4", 0.5),
              (6.0, "D5", 0.35), (7.0, "C5", 0.3)]
    return loop(chords, plucks, 0.12)


def board_music():
    # A board in play: A minor 7 to F add 9 under a gentle pentatonic walk, lighter still.
    chords = [(0, 2, ("A2", "E3", "G3", "C4")), (2, 2, ("F2", "C3", "G3", "A3")),
              (4, 2, ("C3", "G3", "D4", "E4")), (6, 2, ("G2", "D3", "A3", "C4"))]
    plucks = [(0.0, "E5", 0.35), (1.0, "G5", 0.25), (1.5, "A5", 0.2), (2.5, "C5", 0.3),
              (3.5, "D5", 0.25), (4.5, "E5", 0.3), (5.5, "G5", 0.25), (6.5, "D5", 0.3),
              (7.25, "C5", 0.2)]
    return loop(chords, plucks, 0.10)


MUSIC = {"hall": hall_music, "board": board_music}


SOUNDS = {"tap": tap, "pick": pick, "wind": wind, "unwind": unwind, "wrong": wrong,
          "home": home, "near": near, "coin": coin, "win": win, "lose": lose, "skin": skin}


def write(path, samples, rate=RATE):
    frames = b"".join(struct.pack("<h", round(max(-1.0, min(1.0, v)) * 32767)) for v in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames)


def main():
    global RATE
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "assets")
    out = os.path.join(root, "Sound")
    os.makedirs(out, exist_ok=True)
    total = 0
    for name, make in SOUNDS.items():
        samples = make()
        path = os.path.join(out, name + ".wav")
        write(path, samples)
        total += os.path.getsize(path)
        print("%-7s %.2f s  peak %.2f" % (name, len(samples) / RATE, max(map(abs, samples))))
    print("%d sounds, %d KB in %s" % (len(SOUNDS), total // 1024, os.path.normpath(out)))

    RATE = MUSIC_RATE
    folder = os.path.join(out, "Music")
    os.makedirs(folder, exist_ok=True)
    total = 0
    for name, make in MUSIC.items():
        samples = make()
        path = os.path.join(folder, name + ".wav")
        write(path, samples, MUSIC_RATE)
        total += os.path.getsize(path)
        print("%-7s %.2f s  peak %.2f (loop)" % (name, len(samples) / RATE, max(map(abs, samples))))
    print("%d loops, %d KB in %s" % (len(MUSIC), total // 1024, os.path.normpath(folder)))


if __name__ == "__main__":
    main()
