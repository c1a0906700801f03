#!/usr/bin/env python3
"""Draws the result pages' button icons (home, retry, next level, rewarded video) as white shapes on
transparent PNGs, so the buttons read in every language. Standard library only."""
import math
import os
import struct
import sys
import zlib

SIZE = 128


def write_png(path, pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)
    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def render(inside):
    """inside(x, y) -> bool over [-1, 1]^2 (y up); 4x4 supersampling for smooth edges."""
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            hits = 0
            for sy in range(4):
                for sx in range(4):
                    x = ((px + (sx + 0.5) / 4) / SIZE) * 2 - 1
                    y = 1 - ((py + (sy + 0.5) / 4) / SIZE) * 2
                    hits += inside(x, y)
            row += [255, 255, 255, round(255 * hits / 16)]
        rows.append(row)
    return rows


def in_triangle(x, y, a, b, c):
    def side(p, q):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
    d1, d2, d3 = side(a, b), side(b, c), side(c, a)
    neg = d1 < 0 or d2 < 0 or d3 < 0
    pos = d1 > 0 or d2 > 0 or d3 > 0
    return not (neg and pos)


def home(x, y):
    roof = in_triangle(x, y, (-0.85, 0.05), (0.85, 0.05), (0, 0.8))
    walls = -0.6 < x < 0.6 and -0.8 < y < 0.1
    door = -0.17 < x < 0.17 and -0.8 < y < -0.25
    return (roof or walls) and not door


def retry(x, y):
    r = math.hypot(x, y)
    ang = math.degrees(math.atan2(y, x)) % 360
    ring = 0.45 < r < 0.7 and not (20 < ang < 75)
    head = in_triangle(x, y, (0.3, 0.95), (0.95, 0.45), (0.28, 0.3))
    return ring or head


def next_level(x, y):
    return in_triangle(x, y, (-0.7, 0.7), (-0.7, -0.7), (0.15, 0)) or in_triangle(x, y, (0.0, 0.7), (0.0, -0.7), (0.85, 0))


def play(x, y):
    return in_triangle(x, y, (-0.5, 0.75), (-0.5, -0.75), (0.8, 0))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content", "sprites", "ui")
    os.makedirs(out, exist_ok=True)
    for name, shape in [("home", home), ("retry", retry), ("next", next_level), ("play_ad", play)]:
        write_png(os.path.join(out, name + ".png"), render(shape))


if __name__ == "__main__":
    main()
