#!/usr/bin/env python3
"""Synthesises the game's short sound effects into data/audio as small WAV files.

16-bit mono PCM at 22050 Hz, each well under 30 KB. The noise comes from a fixed linear
congruential generator, so the files are the same byte for byte on every run.

    scripts/make-sounds.py [output folder]    (default: data/audio beside this script's folder)
"""
import math
import os
import struct
import sys
import wave

RATE = 22050


class Noise:
    """White noise in [-1, 1] from a seeded LCG (Python's random may change between versions)."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (1664525 * self.state + 1013904223) & 0xFFFFFFFF
        return self.state / 0x7FFFFFFF - 1.0


def samples(seconds):
    return range(int(seconds * RATE))


def envelope(t, length, attack=0.005, decay=8.0):
    """A quick attack then an exponential fall, closed to zero at the end to avoid a click."""
    a = min(1.0, t / attack) if attack > 0 else 1.0
    tail = max(0.0, min(1.0, (length - t) / 0.01))
    return a * math.exp(-decay * t) * tail


def tone(freq, t):
    return math.sin(2 * math.pi * freq * t)


def shot():
    n, length, out, low = Noise(1), 0.16, [], 0.0
    for i in samples(length):
        t = i / RATE
        low += 0.35 * (n.next() - low)  # a little low-passing takes the hiss off
        thump = tone(110 * math.exp(-12 * t), t)
        out.append(envelope(t, length, 0.001, 28) * (0.8 * low + 0.5 * thump))
    return out


def hit():
    n, length, out, low = Noise(2), 0.12, [], 0.0
    for i in samples(length):
        t = i / RATE
        low += 0.15 * (n.next() - low)
        out.append(envelope(t, length, 0.001, 30) * (0.9 * tone(160 - 400 * t, t) + 0.6 * low))
    return out


def notes(sequence, gap, length, decay, harmonics=(1.0, 0.3)):
    """Tones starting every `gap` seconds, each ringing out under its own envelope."""
    out = []
    for i in samples(length):
        t = i / RATE
        v = 0.0
        for k, freq in enumerate(sequence):
            s = t - k * gap
            if s < 0:
                continue
            wave_ = sum(h * tone(freq * (j + 1), s) for j, h in enumerate(harmonics))
            v += envelope(s, length - k * gap, 0.004, decay) * wave_
        out.append(0.45 * v)
    return out


def correct():
    return notes([1046.5, 1318.5], 0.08, 0.3, 9)


def fail():
    return notes([392.0, 329.6, 261.6], 0.14, 0.55, 6, harmonics=(1.0, 0.5, 0.25))


def win():
    return notes([523.3, 659.3, 784.0, 1046.5], 0.09, 0.65, 5)


def coin():
    return notes([987.8, 1318.5], 0.06, 0.22, 14, harmonics=(1.0, 0.15))


def click():
    n, length, out = Noise(3), 0.03, []
    for i in samples(length):
        t = i / RATE
        out.append(envelope(t, length, 0.0005, 160) * (0.6 * tone(2000, t) + 0.4 * n.next()))
    return out


def car_crash():
    n, length, out, low = Noise(4), 0.6, [], 0.0
    for i in samples(length):
        t = i / RATE
        low += 0.08 * (n.next() - low)
        crackle = n.next() if (i // 180) % 3 == 0 else 0.0  # bursts of debris
        body = 3.0 * low + 0.5 * tone(70, t) + 0.35 * crackle * math.exp(-4 * t)
        out.append(envelope(t, length, 0.002, 5) * body)
    return out


EFFECTS = {
    "shot": shot,
    "hit": hit,
    "correct": correct,
    "fail": fail,
    "win": win,
    "car_crash": car_crash,
    "coin": coin,
    "click": click,
}


def write(path, values):
    peak = max(1e-9, max(abs(v) for v in values))
    scale = 0.9 * 32767 / peak  # every effect peaks at the same level
    frames = b"".join(struct.pack("<h", int(round(v * scale))) for v in values)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "audio")
    os.makedirs(folder, exist_ok=True)
    for name, make in EFFECTS.items():
        path = os.path.join(folder, name + ".wav")
        write(path, make())
        size = os.path.getsize(path)
        if size >= 30 * 1024:
            sys.exit(f"make-sounds: {path} is {size} bytes, over the 30 KB budget")
        print(f"{os.path.relpath(path)}: {size} bytes")


if __name__ == "__main__":
    main()
