#!/usr/bin/env python3
"""Draws the pictures of the City location: the far skyline by day and by night, and the surface
textures of its brick and concrete blocks and its road. Reuses the PNG writer and the tiling noise of
gen_location_art.py; the same seed gives the same files.

    python3 tools/gen_location_city_art.py [content_dir]

The skyline is drawn in light greys (the location tints it, as it does the Hills' mountains); by night
its towers are dark and its windows lit warm, and the night tint is light, so the windows keep their colour.
"""
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_location_art as art  # noqa: E402

OUT = "sprites/location_city"


def skyline(night, w=2560, h=320):
    """Two rows of towers: a far, hazy one and a nearer, darker one with window rows."""
    rnd = random.Random(31)
    px = [(0, 0, 0, 0)] * (w * h)
    for row, (tone, low, high, lit) in enumerate([(0.9, 0.25, 0.75, 0.25), (0.74, 0.12, 0.55, 0.45)]):
        x = 0
        while x < w:
            bw = rnd.randint(40, 130)
            top = int(h * (1 - rnd.uniform(low, high)))
            spire = rnd.random() < 0.12
            for xx in range(x, min(w, x + bw)):
                for y in range(top, h):
                    v = tone + (0.04 if xx - x < 6 else 0)  # a lit left edge, as the sun comes from the left
                    if night:
                        v *= 0.3  # dark towers, so the lit windows stand out under a light tint
                    c = (v, v, v, 1.0)
                    wx, wy = (xx - x) % 9, (y - top) % 12
                    if 2 < wx < 7 and 3 < wy < 9 and y > top + 6 and xx - x > 4 and x + bw - xx > 4:
                        # One draw per window, not per pixel: a window is lit or dark as a whole.
                        cell = (x * 73856093) ^ ((xx - x) // 9 * 19349663) ^ ((y - top) // 12 * 83492791)
                        if night and (cell % 1000) / 1000 < lit:
                            c = (1.0, 0.85, 0.5, 1.0)
                        elif not night:
                            c = (v * 0.88, v * 0.9, v * 0.95, 1.0)
                    px[y * w + xx] = c
            if spire:
                sx = x + bw // 2
                for y in range(max(0, top - 40), top):
                    for xx in (sx - 1, sx, sx + 1):
                        if 0 <= xx < w:
                            px[y * w + xx] = (tone, tone, tone, 1.0)
            x += bw + rnd.randint(0, 14)
    return w, h, px


def tex_brick(size=256, rows=16):
    """Red-brown bricks in running bond with pale mortar."""
    n = art.tile_noise(61, size, 8, 4)
    rnd = random.Random(62)
    row_h = size // rows
    brick_w = size // 8
    tones = {}
    px = []
    for y in range(size):
        r, yr = y // row_h, y % row_h
        shift = (brick_w // 2) * (r % 2)
        for x in range(size):
            xs = (x + shift) % size
            key = (r, xs // brick_w)
            if key not in tones:
                tones[key] = rnd.uniform(0.82, 1.12)
            v = (0.6 + n[y * size + x] * 0.25) * tones[key]
            c = (v * 0.95, v * 0.5, v * 0.38)
            if yr < 2 or xs % brick_w < 2:
                c = (0.72, 0.7, 0.66)
            px.append(c + (1.0,))
    return size, size, px


def tex_concrete(size=256, panels=2):
    """Light concrete panels with dark joints and a little staining."""
    n = art.tile_noise(71, size, 10, 4)
    step = size // panels
    px = []
    for y in range(size):
        for x in range(size):
            v = 0.7 + (n[y * size + x] - 0.5) * 0.18
            if x % step < 2 or y % step < 2:
                v *= 0.6
            px.append((v, v * 0.99, v * 0.96, 1.0))
    return size, size, px


def tex_asphalt(size=256):
    n = art.tile_noise(81, size, 32, 3)
    rnd = random.Random(82)
    px = []
    for i in range(size * size):
        v = 0.28 + (n[i] - 0.5) * 0.12 + (rnd.random() - 0.5) * 0.06
        px.append((v, v, v * 1.03, 1.0))
    return size, size, px


def facade(night, size=256, floors=2, bays=3):
    """A tower face six metres square: two floors of three windows. By day grey glass in light
    concrete; by night a dark wall with a warm light in some windows."""
    fh, bw = size // floors, size // bays
    n = art.tile_noise(91, size, 8, 3)
    px = []
    for y in range(size):
        for x in range(size):
            f, b = y // fh, x // bw
            in_window = 0.18 * bw < x % bw < 0.82 * bw and 0.2 * fh < y % fh < 0.85 * fh
            v = 0.74 + (n[y * size + x] - 0.5) * 0.1
            if night:
                lit = ((f * 7 + b * 13 + 5) * 2654435761 >> 7) % 10 < 5
                c = ((1.0, 0.8, 0.45) if lit else (0.12, 0.13, 0.18)) if in_window else (0.06, 0.06, 0.08)
            else:
                c = (0.32, 0.42, 0.52) if in_window else (v, v * 0.98, v * 0.95)
            px.append(c + (1.0,))
    return size, size, px


def main():
    art.write_pictures(OUT, [
        ("skyline_day.png", lambda: skyline(False)),
        ("skyline_night.png", lambda: skyline(True)),
        ("tex_brick.png", tex_brick),
        ("tex_concrete.png", tex_concrete),
        ("tex_asphalt.png", tex_asphalt),
        ("tex_facade_day.png", lambda: facade(False)),
        ("tex_facade_night.png", lambda: facade(True)),
    ])


if __name__ == "__main__":
    main()
