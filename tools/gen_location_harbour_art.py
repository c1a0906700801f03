#!/usr/bin/env python3
"""Draws the pictures of the Harbour location: the town on the hill across the bay by day and by
night, and the textures of its water, containers and quay, and the lighthouse's glow and beam.
Reuses the PNG writer and the tiling noise of gen_location_art.py; the same seed gives the same files.

    python3 tools/gen_location_harbour_art.py [content_dir]

The town is drawn in light tones (the location tints it, as it does the Hills' mountains); by night its
houses are dark and some windows lit warm, and the night tint is light, so the windows keep their colour.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_location_art as art  # noqa: E402

OUT = "sprites/location_harbour"

# House fronts of the town across the bay: pale pastels, so the day tint keeps them apart.
TOWN_COLOURS = [(0.98, 0.92, 0.8), (0.95, 0.82, 0.74), (0.86, 0.9, 0.96), (0.98, 0.96, 0.9), (0.9, 0.95, 0.86),
                (0.98, 0.86, 0.66)]
ROOF = (0.78, 0.42, 0.32)


def town(night, w=2560, h=320):
    """Houses climbing a hill behind the bay, a church tower and a green ridge above them."""
    rnd = random.Random(41)
    hill = art.Noise(42, 64)
    px = [(0, 0, 0, 0)] * (w * h)

    def hill_top(x):
        # A hill highest left of the middle, falling to the shore at both ends.
        t = x / w
        return 0.18 + 0.5 * math.sin(math.pi * min(1.0, t * 1.15)) ** 1.5 + (hill.fbm(x / 40, 0.5, 3) - 0.5) * 0.12

    for x in range(w):
        top = hill_top(x)
        for y in range(h):
            if 1 - y / (h - 1) <= top:
                g = 0.72 + (hill.fbm(x / 12, y / 12, 2) - 0.5) * 0.12
                c = (g * 0.8, g, g * 0.78) if not night else (g * 0.12, g * 0.15, g * 0.14)
                px[y * w + x] = c + (1.0,)
    # Rows of houses from the far top (small) down to the shore (large), each standing on the hill.
    for row in range(7):
        scale = 0.45 + row * 0.12
        x = rnd.randint(0, 30)
        while x < w:
            bw = int(rnd.randint(22, 40) * scale)
            bh = int(rnd.randint(18, 30) * scale)
            base_h = hill_top(min(w - 1, x + bw // 2)) * (1 - row / 7.5)
            base = int((1 - base_h) * (h - 1))
            if base > h * 0.2 and rnd.random() < 0.85:
                colour = rnd.choice(TOWN_COLOURS)
                roof_h = max(2, int(bh * 0.35))
                for xx in range(x, min(w, x + bw)):
                    for y in range(max(0, base - bh), min(h, base + 6)):
                        c = colour if xx - x > 1 else tuple(v * 0.85 for v in colour)
                        if night:
                            c = (0.1, 0.1, 0.13)
                        wx, wy = (xx - x) % 8, (y - (base - bh)) % 10
                        if 2 < wx < 6 and 3 < wy < 8 and xx - x > 2 and x + bw - xx > 2:
                            cell = (x * 73856093) ^ ((xx - x) // 8 * 19349663) ^ ((y - base) // 10 * 83492791)
                            if night:
                                c = (1.0, 0.82, 0.48) if (cell % 1000) < 420 else (0.06, 0.07, 0.1)
                            else:
                                c = (0.35, 0.4, 0.48)
                        px[y * w + xx] = c + (1.0,)
                    # A pitched roof: narrower towards its ridge.
                    mid = x + bw / 2
                    for y in range(max(0, base - bh - roof_h), base - bh):
                        k = (base - bh - y) / roof_h
                        if abs(xx - mid) <= bw / 2 * (1 - k):
                            r = ROOF if not night else (0.12, 0.08, 0.08)
                            px[y * w + xx] = r + (1.0,)
            x += bw + rnd.randint(0, 6)
    # The church tower on the hill's shoulder, with a lit clock face by night.
    cx, tw = int(w * 0.33), 26
    base = int((1 - hill_top(cx) * 0.8) * (h - 1))
    for xx in range(cx - tw // 2, cx + tw // 2):
        for y in range(max(0, base - 120), base):
            c = (0.95, 0.93, 0.88) if not night else (0.14, 0.14, 0.17)
            if abs(xx - cx) < 5 and base - 100 < y < base - 90:
                c = (0.3, 0.3, 0.34) if not night else (1.0, 0.9, 0.6)
            px[y * w + xx] = c + (1.0,)
        k = abs(xx - cx) / (tw / 2)
        for y in range(max(0, base - 120 - int(40 * (1 - k))), base - 120):
            px[y * w + xx] = ((0.45, 0.5, 0.5) if not night else (0.1, 0.1, 0.12)) + (1.0,)
    return w, h, px


def tex_water(size=256):
    """Sea-green water with long ripples along x and bright glints."""
    n = art.tile_noise(51, size, 4, 4)
    ripple = art.tile_noise(52, size, 16, 2)
    px = []
    for y in range(size):
        for x in range(size):
            i = y * size + x
            wave = math.sin((y / size) * math.pi * 2 * 12 + ripple[i] * 5.0)
            v = 0.55 + (n[i] - 0.5) * 0.3 + wave * 0.06
            c = (0.16 * v + 0.05, 0.42 * v + 0.08, 0.55 * v + 0.12)
            if wave > 0.93 and ripple[i] > 0.55:
                c = (0.75, 0.85, 0.9)
            px.append(c + (1.0,))
    return size, size, px


def tex_container(size=256, ribs=16):
    """Corrugated steel in light grey (each container's material tints it) with a dark seam top and bottom."""
    n = art.tile_noise(61, size, 8, 3)
    px = []
    for y in range(size):
        for x in range(size):
            rib = 0.5 + 0.5 * math.cos(2 * math.pi * x * ribs / size)
            v = 0.78 + rib * 0.14 + (n[y * size + x] - 0.5) * 0.12
            if y < 6 or y > size - 7:
                v *= 0.55
            px.append((v, v, v, 1.0))
    return size, size, px


def tex_quay(size=256, slabs=4):
    """Grey concrete slabs of the quay with tar joints and oil stains."""
    n = art.tile_noise(71, size, 8, 4)
    stain = art.tile_noise(72, size, 3, 3)
    step = size // slabs
    px = []
    for y in range(size):
        for x in range(size):
            i = y * size + x
            v = 0.66 + (n[i] - 0.5) * 0.16 - max(0.0, stain[i] - 0.62) * 0.6
            if x % step < 2 or y % step < 2:
                v = 0.3
            px.append((v, v * 0.99, v * 0.97, 1.0))
    return size, size, px


def glow(size=128):
    """A soft round halo for the lighthouse lamp and the quay lights, white so a tint colours it."""
    px = []
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - size / 2 + 0.5, y - size / 2 + 0.5) / (size / 2)
            a = art.clamp01(1 - d) ** 2.2
            px.append((1.0, 1.0, 1.0, a))
    return size, size, px


def beam(w=512, h=128):
    """The lighthouse's beam: bright at its left end, widening and fading to the right."""
    px = []
    for y in range(h):
        for x in range(w):
            t = x / (w - 1)
            half = 0.12 + 0.88 * t
            d = abs(y - h / 2 + 0.5) / (h / 2) / half
            a = art.clamp01(1 - d) ** 1.5 * (1 - t) ** 1.3 * 0.8
            px.append((1.0, 0.96, 0.8, a))
    return w, h, px


def main():
    art.write_pictures(OUT, [
        ("town_day.png", lambda: town(False)),
        ("town_night.png", lambda: town(True)),
        ("tex_water.png", tex_water),
        ("tex_container.png", tex_container),
        ("tex_quay.png", tex_quay),
        ("glow.png", glow),
        ("beam.png", beam),
    ])


if __name__ == "__main__":
    main()
