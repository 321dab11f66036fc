#!/usr/bin/env python3
"""Writes the game tools check scene's clips and pictures under assets/Resources/.

The clips are mono 16-bit PCM WAV at 22050 Hz, a few seconds at most: a looping theme for the
music category and short effects (the drum among them). The pictures are the mute button's two
states. The output is committed, so a clone runs without this; run it again after a change:

    python3 tools/gametools_check_assets.py
"""
import math
import random
import struct
import zlib
from pathlib import Path

RATE = 22050
ROOT = Path(__file__).resolve().parent.parent / "assets" / "Resources"


def write_wav(path, samples):
    data = b"".join(struct.pack("<h", max(-32768, min(32767, int(s * 32767)))) for s in samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    fmt = b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(header + fmt + b"data" + struct.pack("<I", len(data)) + data)


def envelope(t, length, attack=0.005, release=0.05):
    return min(1.0, t / attack, max(0.0, (length - t) / release))


def theme():
    # Four bars of a slow arpeggio that loops without a click (each note fades in and out).
    notes = [220.0, 277.18, 329.63, 277.18, 196.0, 246.94, 293.66, 246.94]
    step = 0.375
    out = []
    for note in notes:
        for i in range(int(step * RATE)):
            t = i / RATE
            tone = math.sin(2 * math.pi * note * t) + 0.3 * math.sin(2 * math.pi * 2 * note * t)
            out.append(0.25 * tone * envelope(t, step, 0.01, 0.08))
    return out


def drum():
    rng = random.Random(7)
    length = 0.35
    out = []
    for i in range(int(length * RATE)):
        t = i / RATE
        body = math.sin(2 * math.pi * (110 - 60 * t / length) * t) * math.exp(-t * 14)
        noise = (rng.random() * 2 - 1) * math.exp(-t * 40)
        out.append(0.7 * body + 0.3 * noise)
    return out


def bell():
    length = 1.2
    out = []
    for i in range(int(length * RATE)):
        t = i / RATE
        tone = sum(a * math.sin(2 * math.pi * f * t) for f, a in ((880, 0.5), (1320, 0.25), (2200, 0.12)))
        out.append(0.5 * tone * math.exp(-t * 3.5) * envelope(t, length))
    return out


def blip():
    length = 0.15
    return [0.4 * math.sin(2 * math.pi * (600 + 2400 * (i / RATE)) * (i / RATE)) *
            envelope(i / RATE, length) for i in range(int(length * RATE))]


def write_png(path, width, height, pixel):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width))
                    for y in range(height))

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    png = (b"\x89PNG\r\n\x1a\n" +
           chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(png)


def speaker(muted):
    size = 64
    background = (170, 50, 45, 255) if muted else (45, 130, 70, 255)
    white = (250, 250, 250, 255)

    def pixel(x, y):
        cx, cy = x - 22, y - 32
        # The speaker: a box and its cone.
        if -12 <= cx <= -4 and -7 <= cy <= 7:
            return white
        if -4 <= cx <= 8 and abs(cy) <= 7 + (cx + 4):
            return white
        if muted:
            # A cross to its right.
            dx, dy = x - 46, y - 32
            if abs(dx) <= 9 and abs(dy) <= 9 and (abs(dx - dy) <= 2 or abs(dx + dy) <= 2):
                return white
        else:
            # Two sound waves.
            r = math.hypot(x - 26, y - 32)
            if x > 34 and (abs(r - 14) <= 1.6 or abs(r - 22) <= 1.6):
                return white
        return background

    return pixel


def main():
    clips = ROOT / "Audio" / "GameToolsCheck"
    write_wav(clips / "Theme.wav", theme())
    write_wav(clips / "Drum.wav", drum())
    write_wav(clips / "Bell.wav", bell())
    write_wav(clips / "Blip.wav", blip())
    pictures = ROOT / "GameToolsCheck"
    write_png(pictures / "SoundOn.png", 64, 64, speaker(False))
    write_png(pictures / "SoundOff.png", 64, 64, speaker(True))


if __name__ == "__main__":
    main()
