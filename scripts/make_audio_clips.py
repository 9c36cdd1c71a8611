#!/usr/bin/env python3
"""Writes the game's short sound effects as 16-bit mono WAV files into assets/audio/.

The sounds are synthesised (tones, sweeps and seeded noise with short fades), so running the
script again gives the same files byte for byte.
Usage: scripts/make_audio_clips.py [output folder]
"""
import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 22050


def envelope(i, n, attack=0.005, release=0.04):
    t = i / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (n - i) / (release * RATE)) if release > 0 else 1.0
    return a * r


def tone(freqs, seconds, volume=0.5, shape="sine"):
    """A tone through a list of frequencies played one after the other."""
    n = int(seconds * RATE)
    per = max(1, n // len(freqs))
    out, phase = [], 0.0
    for i in range(n):
        f = freqs[min(len(freqs) - 1, i // per)]
        phase += 2 * math.pi * f / RATE
        s = math.sin(phase) if shape == "sine" else (1.0 if math.sin(phase) >= 0 else -1.0) * 0.6
        out.append(s * volume * envelope(i, n))
    return out


def sweep(f0, f1, seconds, volume=0.5):
    n = int(seconds * RATE)
    out, phase = [], 0.0
    for i in range(n):
        f = f0 + (f1 - f0) * i / n
        phase += 2 * math.pi * f / RATE
        out.append(math.sin(phase) * volume * envelope(i, n))
    return out


def noise(seconds, volume=0.5, seed=1):
    rng = random.Random(seed)
    n = int(seconds * RATE)
    out, last = [], 0.0
    for i in range(n):
        last = last * 0.6 + rng.uniform(-1, 1) * 0.4  # a little low-pass: a thud, not a hiss
        out.append(last * volume * envelope(i, n, 0.001, seconds * 0.8))
    return out


def mix(*parts):
    """Sums clips sample by sample; the result is as long as the longest."""
    n = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) for i in range(n)]


def pluck(freq, seconds, volume=0.5, decay=18.0):
    """A struck string: a tone with a fast exponential fall."""
    n = int(seconds * RATE)
    return [math.sin(2 * math.pi * freq * i / RATE) * volume * math.exp(-decay * i / RATE) * envelope(i, n, 0.002, 0.02)
            for i in range(n)]


CLIPS = {
    "tap": tone([880], 0.06, 0.4),
    "coin": tone([988, 1319], 0.22, 0.4),
    "merge": sweep(330, 990, 0.35, 0.45),
    "hit": noise(0.12, 0.8, seed=7),
    "purchase": tone([523, 659, 784, 1047], 0.4, 0.35, shape="square"),
    "gate": sweep(600, 300, 0.18, 0.4),
    # A short airy whoosh for every throw or shot.
    "shot": mix(noise(0.08, 0.35, seed=3), sweep(900, 500, 0.08, 0.15)),
    # A bright tick; the game raises its pitch with the gate's value.
    "gate_hit": pluck(660, 0.12, 0.45, decay=30.0),
    "rope_cut": mix(noise(0.1, 0.5, seed=11), sweep(1400, 700, 0.1, 0.2)),
    "item_land": mix(noise(0.1, 0.7, seed=5), pluck(140, 0.12, 0.4)),
    "dps_up": sweep(500, 1000, 0.2, 0.3),
    "crash": mix(noise(0.3, 0.9, seed=13), sweep(180, 60, 0.3, 0.5)),
    "enemy_death": mix(sweep(420, 110, 0.3, 0.45), noise(0.15, 0.3, seed=17)),
    "block_break": mix(noise(0.18, 0.8, seed=19), pluck(220, 0.18, 0.3, decay=25.0)),
    "meter_tick": pluck(1200, 0.04, 0.3, decay=60.0),
    "claim": tone([659, 784, 988, 1319], 0.45, 0.35),
    # The level is won: a rising arpeggio into a held major chord.
    "fanfare": mix(tone([523, 659, 784], 0.36, 0.3, shape="square"),
                   [0.0] * int(0.36 * RATE) + mix(pluck(523, 0.8, 0.25, decay=3.0), pluck(659, 0.8, 0.22, decay=3.0),
                                                   pluck(784, 0.8, 0.22, decay=3.0), pluck(1047, 0.8, 0.2, decay=3.5))),
}


def refuse_clip():
    """A low double buzz for a drop the grid refuses: two short falling square blips."""
    blip = tone([196, 233], 0.07, 0.3, shape="square")
    gap = [0.0] * int(0.04 * RATE)
    return blip + gap + sweep(220, 150, 0.1, 0.35)


CLIPS["refuse"] = refuse_clip()


def write(path, samples):
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


def main():
    root = Path(__file__).resolve().parent.parent
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else root / "assets" / "audio"
    out.mkdir(parents=True, exist_ok=True)
    for name, samples in CLIPS.items():
        write(out / f"{name}.wav", samples)
        print(f"{out / (name + '.wav')}: {len(samples)} samples, {len(samples) / RATE:.3f} s")


if __name__ == "__main__":
    main()
