#!/usr/bin/env python3
"""Synthesises the game's short sound effects and its music loop into data/audio as WAV files.

16-bit mono PCM at 22050 Hz; each effect well under 30 KB, the 16 s loop under 800 KB. The noise comes from a fixed linear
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


def fade_out(t, length, seconds=0.01):
    """1 until the last `seconds` of a sound, then down to 0 at its end: no click."""
    return max(0.0, min(1.0, (length - t) / seconds))


def envelope(t, length, attack=0.005, decay=8.0):
    """A quick attack then an exponential fall, closed to zero at the end to avoid a click."""
    a = min(1.0, t / attack) if attack > 0 else 1.0
    return a * math.exp(-decay * t) * fade_out(t, length)


def tone(freq, t):
    return math.sin(2 * math.pi * freq * t)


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


# ---- gunfire, one voice per weapon kind ------------------------------------------------------


def crack(seed, length, smooth, decay, thump_hz, thump_mix, sweep=12.0):
    """A gunshot: a burst of low-passed noise over a falling thump."""
    n, out, low = Noise(seed), [], 0.0
    for i in samples(length):
        t = i / RATE
        low += smooth * (n.next() - low)
        thump = tone(thump_hz * math.exp(-sweep * t), t)
        out.append(envelope(t, length, 0.001, decay) * ((1 - thump_mix) * low + thump_mix * thump))
    return out


def whoosh(seed, length, peak_at, smooth_from, smooth_to, ring_hz=0.0, ring_mix=0.0):
    """Air moved by a thrown thing: noise swelling to `peak_at` seconds and dying away, its
    brightness following the swell; an optional metallic ring."""
    n, out, low = Noise(seed), [], 0.0
    for i in samples(length):
        t = i / RATE
        swell = (t / peak_at) if t < peak_at else math.exp(-(t - peak_at) * 18)
        smooth = smooth_from + (smooth_to - smooth_from) * min(1.0, t / peak_at)
        low += smooth * (n.next() - low)
        ring = ring_mix * tone(ring_hz, t) * math.exp(-14 * t) if ring_mix else 0.0
        out.append((swell * low * 2.0 + ring) * fade_out(t, length))
    return out


def shot_pistol():
    return crack(1, 0.16, 0.35, 28, 110, 0.38)


def shot_shotgun():
    return crack(11, 0.3, 0.22, 13, 80, 0.45, sweep=7)


def shot_launcher():
    """A hollow thoomp as the rocket leaves the tube, then its hiss."""
    n, length, out, low = Noise(12), 0.32, [], 0.0
    for i in samples(length):
        t = i / RATE
        low += 0.12 * (n.next() - low)
        thoomp = tone(160 * math.exp(-9 * t), t) * math.exp(-14 * t)
        hiss = low * min(1.0, t / 0.05) * math.exp(-7 * t)
        out.append((0.8 * thoomp + 1.2 * hiss) * fade_out(t, length))
    return out


def shot_uzi():
    return crack(13, 0.075, 0.5, 55, 180, 0.3)


def shot_lava():
    """A thick blob spat out: a falling, wobbling tone with a bubbling edge."""
    n, length, out = Noise(14), 0.22, []
    phase = 0.0
    for i in samples(length):
        t = i / RATE
        freq = 420 * math.exp(-6 * t) * (1 + 0.15 * math.sin(2 * math.pi * 38 * t))
        phase += 2 * math.pi * freq / RATE
        bubble = 0.25 * n.next() * (0.5 + 0.5 * math.sin(2 * math.pi * 55 * t))
        out.append(envelope(t, length, 0.004, 10) * (math.sin(phase) + bubble))
    return out


def shot_throw():
    return whoosh(15, 0.24, 0.09, 0.05, 0.3)


def shot_shuriken():
    return whoosh(16, 0.16, 0.05, 0.2, 0.6, ring_hz=3520, ring_mix=0.35)


def shot_flamer():
    """A gust of fire: dark noise that swells in and roars out, with a crackle."""
    n, length, out, low = Noise(17), 0.3, [], 0.0
    for i in samples(length):
        t = i / RATE
        low += 0.06 * (n.next() - low)
        swell = min(1.0, t / 0.06) * math.exp(-5 * t)
        crackle = n.next() * 0.12 if (i // 90) % 5 == 0 else 0.0
        out.append((3.0 * low + crackle) * swell * fade_out(t, length))
    return out


def shot_kunai():
    return whoosh(18, 0.14, 0.04, 0.12, 0.45, ring_hz=2200, ring_mix=0.2)


def shot_sniper():
    """A sharp crack that rolls away down the street."""
    n, length, out, low, echo = Noise(19), 0.5, [], 0.0, 0.0
    for i in samples(length):
        t = i / RATE
        low += 0.45 * (n.next() - low)
        echo += 0.04 * (n.next() - echo)
        crack_ = low * math.exp(-40 * t) + 0.6 * tone(95 * math.exp(-10 * t), t) * math.exp(-18 * t)
        roll = 2.5 * echo * math.exp(-6 * t) * min(1.0, t / 0.03)
        out.append((crack_ + roll) * fade_out(t, length))
    return out


# ---- the fight ---------------------------------------------------------------------------------


def zombie_death():
    """A short falling groan over a wet thud."""
    n, length, out, low = Noise(21), 0.34, [], 0.0
    phase = 0.0
    for i in samples(length):
        t = i / RATE
        low += 0.1 * (n.next() - low)
        freq = 150 * math.exp(-2.2 * t) * (1 + 0.06 * math.sin(2 * math.pi * 23 * t))
        phase += 2 * math.pi * freq / RATE
        groan = sum(math.sin(phase * k) / k for k in (1, 2, 3, 4))  # buzzy, like a throat
        thud = 2.0 * low * math.exp(-30 * t)
        out.append(envelope(t, length, 0.01, 6) * (0.5 * groan + thud))
    return out


def explosion():
    n, length, out, low, rumble = Noise(22), 0.65, [], 0.0, 0.0
    for i in samples(length):
        t = i / RATE
        low += 0.2 * (n.next() - low)
        rumble += 0.03 * (n.next() - rumble)
        body = low * math.exp(-14 * t) + 4.0 * rumble * math.exp(-4 * t)
        body += 0.5 * tone(55 * math.exp(-3 * t), t) * math.exp(-5 * t)
        out.append(body * min(1.0, t / 0.002) * fade_out(t, length, 0.02))
    return out


def trap():
    """Caught by a trap: a crunch and a squelch."""
    n, length, out, low = Noise(23), 0.28, [], 0.0
    for i in samples(length):
        t = i / RATE
        low += 0.25 * (n.next() - low)
        crunch = n.next() if (i // 120) % 2 == 0 and t < 0.1 else 0.0
        squelch = tone(220 * math.exp(-8 * t), t) * math.exp(-10 * t)
        out.append(envelope(t, length, 0.001, 9) * (0.6 * crunch + low + 0.7 * squelch))
    return out


# ---- the track and the menus -----------------------------------------------------------------


def pickup():
    """A new weapon in hand: a quick bright climb and a held top note."""
    return notes([659.3, 880.0, 1174.7, 1568.0], 0.05, 0.42, 7, harmonics=(1.0, 0.4, 0.1))


def join():
    """One more member: a soft rising bloop."""
    length, out, phase = 0.16, [], 0.0
    for i in samples(length):
        t = i / RATE
        freq = 500 + 900 * (t / length)
        phase += 2 * math.pi * freq / RATE
        out.append(envelope(t, length, 0.004, 16) * (math.sin(phase) + 0.2 * math.sin(2 * phase)))
    return out


def coins():
    """Gold paid in: a handful of coins, quick then slowing."""
    sequence = [987.8, 1318.5, 1174.7, 1568.0, 1318.5, 1975.5]
    length, out = 0.62, []
    starts = [0.0, 0.05, 0.1, 0.16, 0.23, 0.31]
    for i in samples(length):
        t = i / RATE
        v = 0.0
        for start, freq in zip(starts, sequence):
            s = t - start
            if s < 0:
                continue
            v += envelope(s, length - start, 0.002, 16) * (tone(freq, s) + 0.15 * tone(2 * freq, s))
        out.append(v)
    return out


def start():
    """Off we go: a short rising call."""
    return notes([392.0, 523.3, 784.0], 0.07, 0.45, 6, harmonics=(1.0, 0.45, 0.2))


def lose():
    """The crowd is gone: a slow sinking line."""
    length, out, phase = 0.66, [], 0.0
    for i in samples(length):
        t = i / RATE
        step = min(2, int(t / 0.2))
        freq = [311.1, 293.7, 261.6][step] * (1 - 0.04 * max(0.0, t - 0.4))
        freq *= 1 + 0.012 * math.sin(2 * math.pi * 6 * t)  # a little vibrato
        phase += 2 * math.pi * freq / RATE
        wave_ = math.sin(phase) + 0.4 * math.sin(2 * phase) + 0.2 * math.sin(3 * phase)
        out.append(min(1.0, t / 0.01) * math.exp(-1.5 * t) * wave_ * fade_out(t, length, 0.08))
    return out


def refuse():
    """No: two low buzzes."""
    length, out = 0.26, []
    for i in samples(length):
        t = i / RATE
        on = t < 0.09 or 0.13 <= t < 0.22
        if not on:
            out.append(0.0)
            continue
        s = t if t < 0.09 else t - 0.13
        edge = min(1.0, s / 0.004, (0.09 - s) / 0.004)
        buzz = sum(math.sin(2 * math.pi * 147 * k * t) / k for k in (1, 2, 3, 5))
        out.append(edge * buzz)
    return out


# ---- the music ---------------------------------------------------------------------------------

# A bright loop in C major at 120 beats a minute: eight bars of four beats, 16 s. Every note is
# written into the loop at its start modulo the loop's length, so tails that run past the end
# ring on at the start: the sample after the last is the first, and the loop has no seam.
TEMPO = 120
BEAT = 60 / TEMPO
BARS = 8
LOOP_FRAMES = int(BARS * 4 * BEAT * RATE)
MUSIC_RMS_DB = -24.5  # about -25 once the peaks are rounded off: well under the effects
MUSIC_PEAK_DB = -17  # a big fight's effects peak near -3 dBFS: together under -1 dBFS

# Bar by bar: the chord's root (Hz, bass octave) and its triad (semitones above the root).
CHORDS = [
    (130.81, (0, 4, 7)),  # C
    (98.00, (0, 4, 7)),  # G
    (110.00, (0, 3, 7)),  # Am
    (87.31, (0, 4, 7)),  # F
    (130.81, (0, 4, 7)),  # C
    (98.00, (0, 4, 7)),  # G
    (87.31, (0, 4, 7)),  # F
    (98.00, (0, 4, 7)),  # G, turning back to C
]

# The tune: (beat within the loop, length in beats, semitones above middle C).
MELODY = [
    (0, 1, 7), (1, 0.5, 9), (1.5, 0.5, 7), (2, 1, 4), (3, 1, 7),
    (4, 1.5, 11), (5.5, 0.5, 9), (6, 1, 7), (7, 1, 2),
    (8, 1, 9), (9, 0.5, 12), (9.5, 0.5, 9), (10, 1, 7), (11, 1, 4),
    (12, 1.5, 5), (13.5, 0.5, 7), (14, 2, 9),
    (16, 1, 7), (17, 0.5, 9), (17.5, 0.5, 7), (18, 1, 4), (19, 1, 12),
    (20, 1.5, 14), (21.5, 0.5, 12), (22, 1, 11), (23, 1, 7),
    (24, 1, 9), (25, 1, 5), (26, 1, 9), (27, 1, 12),
    (28, 1.5, 11), (29.5, 0.5, 12), (30, 2, 14),
]


def semitones(freq, n):
    return freq * 2 ** (n / 12)


def voice(out, start, length, render):
    """Adds render(t) for t in [0, length) into the loop from `start` seconds, wrapping round."""
    first = int(round(start * RATE))
    for i in samples(length):
        out[(first + i) % LOOP_FRAMES] += render(i / RATE, length)


def kick(t, length):
    freq = 45 + 75 * math.exp(-30 * t)
    return envelope(t, length, 0.002, 14) * math.sin(2 * math.pi * freq * t)


def plucked(freq, decay, harmonics):
    def render(t, length):
        wave_ = sum(h * tone(freq * (k + 1), t) for k, h in enumerate(harmonics))
        return envelope(t, length, 0.005, decay) * wave_

    return render


def music():
    out = [0.0] * LOOP_FRAMES
    hat_noise, snare_noise = Noise(31), Noise(32)

    def hat(t, length, low=[0.0]):
        n = hat_noise.next()
        low[0] += 0.5 * (n - low[0])
        return envelope(t, length, 0.001, 70) * (n - low[0])  # the bright part of the noise

    def snare(t, length, low=[0.0]):
        low[0] += 0.4 * (snare_noise.next() - low[0])  # a little darker than white
        body = tone(185 * math.exp(-6 * t), t) * math.exp(-25 * t)
        return envelope(t, length, 0.001, 22) * (0.9 * low[0] + 0.5 * body)

    for bar, (root, triad) in enumerate(CHORDS):
        at = bar * 4 * BEAT
        for beat in range(4):
            voice(out, at + beat * BEAT, 0.3, lambda t, n: 1.2 * kick(t, n))
            voice(out, at + (beat + 0.5) * BEAT, 0.05, lambda t, n: 0.35 * hat(t, n))
            if beat % 2 == 1:
                voice(out, at + beat * BEAT, 0.2, lambda t, n: 0.55 * snare(t, n))
        # Bass: eighths on the root with an octave leap on the off-beats.
        for eighth in range(8):
            freq = root * (2 if eighth % 2 else 1)
            voice(out, at + eighth * BEAT / 2, 0.24, plucked(freq, 9, (1.0, 0.45, 0.2, 0.1)))
        # Chord stabs on the off-beats, an octave up: the lift of the groove.
        for beat in range(4):
            for n in triad:
                freq = semitones(root * 2, n)
                voice(out, at + (beat + 0.5) * BEAT, 0.18, plucked(freq, 16, (0.22, 0.06)))
        # A quiet rising arpeggio of the chord in sixteenths over the top.
        arp = [semitones(root * 4, n) for n in triad] + [root * 8]
        for k in range(16):
            voice(out, at + k * BEAT / 4, 0.16, plucked(arp[k % 4], 20, (0.1, 0.02)))
    for beat, beats, n in MELODY:
        freq = semitones(261.63 * 2, n)
        voice(out, beat * BEAT, beats * BEAT + 0.25, plucked(freq, 3.5, (0.45, 0.12, 0.05)))

    # Set the level by loudness, then round off the few peaks above the ceiling.
    rms = math.sqrt(sum(v * v for v in out) / len(out))
    gain = 10 ** (MUSIC_RMS_DB / 20) / max(rms, 1e-9)
    ceiling = 10 ** (MUSIC_PEAK_DB / 20)
    knee = 0.8 * ceiling
    result = []
    for v in out:
        x = v * gain
        a = abs(x)
        if a > knee:
            a = knee + (ceiling - knee) * math.tanh((a - knee) / (ceiling - knee))
        result.append(math.copysign(a, x))
    return result


# Each effect with its peak level in dBFS: the mix. Several voices of the busiest sounds
# (gunfire, hits, deaths) sound together in a fight, so they sit well below the jingles, and a
# busy level stays clear of clipping.
EFFECTS = {
    "shot": (shot_pistol, -14),
    "shot_shotgun": (shot_shotgun, -13),
    "shot_launcher": (shot_launcher, -13),
    "shot_uzi": (shot_uzi, -16),
    "shot_lava": (shot_lava, -15),
    "shot_throw": (shot_throw, -15),
    "shot_shuriken": (shot_shuriken, -17),
    "shot_flamer": (shot_flamer, -15),
    "shot_kunai": (shot_kunai, -17),
    "shot_sniper": (shot_sniper, -12),
    "hit": (hit, -18),
    "zombie_death": (zombie_death, -15),
    "explosion": (explosion, -12),
    "trap": (trap, -12),
    "car_crash": (car_crash, -8),
    "correct": (correct, -9),
    "fail": (fail, -9),
    "pickup": (pickup, -9),
    "join": (join, -13),
    "win": (win, -6),
    "start": (start, -8),
    "lose": (lose, -7),
    "coin": (coin, -13),
    "coins": (coins, -10),
    "click": (click, -12),
    "refuse": (refuse, -11),
}


def write(path, values, peak_db=None):
    """16-bit mono; scaled to `peak_db` at its peak, or as it is (full scale 1.0) without."""
    peak = max(1e-9, max(abs(v) for v in values))
    scale = 32767 * (10 ** (peak_db / 20) / peak if peak_db is not None else 1.0)
    frames = b"".join(struct.pack("<h", int(round(v * scale))) for v in values)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def report(path, budget):
    size = os.path.getsize(path)
    if size >= budget:
        sys.exit(f"make-sounds: {path} is {size} bytes, over its budget of {budget // 1024} KB")
    print(f"{os.path.relpath(path)}: {size} bytes")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "audio")
    os.makedirs(folder, exist_ok=True)
    for name, (make, peak_db) in EFFECTS.items():
        path = os.path.join(folder, name + ".wav")
        write(path, make(), peak_db)
        report(path, 30 * 1024)
    path = os.path.join(folder, "music.wav")
    write(path, music())
    report(path, 800 * 1024)


if __name__ == "__main__":
    main()
