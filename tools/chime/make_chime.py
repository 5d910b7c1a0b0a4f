#!/usr/bin/env python3
"""Writes the kitchen chime: a soft two-tone "ding-dong" (E6 then C6), 0.9 s, 16-bit mono.

Usage: tools/chime/make_chime.py [output path]   (default assets/sounds/kitchen_chime.wav)
"""
import math
import struct
import sys
import wave
from pathlib import Path

RATE = 44100
LENGTH = 0.9  # seconds
# (start in seconds, fundamental in Hz): E6 then C6, a major third down.
NOTES = [(0.0, 1318.51), (0.22, 1046.50)]
# Bell-like partials: (multiple of the fundamental, relative level).
PARTIALS = [(1.0, 1.0), (2.0, 0.28), (3.0, 0.09), (4.2, 0.04)]
DECAY = 5.5  # per second; the tone falls to about 1 % within the length
ATTACK = 0.004  # seconds, avoids a click at each onset
FADE_OUT = 0.08  # seconds of fade at the end, so the file ends in silence
PEAK = 0.55  # of full scale


def sample(t):
    value = 0.0
    for start, frequency in NOTES:
        local = t - start
        if local < 0:
            continue
        envelope = math.exp(-DECAY * local) * min(1.0, local / ATTACK)
        for multiple, level in PARTIALS:
            # Higher partials die faster, as on a struck bar.
            value += level * envelope * math.exp(-DECAY * (multiple - 1) * local) * math.sin(
                2 * math.pi * frequency * multiple * local)
    remaining = LENGTH - t
    if remaining < FADE_OUT:
        value *= max(0.0, remaining / FADE_OUT)
    return value


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "assets/sounds/kitchen_chime.wav"
    samples = [sample(i / RATE) for i in range(int(RATE * LENGTH))]
    scale = PEAK / max(abs(s) for s in samples)
    frames = b"".join(struct.pack("<h", int(round(s * scale * 32767))) for s in samples)
    with wave.open(str(out), "wb") as wav:
        wav.setnchannels(1)
        wav.setsampwidth(2)
        wav.setframerate(RATE)
        wav.writeframes(frames)
    print(f"wrote {out} ({LENGTH} s)")


if __name__ == "__main__":
    main()
