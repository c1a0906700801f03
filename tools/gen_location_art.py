#!/usr/bin/env python3
"""Draws the pictures of the Hills location: sky, mountains, clouds, grass, sun and moon sprites, and
the tileable surface textures of its buildings and ground. Standard library only; the same seed gives
the same files, so a re-run shows no diff unless the drawing changed.

    python3 tools/gen_location_art.py [content_dir]

Sprites that the day/night look recolours (mountains, clouds, grass) are drawn in light greys, since the
location tints them; the sky and the textures carry their own colours.
"""
import math
import os
import random
import struct
import sys
import zlib

OUT = "sprites/location"


# ---------------------------------------------------------------------------------------------- PNG


def write_png(path, width, height, pixels):
    """pixels: flat list of (r, g, b, a) floats in 0..1, top row first."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        row = pixels[y * width:(y + 1) * width]
        for r, g, b, a in row:
            raw += bytes((to8(r), to8(g), to8(b), to8(a)))

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def to8(v):
    return max(0, min(255, int(v * 255.0 + 0.5)))


def clamp01(v):
    return 0.0 if v < 0 else 1.0 if v > 1 else v


def lerp(a, b, t):
    return a + (b - a) * t


def mix(c0, c1, t):
    return tuple(lerp(a, b, t) for a, b in zip(c0, c1))


def smooth(t):
    return t * t * (3 - 2 * t)


# -------------------------------------------------------------------------------------------- noise


class Noise:
    """Value noise on a lattice that wraps every `period` cells across (and `period_y` down, the same
    unless given), so a picture spanning whole periods tiles."""

    def __init__(self, seed, period=16, period_y=None):
        rnd = random.Random(seed)
        self.period = period
        self.period_y = period if period_y is None else period_y
        self.v = [rnd.random() for _ in range(period * self.period_y)]

    def at(self, x, y):
        p, q = self.period, self.period_y
        xi, yi = math.floor(x), math.floor(y)
        fx, fy = smooth(x - xi), smooth(y - yi)
        x0, y0 = xi % p, yi % q
        x1, y1 = (x0 + 1) % p, (y0 + 1) % q
        v = self.v
        a = lerp(v[y0 * p + x0], v[y0 * p + x1], fx)
        b = lerp(v[y1 * p + x0], v[y1 * p + x1], fx)
        return lerp(a, b, fy)

    def fbm(self, x, y, octaves=4):
        total, amp, norm, f = 0.0, 1.0, 0.0, 1.0
        for _ in range(octaves):
            total += amp * self.at(x * f, y * f)
            norm += amp
            amp *= 0.5
            f *= 2
        return total / norm


def tile_noise(seed, size, cells, octaves=4):
    """A size x size grid of fbm values (0..1) that tiles: `cells` lattice cells across the picture (or
    (across, down) for a stretched grain), and each octave its own lattice wrapping at the picture's
    edge. One shared lattice would wrap only at its finest octave and leave a seam at the edge."""
    across, down = (cells, cells) if isinstance(cells, int) else cells
    layers = [Noise(seed + k, across * 2 ** k, down * 2 ** k) for k in range(octaves)]
    out = []
    for y in range(size):
        for x in range(size):
            total, amp, norm = 0.0, 1.0, 0.0
            for k, n in enumerate(layers):
                octave = 2 ** k / size
                total += amp * n.at(x * across * octave, y * down * octave)
                norm += amp
                amp *= 0.5
            out.append(total / norm)
    return out


# ---------------------------------------------------------------------------------------------- sky


def sky_day(w=16, h=512):
    zenith = (0.28, 0.50, 0.86)
    mid = (0.50, 0.70, 0.94)
    horizon = (0.74, 0.85, 0.95)  # the day fog colour, so far ground melts into the sky
    px = []
    for y in range(h):
        t = y / (h - 1)  # 0 top, 1 bottom; the horizon sits at 0.75
        if t < 0.45:
            c = mix(zenith, mid, smooth(t / 0.45))
        elif t < 0.75:
            c = mix(mid, horizon, smooth((t - 0.45) / 0.30))
        else:
            c = horizon
        px += [c + (1.0,)] * w
    return w, h, px


def sky_night(w=1024, h=512):
    rnd = random.Random(7)
    zenith = (0.015, 0.025, 0.085)
    horizon = (0.08, 0.10, 0.20)  # the night fog colour
    glow = (0.13, 0.14, 0.26)
    base = []
    for y in range(h):
        t = y / (h - 1)
        if t < 0.75:
            c = mix(zenith, horizon, smooth(t / 0.75) ** 1.4)
            c = mix(c, glow, max(0.0, (t - 0.55) / 0.2) * 0.5)
        else:
            c = horizon
        base.append(c)
    px = [base[y] + (1.0,) for y in range(h) for _ in range(w)]
    # Stars: thinner towards the horizon, none below it; a few bright ones with a soft cross.
    for _ in range(900):
        y = int(h * 0.72 * rnd.random() ** 1.3)
        x = rnd.randrange(w)
        b = rnd.random() ** 2.5 * 0.9 + 0.1
        put_star(px, w, h, x, y, b, rnd.random() < 0.04)
    return w, h, px


def put_star(px, w, h, x, y, b, big):
    def add(xx, yy, a):
        if 0 <= yy < h:
            i = yy * w + (xx % w)
            r, g, bl, al = px[i]
            px[i] = (min(1, r + a), min(1, g + a), min(1, bl + a * 0.9), al)

    add(x, y, b)
    if big:
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            add(x + dx, y + dy, b * 0.45)


# ---------------------------------------------------------------------------------------- mountains


def ridge(rnd, w, base, rough, peaks):
    """Midpoint-displacement ridge line across w columns (wrapping), plus a few raised peaks."""
    n = 1
    while n < w:
        n *= 2
    hts = [0.0] * (n + 1)
    hts[0] = hts[n] = base
    step, amp = n, rough
    while step > 1:
        half = step // 2
        for i in range(half, n, step):
            hts[i] = (hts[i - half] + hts[i + half]) / 2 + (rnd.random() * 2 - 1) * amp
        step = half
        amp *= 0.55
    out = [hts[int(i * n / w)] for i in range(w)]
    for _ in range(peaks):
        c = rnd.uniform(0, w)
        width = rnd.uniform(0.03, 0.09) * w
        height = rnd.uniform(0.14, 0.38)
        for i in range(w):
            d = abs(i - c) / width
            if d < 1:
                out[i] += height * (1 - d) ** 1.6
    return out


def mountains(night, w=2560, h=320):
    """Two ranges: a far, hazy one and a nearer one with lit slopes, gullies and snow on the high peaks.
    The light comes from the left, as the sun does in the scene."""
    rnd = random.Random(11)
    far = ridge(rnd, w, 0.40, 0.18, 9)
    near = ridge(rnd, w, 0.22, 0.14, 7)
    gullies = Noise(5, 256)
    tex = Noise(6, 128)
    px = [(0, 0, 0, 0)] * (w * h)
    snow_line = 0.40

    def surface(x, y, ridge_line, sx):
        # Brightness of a slope: the ridge's own slope near the crest, gullies lower down.
        hgt = 1 - y / (h - 1)
        depth = ridge_line[x] - hgt
        crest = (ridge_line[min(w - 1, x + 2)] - ridge_line[max(0, x - 2)]) * w / 4
        g = gullies.fbm(x / sx, y / (sx * 3.5), 4)
        dg = (gullies.fbm((x + 2) / sx, y / (sx * 3.5), 4) - gullies.fbm((x - 2) / sx, y / (sx * 3.5), 4)) * sx
        fade = clamp01(1 - depth / 0.22)
        lit = clamp01(0.55 + crest * 0.16 * fade - dg * 0.18 * (1 - fade * 0.5))
        return hgt, depth, g, lit

    for x in range(w):
        for y in range(h):
            i = y * w + x
            hgt = 1 - y / (h - 1)
            if hgt <= near[x]:
                hgt, depth, g, lit = surface(x, y, near, 26)
                v = lerp(0.58, 0.84, lit) + (tex.fbm(x / 5, y / 5, 2) - 0.5) * 0.05
                line = snow_line + (g - 0.5) * 0.16
                if hgt > line:
                    s = clamp01((hgt - line) * 30)
                    v = lerp(v, lerp(0.86, 1.0, lit) if not night else lerp(0.8, 1.0, lit), s)
                v = lerp(v, 0.84, clamp01(1 - hgt * 2.6) * 0.7)  # haze at the foot
                a = clamp01(depth * h * 0.9)
                px[i] = blend(px[i], (v, v, v, 1.0), a)
            elif hgt <= far[x]:
                hgt, depth, g, lit = surface(x, y, far, 34)
                v = lerp(0.80, 0.92, lit)
                line = snow_line + 0.08 + (g - 0.5) * 0.16
                if hgt > line:
                    v = lerp(v, 0.98, clamp01((hgt - line) * 30) * 0.8)
                a = clamp01(depth * h * 0.9)
                px[i] = blend(px[i], (v, v, v, 1.0), a)
    return w, h, px


def blend(under, over, a):
    if a <= 0:
        return under
    ua = under[3]
    oa = a * over[3]
    out_a = oa + ua * (1 - oa)
    if out_a <= 0:
        return (0, 0, 0, 0)
    c = tuple((over[k] * oa + under[k] * ua * (1 - oa)) / out_a for k in range(3))
    return c + (out_a,)


# ------------------------------------------------------------------------------------------- clouds


def cloud(seed, w=512, h=256):
    """A heap of soft puffs, flat at the bottom, greyer underneath."""
    rnd = random.Random(seed)
    puffs = []
    count = rnd.randint(7, 11)
    for i in range(count):
        t = (i + 0.5) / count
        cx = lerp(0.14, 0.86, t) + rnd.uniform(-0.05, 0.05)
        r = (0.13 + 0.16 * math.sin(math.pi * t) ** 1.5) * rnd.uniform(0.8, 1.15)
        cy = 0.70 - r * 0.55 + rnd.uniform(-0.03, 0.03)
        puffs.append((cx * w, cy * h, r * h * 1.25))
    for _ in range(rnd.randint(2, 4)):  # smaller puffs on top break up the outline
        cx = rnd.uniform(0.3, 0.7)
        r = rnd.uniform(0.10, 0.17)
        puffs.append((cx * w, (0.42 - r * 0.4) * h, r * h * 1.25))
    edge = Noise(seed + 100, 32)
    px = []
    for y in range(h):
        for x in range(w):
            d = -1.0
            for cx, cy, r in puffs:
                q = ((x - cx) ** 2 + (y - cy) ** 2) / (r * r)
                if q < 1.6:
                    d = max(d, 1 - q)
            d += (edge.fbm(x / 22, y / 22, 3) - 0.5) * 0.35
            bottom = clamp01((0.78 * h - y) / (0.06 * h))  # flat, soft base
            a = clamp01(d * 2.4) * bottom
            shade = clamp01(1 - (y / h - 0.30) * 0.55)  # lighter on top
            v = lerp(0.80, 1.0, shade)
            px.append((v, v, min(1.0, v * 1.02), a))
    return w, h, px


# -------------------------------------------------------------------------------------------- grass


def grass(seed, w=256, h=128):
    """A tuft of blades rooted along the bottom edge, darker at the root."""
    rnd = random.Random(seed)
    acc = [0.0] * (w * h)
    col = [1.0] * (w * h)
    for _ in range(70):
        root = rnd.uniform(0.08, 0.92) * w
        length = rnd.uniform(0.45, 0.98) * h
        lean = rnd.uniform(-0.45, 0.45) * length
        width = rnd.uniform(3.0, 6.5)
        tone = rnd.uniform(0.78, 1.0)
        steps = int(length)
        for s in range(steps):
            t = s / max(1, steps - 1)
            x = root + lean * t * t
            y = h - 1 - t * length
            half = width * (1 - t) * 0.5 + 0.4
            for xx in range(int(x - half - 1), int(x + half + 2)):
                if 0 <= xx < w and 0 <= int(y) < h:
                    cover = clamp01(half + 0.5 - abs(xx - x))
                    i = int(y) * w + xx
                    if cover > acc[i]:
                        acc[i] = cover
                        col[i] = tone * lerp(0.62, 1.0, t)
    px = [(col[i], col[i], col[i] * 0.96, acc[i]) for i in range(w * h)]
    return w, h, px


# --------------------------------------------------------------------------------------- sun, moon


def sun(size=256):
    px = []
    c = (size - 1) / 2
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - c, y - c) / c
            core = clamp01((0.30 - d) / 0.02)
            halo = clamp01(1 - d) ** 2.6 * 0.55
            a = max(core, halo)
            v = (1.0, lerp(0.93, 0.99, core), lerp(0.70, 0.94, core))
            px.append(v + (a,))
    return size, size, px


def moon(size=256):
    rnd = random.Random(3)
    craters = [(rnd.uniform(0.3, 0.7) * size, rnd.uniform(0.3, 0.7) * size, rnd.uniform(0.03, 0.09) * size)
               for _ in range(9)]
    tex = Noise(9, 16)
    px = []
    c = (size - 1) / 2
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - c, y - c) / c
            disc = clamp01((0.46 - d) / 0.015)
            halo = clamp01(1 - d) ** 3 * 0.35
            v = 0.88 + (tex.fbm(x / 20, y / 20, 3) - 0.5) * 0.18
            for cx, cy, r in craters:
                if math.hypot(x - cx, y - cy) < r:
                    v -= 0.08
            col = mix((0.75, 0.80, 0.95), (v, v, v * 0.97), disc)
            px.append(col + (max(disc, halo),))
    return size, size, px


# ----------------------------------------------------------------------------------------- textures


def tex_grass(size=256):
    n = tile_noise(21, size, 4, 5)
    fine = tile_noise(22, size, 32, 2)
    rnd = random.Random(23)
    px = []
    for i in range(size * size):
        t = n[i] * 0.7 + fine[i] * 0.3
        c = mix((0.25, 0.46, 0.17), (0.45, 0.66, 0.27), t)
        px.append(c + (1.0,))
    # Flecks of light blades and the odd flower.
    for _ in range(1600):
        x, y = rnd.randrange(size), rnd.randrange(size)
        px[y * size + x] = mix(px[y * size + x], (0.62, 0.80, 0.38, 1), 0.6)
    for _ in range(60):
        x, y = rnd.randrange(size), rnd.randrange(size)
        col = rnd.choice([(0.98, 0.95, 0.85, 1), (0.98, 0.85, 0.3, 1), (0.85, 0.55, 0.85, 1)])
        px[y * size + x] = col
    return size, size, px


def tex_dirt(size=256):
    n = tile_noise(31, size, 6, 5)
    rnd = random.Random(32)
    px = []
    for i in range(size * size):
        c = mix((0.50, 0.40, 0.28), (0.70, 0.60, 0.44), n[i])
        px.append(c + (1.0,))
    for _ in range(900):
        x, y = rnd.randrange(size), rnd.randrange(size)
        v = rnd.uniform(0.45, 0.8)
        px[y * size + x] = (v, v * 0.92, v * 0.8, 1)
    return size, size, px


def tex_wood(size=256, planks=4):
    """Horizontal planks; one tile is `planks` boards high."""
    grain_cells = 26  # across the picture: whole lattice periods, so the grain runs on over the edge
    grain = Noise(41, grain_cells, 64)
    rnd = random.Random(42)
    tones = [rnd.uniform(0.88, 1.08) for _ in range(planks)]
    offsets = [rnd.uniform(0, 64) for _ in range(planks)]
    board = size // planks
    px = []
    for y in range(size):
        p = y // board
        yb = y % board
        for x in range(size):
            g = grain.at(x * grain_cells / size + offsets[p], yb / 2.2 + p * 7)
            ring = 0.5 + 0.5 * math.sin((x / size * 6 + g * 3 + offsets[p]) * math.pi * 2 / 3)
            c = mix((0.48, 0.32, 0.18), (0.68, 0.48, 0.28), g * 0.7 + ring * 0.3)
            c = tuple(min(1, v * tones[p]) for v in c)
            if yb < 2 or yb >= board - 1:
                c = mix(c, (0.22, 0.14, 0.08), 0.7)  # the gap between boards
            # Butt joints, staggered per board.
            joint = (int(offsets[p] * 4) % size)
            if abs(x - joint) < 2:
                c = mix(c, (0.25, 0.16, 0.09), 0.6)
            px.append(c + (1.0,))
    return size, size, px


def tex_stone(size=256, rows=4):
    """Running-bond blocks of weathered grey stone with mortar joints."""
    n = tile_noise(51, size, 8, 4)
    rnd = random.Random(52)
    row_h = size // rows
    tones = {}
    px = []
    for y in range(size):
        r = y // row_h
        yr = y % row_h
        shift = (size // 4) * (r % 2)
        for x in range(size):
            xs = (x + shift) % size
            block = xs // (size // 2)
            xb = xs % (size // 2)
            key = (r, block)
            if key not in tones:
                tones[key] = (rnd.uniform(0.85, 1.1), rnd.uniform(-0.03, 0.03))
            tone, warm = tones[key]
            v = (0.50 + n[y * size + x] * 0.26) * tone
            c = (v * 1.02 + warm, v * 0.98, v * 0.90 - warm * 0.5)
            edge = min(yr, row_h - 1 - yr, xb, size // 2 - 1 - xb)
            if edge < 3:
                c = mix(c, (0.36, 0.34, 0.31), 0.8 if edge < 2 else 0.4)
            elif edge < 6:
                c = tuple(v * 1.06 for v in c)  # worn, lighter edges
            px.append(c + (1.0,))
    return size, size, px


def tex_rock(size=256):
    n = tile_noise(61, size, 5, 5)
    strata_cells = (4, 28)  # long layers: few cells across, many down; whole periods, so it tiles
    strata = Noise(62, *strata_cells)
    px = []
    for y in range(size):
        for x in range(size):
            v = n[y * size + x]
            s = strata.at(x * strata_cells[0] / size, y * strata_cells[1] / size)
            c = mix((0.40, 0.38, 0.35), (0.66, 0.63, 0.58), v * 0.75 + s * 0.25)
            if abs(math.sin((y / size * 6 + s * 1.5) * math.pi)) < 0.04:
                c = mix(c, (0.30, 0.28, 0.26), 0.35)  # cracks along the layers
            px.append(c + (1.0,))
    return size, size, px


def tex_roof(size=256, rows=8):
    """Rows of rounded terracotta tiles."""
    n = tile_noise(71, size, 8, 3)
    rnd = random.Random(72)
    row_h = size // rows
    px = []
    tones = [[rnd.uniform(0.85, 1.12) for _ in range(16)] for _ in range(rows)]
    for y in range(size):
        r = y // row_h
        yr = y % row_h
        shift = 8 * (r % 2)
        for x in range(size):
            xs = (x + shift) % size
            tile = xs // 16
            xt = xs % 16
            roundness = math.sin(math.pi * xt / 16)
            v = (0.55 + 0.45 * roundness) * tones[r][tile] * (0.9 + n[y * size + x] * 0.2)
            shade = 0.72 + 0.28 * (yr / row_h)
            c = (0.70 * v * shade, 0.30 * v * shade, 0.20 * v * shade)
            if yr < 2:
                c = mix(c, (0.20, 0.08, 0.06), 0.7)
            px.append(c + (1.0,))
    return size, size, px


def tex_plaster(size=256):
    n = tile_noise(81, size, 6, 5)
    fine = tile_noise(82, size, 48, 2)
    px = []
    for i in range(size * size):
        v = 0.86 + (n[i] - 0.5) * 0.12 + (fine[i] - 0.5) * 0.06
        px.append((v, v * 0.96, v * 0.88, 1.0))
    return size, size, px


def tex_bark(size=128):
    n = tile_noise(91, size, (21, 3), 3)  # fine across the trunk, long along it
    px = []
    for v in n:
        c = mix((0.26, 0.18, 0.12), (0.46, 0.34, 0.22), v)
        px.append(c + (1.0,))
    return size, size, px


def tex_leaves(size=256):
    n = tile_noise(95, size, 10, 4)
    px = []
    for i in range(size * size):
        c = mix((0.16, 0.36, 0.14), (0.40, 0.62, 0.24), n[i] ** 1.3)
        px.append(c + (1.0,))
    return size, size, px


def write_pictures(subdir, jobs):
    """Draws and writes each (file name, maker) of `jobs` into content/<subdir> (the content directory
    is the first argument when given); further arguments name the only pictures to draw."""
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")
    out = os.path.join(content, subdir)
    only = set(sys.argv[2:])
    for name, make in jobs:
        if only and name not in only:
            continue
        w, h, px = make()
        write_png(os.path.join(out, name), w, h, px)
        print(f"{subdir}/{name}: {w}x{h}")


def main():
    write_pictures(OUT, [
        ("sky_day.png", sky_day),
        ("sky_night.png", sky_night),
        ("mountains_day.png", lambda: mountains(False)),
        ("mountains_night.png", lambda: mountains(True)),
        ("cloud_01.png", lambda: cloud(1)),
        ("cloud_02.png", lambda: cloud(2)),
        ("cloud_03.png", lambda: cloud(3)),
        ("grass_01.png", lambda: grass(1)),
        ("grass_02.png", lambda: grass(2)),
        ("grass_03.png", lambda: grass(3)),
        ("sun.png", sun),
        ("moon.png", moon),
        ("tex_grass.png", tex_grass),
        ("tex_dirt.png", tex_dirt),
        ("tex_wood.png", tex_wood),
        ("tex_stone.png", tex_stone),
        ("tex_rock.png", tex_rock),
        ("tex_roof.png", tex_roof),
        ("tex_plaster.png", tex_plaster),
        ("tex_bark.png", tex_bark),
        ("tex_leaves.png", tex_leaves),
    ])


if __name__ == "__main__":
    main()
