#!/usr/bin/env python3
"""Draws the pictures of the Mountains location: the far alpine range by day and by night, the snow
and granite textures of its slopes and ledges, the log wall of its chalets and a snowflake. Reuses
the PNG writer, the noise and the ridge line of gen_location_art.py; the same seed gives the same files.

    python3 tools/gen_location_mountains_art.py [content_dir]

The range is drawn in light greys (the location tints it, as it does the Hills' mountains): sharp
peaks, snow down to low on their shoulders, dark rock bands where the slopes are too steep to hold it.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_location_art as art  # noqa: E402

OUT = "sprites/location_mountains"


def alpine_range(night, w=2560, h=400):
    """Two ranges of sharp peaks; the light comes from the left, as the sun does in the scene."""
    rnd = random.Random(41)
    far = art.ridge(rnd, w, 0.46, 0.22, 14)
    near = art.ridge(rnd, w, 0.26, 0.2, 10)
    gullies = art.Noise(43, 256)
    tex = art.Noise(44, 128)
    px = [(0, 0, 0, 0)] * (w * h)
    for x in range(w):
        for ridge_line, tone, snow_line, sx in ((far, 0.86, 0.3, 30), (near, 0.7, 0.18, 22)):
            crest = (ridge_line[min(w - 1, x + 2)] - ridge_line[max(0, x - 2)]) * w / 4
            for y in range(h):
                i = y * w + x
                hgt = 1 - y / (h - 1)
                depth = ridge_line[x] - hgt
                if depth <= 0:
                    continue
                g = gullies.fbm(x / sx, y / (sx * 3.0), 4)
                dg = (gullies.fbm((x + 2) / sx, y / (sx * 3.0), 4) - gullies.fbm((x - 2) / sx, y / (sx * 3.0), 4)) * sx
                fade = art.clamp01(1 - depth / 0.25)
                lit = art.clamp01(0.55 + crest * 0.2 * fade - dg * 0.22 * (1 - fade * 0.5))
                rock = art.lerp(tone * 0.45, tone * 0.75, lit) + (tex.fbm(x / 4, y / 4, 2) - 0.5) * 0.06
                line = snow_line + (g - 0.5) * 0.22
                # Snow lies in the gullies; the ribs between them are too steep to hold it.
                holds = art.clamp01((hgt - line) * 18) * art.clamp01((0.6 - g) * 9)
                snow = art.lerp(0.8, 1.0, lit) if not night else art.lerp(0.72, 0.95, lit)
                v = art.lerp(rock, snow, holds)
                v = art.lerp(v, 0.9, art.clamp01(1 - hgt * 3.0) * 0.6)  # haze at the foot
                c = (v * 0.97, v * 0.98, v, 1.0)
                px[i] = art.blend(px[i], c, art.clamp01(depth * h * 0.9))
    return w, h, px


def tex_snow(size=256):
    """Wind-packed snow: soft drifts in blue-white, a few sparkles."""
    n = art.tile_noise(51, size, 3, 5)
    rnd = random.Random(52)
    px = []
    for i in range(size * size):
        v = 0.86 + (n[i] - 0.5) * 0.18
        c = (v * 0.96, v * 0.98, min(1.0, v * 1.04))
        if rnd.random() < 0.004:
            c = (1.0, 1.0, 1.0)
        px.append(c + (1.0,))
    return size, size, px


def tex_granite(size=256):
    """Grey granite with dark specks and pale veins, cooler than the Hills' sandstone."""
    n = art.tile_noise(53, size, 4, 5)
    veins = art.tile_noise(54, size, 4, 3)
    rnd = random.Random(55)
    px = []
    for y in range(size):
        for x in range(size):
            v = n[y * size + x]
            c = art.mix((0.36, 0.37, 0.4), (0.6, 0.61, 0.64), v)
            if abs(veins[y * size + x] - 0.5) < 0.006:
                c = art.mix(c, (0.75, 0.75, 0.78), 0.35)
            if rnd.random() < 0.02:
                c = art.mix(c, (0.15, 0.15, 0.17), 0.5)
            px.append(c + (1.0,))
    return size, size, px


def tex_logs(size=256, logs=6):
    """A wall of stacked logs, each rounded by its shading, with dark chinks between."""
    n = art.tile_noise(57, size, 8, 3)
    grain = art.Noise(58, 32)
    step = size // logs
    px = []
    for y in range(size):
        t = (y % step) / step
        round_ = math.sin(t * math.pi)
        for x in range(size):
            g = grain.at(x * 32 / size, y * 128 / size)
            v = (0.35 + 0.4 * round_) * (0.85 + n[y * size + x] * 0.3) * (0.9 + g * 0.2)
            c = (v * 1.0, v * 0.72, v * 0.48)
            if t < 0.06 or t > 0.94:
                c = (0.12, 0.09, 0.07)
            px.append(c + (1.0,))
    return size, size, px


def snowflake(size=32):
    """A soft white dot, bright in the middle."""
    px = []
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - size / 2 + 0.5, y - size / 2 + 0.5) / (size / 2)
            a = art.clamp01(1 - d) ** 1.5
            px.append((1.0, 1.0, 1.0, a))
    return size, size, px


def main():
    art.write_pictures(OUT, [
        ("range_day.png", lambda: alpine_range(False)),
        ("range_night.png", lambda: alpine_range(True)),
        ("tex_snow.png", tex_snow),
        ("tex_granite.png", tex_granite),
        ("tex_logs.png", tex_logs),
        ("snowflake.png", snowflake),
    ])


if __name__ == "__main__":
    main()
