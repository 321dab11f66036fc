#!/usr/bin/env python3
"""Writes the masks of the developer scene's camera effects (small RGBA PNG files).

  DeformMask.png   red and green around one half: a smooth swirl of displacement directions
  DissolveMask.png red: a smooth value noise from 0 to 1, so a rising cut eats it in patches

Run from the repository root: python3 scripts/make_effect_masks.py
The output is committed; the program is deterministic (a fixed seed).
"""
import math
import os
import random
import struct
import zlib

SIZE = 64
OUT = os.path.join("assets", "Resources", "GameToolsCheck", "Masks")


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            rows.extend(bytes(pixel(x, y)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        out.write(chunk(b"IEND", b""))


def byte(value):
    return max(0, min(255, int(round(value * 255))))


def value_noise(seed, cells):
    rng = random.Random(seed)
    grid = [[rng.random() for _ in range(cells)] for _ in range(cells)]

    def smooth(t):
        return t * t * (3 - 2 * t)

    def at(x, y):
        fx = x / SIZE * cells
        fy = y / SIZE * cells
        x0, y0 = int(fx) % cells, int(fy) % cells
        x1, y1 = (x0 + 1) % cells, (y0 + 1) % cells
        tx, ty = smooth(fx - int(fx)), smooth(fy - int(fy))
        top = grid[y0][x0] * (1 - tx) + grid[y0][x1] * tx
        bottom = grid[y1][x0] * (1 - tx) + grid[y1][x1] * tx
        return top * (1 - ty) + bottom * ty

    return at


def main():
    os.makedirs(OUT, exist_ok=True)
    coarse = value_noise(7, 4)
    fine = value_noise(11, 8)

    def dissolve(x, y):
        v = 0.7 * coarse(x, y) + 0.3 * fine(x, y)
        return (byte(v), byte(v), byte(v), 255)

    def deform(x, y):
        angle = 2 * math.pi * coarse(x, y) * 2
        return (byte(0.5 + 0.5 * math.cos(angle)), byte(0.5 + 0.5 * math.sin(angle)), 128, 255)

    write_png(os.path.join(OUT, "DissolveMask.png"), SIZE, SIZE, dissolve)
    write_png(os.path.join(OUT, "DeformMask.png"), SIZE, SIZE, deform)


if __name__ == "__main__":
    main()
