#!/usr/bin/env python3
"""Draws the interface icons of the game into content/sprites/ (PNG, RGBA).

Everything is drawn here from signed distance shapes, anti-aliased by the distance at each pixel
centre, so the pictures are ours and can be redrawn at any size:

    python3 tools/make_icons.py            # writes content/sprites/ui/*.png and tricks/*.png

Icons are white with a dark rim, so the page tints them through the image colour and they still
read on any button colour. Standard library only.
"""
import math
import os
import struct
import sys
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
OUT = os.path.join(ROOT, "content", "sprites")

WHITE = (1.0, 1.0, 1.0, 1.0)
RIM = (0.10, 0.12, 0.18, 0.85)


# ---------------------------------------------------------------------------------------------
# PNG output


def write_png(path, width, height, pixels):
    """pixels: rows from the top, each a list of (r, g, b, a) floats in 0..1."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes(max(0, min(255, int(round(c * 255)))) for c in (r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


# ---------------------------------------------------------------------------------------------
# Signed distance shapes in unit space: (0, 0) lower left, (1, 1) upper right. Negative inside.


def length(x, y):
    return math.sqrt(x * x + y * y)


def circle(cx, cy, r):
    return lambda x, y: length(x - cx, y - cy) - r


def capsule(ax, ay, bx, by, r):
    def d(x, y):
        px, py = x - ax, y - ay
        dx, dy = bx - ax, by - ay
        h = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy or 1e-9)))
        return length(px - dx * h, py - dy * h) - r

    return d


def polyline(points, r):
    parts = [capsule(*points[i], *points[i + 1], r) for i in range(len(points) - 1)]
    return union(*parts)


def polygon(points):
    n = len(points)

    def d(x, y):
        best = float("inf")
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            h = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey or 1e-9)))
            best = min(best, length(wx - ex * h, wy - ey * h))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / (ey or 1e-9):
                inside = not inside
        return -best if inside else best

    return d


def ellipse_arc(cx, cy, a, b, t0, t1, r):
    """A stroke along an ellipse from angle t0 to t1 (degrees, counter-clockwise)."""
    lo, hi = min(t0, t1), max(t0, t1)
    p0 = (cx + a * math.cos(math.radians(lo)), cy + b * math.sin(math.radians(lo)))
    p1 = (cx + a * math.cos(math.radians(hi)), cy + b * math.sin(math.radians(hi)))

    def d(x, y):
        qx, qy = (x - cx) / a, (y - cy) / b
        q = length(qx, qy) or 1e-9
        ang = math.degrees(math.atan2(qy, qx)) % 360.0
        within = any(lo <= ang + k <= hi for k in (-360.0, 0.0, 360.0))
        if within:
            # First-order distance to the ellipse: f / |grad f|.
            gx, gy = qx / (a * q), qy / (b * q)
            return abs(q - 1.0) / (length(gx, gy) or 1e-9) - r
        return min(length(x - p0[0], y - p0[1]), length(x - p1[0], y - p1[1])) - r

    return d


def arc(cx, cy, radius, t0, t1, r):
    return ellipse_arc(cx, cy, radius, radius, t0, t1, r)


def arrow_head(cx, cy, a, b, t, size, direction):
    """A triangle at angle t of an ellipse, pointing along the curve (direction +1 counter-clockwise)."""
    rt = math.radians(t)
    px, py = cx + a * math.cos(rt), cy + b * math.sin(rt)
    tx, ty = -a * math.sin(rt) * direction, b * math.cos(rt) * direction
    tl = length(tx, ty) or 1e-9
    tx, ty = tx / tl, ty / tl
    nx, ny = -ty, tx
    tip = (px + tx * size * 1.1, py + ty * size * 1.1)
    left = (px + nx * size, py + ny * size)
    right = (px - nx * size, py - ny * size)
    return polygon([tip, left, right])


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def translate(shape, dx, dy):
    return lambda x, y: shape(x - dx, y - dy)


def rotate(shape, cx, cy, degrees):
    c, s = math.cos(math.radians(-degrees)), math.sin(math.radians(-degrees))

    def d(x, y):
        px, py = x - cx, y - cy
        return shape(cx + px * c - py * s, cy + px * s + py * c)

    return d


def scale(shape, cx, cy, k):
    return lambda x, y: shape(cx + (x - cx) / k, cy + (y - cy) / k) * k


def mirror_x(shape):
    return lambda x, y: shape(1.0 - x, y)


# ---------------------------------------------------------------------------------------------
# Rendering: layers of (shape, fill colour, rim colour, rim width), composited in order.


def over(dst, src, cov):
    sa = src[3] * cov
    if sa <= 0:
        return dst
    da = dst[3]
    oa = sa + da * (1 - sa)
    if oa <= 0:
        return (0, 0, 0, 0)
    return tuple((src[i] * sa + dst[i] * da * (1 - sa)) / oa for i in range(3)) + (oa,)


def coverage(d, px):
    # d in unit space; px = size of one pixel in unit space.
    return max(0.0, min(1.0, 0.5 - d / px))


def render(size, layers):
    px = 1.0 / size
    rows = []
    for j in range(size):
        y = 1.0 - (j + 0.5) / size
        row = []
        for i in range(size):
            x = (i + 0.5) / size
            c = (0.0, 0.0, 0.0, 0.0)
            for shape, fill, rim, rim_w in layers:
                d = shape(x, y)
                if rim_w > 0 and rim is not None:
                    c = over(c, rim, coverage(d - rim_w, px))
                if fill is not None:
                    c = over(c, fill, coverage(d, px))
            row.append(c)
        rows.append(row)
    return rows


def glyph(shape, rim_w=0.028):
    """The standard icon look: white shape with a dark rim."""
    return [(shape, WHITE, RIM, rim_w)]


# ---------------------------------------------------------------------------------------------
# The figure. Limbs are capsules; poses are lists of joint points.

LIMB = 0.045
HEAD = 0.085


def figure(head, limbs):
    return union(circle(head[0], head[1], HEAD), *[polyline(l, LIMB) for l in limbs])


def profile_head(cx, cy, facing):
    """A head seen from the side with a nose, so the icon says which way the figure looks."""
    nose = polygon([(cx + facing * 0.07, cy + 0.03), (cx + facing * 0.14, cy - 0.01), (cx + facing * 0.07, cy - 0.04)])
    return union(circle(cx, cy, HEAD * 1.15), nose)


def eye(cx, cy, facing):
    return circle(cx + facing * 0.045, cy + 0.025, 0.018)


def standing_profile(facing, dx=0.0):
    """A figure standing sideways, looking along `facing` (+1 right, -1 left)."""
    hx = 0.5 + dx
    body = union(
        profile_head(hx, 0.74, facing),
        polyline([(hx, 0.62), (hx, 0.40)], LIMB * 1.25),  # torso
        polyline([(hx, 0.58), (hx + facing * 0.08, 0.48), (hx + facing * 0.12, 0.40)], LIMB * 0.9),  # arm
        polyline([(hx, 0.40), (hx + facing * 0.03, 0.27), (hx, 0.14)], LIMB),  # leg
        polyline([(hx, 0.14), (hx + facing * 0.07, 0.14)], LIMB * 0.8),  # foot
    )
    return body


# ---------------------------------------------------------------------------------------------
# Icons


def icon_look(facing):
    # The jump always runs to the right in the icon; the face looks with it (front) or against it (back).
    fig = standing_profile(facing, dx=-0.02)
    arrow = union(capsule(0.16, 0.06, 0.74, 0.06, 0.03), polygon([(0.72, 0.13), (0.88, 0.06), (0.72, -0.01)]))
    return glyph(union(fig, translate(arrow, 0.0, 0.02))) + [(eye(0.48, 0.74, facing), RIM, None, 0)]


def icon_flip(backward):
    # A figure facing right; the arrow over its head turns backwards (counter-clockwise) or forwards.
    fig = scale(standing_profile(+1), 0.5, 0.05, 0.8)
    direction = 1 if backward else -1
    a0, a1 = (20, 200) if backward else (-20, 160)
    head_t = a1 if backward else a0
    arr = union(
        arc(0.5, 0.55, 0.36, a0, a1, 0.035),
        arrow_head(0.5, 0.55, 0.36, 0.36, head_t, 0.085, direction),
    )
    return glyph(union(fig, arr)) + [(eye(0.5, 0.602, 1), RIM, None, 0)]


def icon_no_trick():
    ring = arc(0.5, 0.5, 0.33, 0, 360, 0.05)
    slash = capsule(0.27, 0.27, 0.73, 0.73, 0.05)
    return glyph(union(ring, slash))


def spin_arrow(cx, cy, radius, t0, t1, ccw=True):
    head_t = t1 if ccw else t0
    return union(arc(cx, cy, radius, t0, t1, 0.032), arrow_head(cx, cy, radius, radius, head_t, 0.075, 1 if ccw else -1))


def trick_icon(n):
    if n == 1:
        # Tuck: knees to chest, a fast full turn.
        fig = figure((0.50, 0.63), [
            [(0.50, 0.53), (0.44, 0.40)],                       # back
            [(0.44, 0.40), (0.56, 0.44), (0.52, 0.31)],         # thigh to shin
            [(0.50, 0.52), (0.58, 0.45), (0.56, 0.38)],         # arm round the knees
        ])
        marks = union(spin_arrow(0.5, 0.5, 0.36, 30, 300), spin_arrow(0.5, 0.5, 0.25, 210, 330))
    elif n == 2:
        # Pike: folded at the hips, legs straight, hands to the shins.
        fig = figure((0.26, 0.42), [
            [(0.66, 0.32), (0.36, 0.40)],                       # back from the hips to the shoulders
            [(0.66, 0.32), (0.40, 0.68)],                       # legs, straight
            [(0.38, 0.42), (0.47, 0.58)],                       # arms to the shins
        ])
        marks = spin_arrow(0.5, 0.5, 0.37, 200, 430)
    elif n == 3:
        # Layout: body straight, arms overhead, one slow wide turn.
        fig = figure((0.26, 0.56), [
            [(0.33, 0.55), (0.62, 0.52)],                       # straight body
            [(0.62, 0.52), (0.80, 0.50)],                       # legs
            [(0.33, 0.58), (0.20, 0.68)],                       # arms overhead
        ])
        marks = spin_arrow(0.5, 0.5, 0.38, 100, 260)
    elif n == 4:
        # Side flip: seen from the front, arms and legs spread, tilted into the turn.
        body = figure((0.50, 0.72), [
            [(0.50, 0.62), (0.50, 0.42)],
            [(0.50, 0.42), (0.38, 0.22)], [(0.50, 0.42), (0.62, 0.22)],
            [(0.50, 0.58), (0.30, 0.66)], [(0.50, 0.58), (0.70, 0.66)],
        ])
        fig = rotate(body, 0.5, 0.48, -35)
        marks = union(arc(0.5, 0.48, 0.42, 60, 150, 0.032), arrow_head(0.5, 0.48, 0.42, 0.42, 150, 0.075, 1),
                      arc(0.5, 0.48, 0.42, 240, 330, 0.032), arrow_head(0.5, 0.48, 0.42, 0.42, 330, 0.075, 1))
    elif n == 5:
        # Kick-out: tucked, one leg shot out straight.
        fig = figure((0.44, 0.64), [
            [(0.45, 0.54), (0.44, 0.40)],
            [(0.44, 0.40), (0.56, 0.46), (0.54, 0.34)],         # tucked leg
            [(0.44, 0.40), (0.66, 0.30), (0.78, 0.25)],         # kicked leg
            [(0.45, 0.52), (0.56, 0.58)],                       # arm forward
        ])
        marks = spin_arrow(0.5, 0.5, 0.37, 100, 330)
    elif n == 6:
        # Straddle: legs spread wide, hands reaching to the feet.
        fig = figure((0.50, 0.40), [
            [(0.50, 0.50), (0.50, 0.58)],                       # short back, hips high
            [(0.50, 0.58), (0.26, 0.76)], [(0.50, 0.58), (0.74, 0.76)],
            [(0.50, 0.50), (0.32, 0.66)], [(0.50, 0.50), (0.68, 0.66)],
        ])
        marks = spin_arrow(0.5, 0.5, 0.38, 200, 330)
    elif n in (7, 8):
        # Twist (one or two): straight upright body, arms in, turned about its long axis.
        fig = figure((0.50, 0.80), [
            [(0.50, 0.70), (0.50, 0.44)],
            [(0.50, 0.44), (0.47, 0.14)], [(0.50, 0.44), (0.53, 0.14)],
            [(0.50, 0.66), (0.42, 0.58), (0.50, 0.52)],         # arms folded on the chest
        ])
        loops = [0.52] if n == 7 else [0.62, 0.34]
        back = union(*[ellipse_arc(0.5, yy, 0.30, 0.085, 20, 160, 0.026) for yy in loops])
        front = union(*[union(ellipse_arc(0.5, yy, 0.30, 0.085, 200, 340, 0.026),
                              arrow_head(0.5, yy, 0.30, 0.085, 340, 0.07, 1)) for yy in loops])
        return glyph(back) + glyph(fig) + glyph(front)
    else:
        raise ValueError(n)
    return glyph(union(fig, marks))


def heart_shape(s=1.0):
    lobes = union(circle(0.5 - 0.165 * s, 0.60, 0.20 * s), circle(0.5 + 0.165 * s, 0.60, 0.20 * s))
    tip = polygon([(0.5 - 0.345 * s, 0.53), (0.5, 0.14), (0.5 + 0.345 * s, 0.53), (0.5, 0.66)])
    return union(lobes, tip)


def icon_heart(full):
    h = heart_shape()
    if full:
        shine = capsule(0.30, 0.66, 0.36, 0.72, 0.035)
        return [(h, (0.90, 0.16, 0.25, 1.0), (0.36, 0.03, 0.08, 0.95), 0.03),
                (shine, (1.0, 1.0, 1.0, 0.65), None, 0)]
    inner = heart_shape(0.72)
    inner = translate(inner, 0.0, 0.03)
    return [(h, (0.42, 0.42, 0.46, 0.85), (0.12, 0.12, 0.15, 0.9), 0.03),
            (inner, (0.22, 0.22, 0.26, 0.8), None, 0)]


def icon_coin():
    star = []
    for k in range(10):
        t = math.radians(90 + k * 36)
        r = 0.20 if k % 2 == 0 else 0.085
        star.append((0.5 + r * math.cos(t), 0.5 + r * math.sin(t)))
    return [(circle(0.5, 0.5, 0.42), (0.98, 0.76, 0.16, 1.0), (0.45, 0.28, 0.02, 1.0), 0.03),
            (arc(0.5, 0.5, 0.32, 0, 360, 0.018), (0.80, 0.53, 0.06, 1.0), None, 0),
            (polygon(star), (1.0, 0.92, 0.55, 1.0), None, 0)]


def icon_jump():
    # The jump's arc from the take-off to the landing, ending in an arrow.
    path = ellipse_arc(0.5, 0.22, 0.34, 0.52, 10, 170, 0.05)
    head = arrow_head(0.5, 0.22, 0.34, 0.52, 10, 0.11, -1)
    ground = capsule(0.10, 0.14, 0.90, 0.14, 0.035)
    return glyph(union(path, head, ground))


def icon_menu():
    return glyph(union(*[capsule(0.24, y, 0.76, y, 0.055) for y in (0.30, 0.50, 0.70)]))


def icon_restart():
    return glyph(spin_arrow(0.5, 0.5, 0.30, 120, 420, ccw=True))


def icon_replay():
    screen = subtract(polygon([(0.14, 0.24), (0.86, 0.24), (0.86, 0.76), (0.14, 0.76)]),
                      polygon([(0.20, 0.30), (0.80, 0.30), (0.80, 0.70), (0.20, 0.70)]))
    play = polygon([(0.42, 0.37), (0.42, 0.63), (0.62, 0.50)])
    return glyph(union(screen, play))


def icon_chevron(direction):
    pts = [(0.62, 0.20), (0.34, 0.50), (0.62, 0.80)]
    if direction > 0:
        pts = [(1.0 - x, y) for x, y in pts]
    return glyph(polyline(pts, 0.07))


def icon_play():
    return glyph(polygon([(0.34, 0.22), (0.34, 0.78), (0.78, 0.50)]))


def icon_pause():
    return glyph(union(capsule(0.37, 0.26, 0.37, 0.74, 0.075), capsule(0.63, 0.26, 0.63, 0.74, 0.075)))


def icon_close():
    return glyph(union(capsule(0.28, 0.28, 0.72, 0.72, 0.065), capsule(0.28, 0.72, 0.72, 0.28, 0.065)))


def icon_slow_motion():
    # A stopwatch: the button's label says how slow.
    face = subtract(circle(0.5, 0.45, 0.32), circle(0.5, 0.45, 0.25))
    crown = union(capsule(0.5, 0.77, 0.5, 0.84, 0.04), capsule(0.42, 0.88, 0.58, 0.88, 0.04))
    hand = capsule(0.5, 0.45, 0.62, 0.57, 0.035)
    return glyph(union(face, crown, hand))


def icon_skip():
    # Two arrow heads running into a bar: past the rest, to the end.
    first = polygon([(0.16, 0.28), (0.16, 0.72), (0.44, 0.50)])
    second = polygon([(0.44, 0.28), (0.44, 0.72), (0.72, 0.50)])
    bar = capsule(0.79, 0.30, 0.79, 0.70, 0.05)
    return glyph(union(first, second, bar))


def button_round():
    # Plain disc, tinted by the image colour; a slightly darker rim keeps it from looking flat.
    return [(circle(0.5, 0.5, 0.47), (0.82, 0.82, 0.86, 1.0), None, 0),
            (circle(0.5, 0.5, 0.435), WHITE, None, 0)]


def rounded_box(radius):
    def d(x, y):
        qx = abs(x - 0.5) - (0.5 - radius - 0.02)
        qy = abs(y - 0.5) - (0.5 - radius - 0.02)
        return length(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - radius

    return d


def panel():
    return [(rounded_box(0.30), WHITE, None, 0)]


ICONS = {
    "ui/icon_look_back.png": (128, lambda: icon_look(-1)),
    "ui/icon_look_front.png": (128, lambda: icon_look(+1)),
    "ui/icon_backflip.png": (128, lambda: icon_flip(True)),
    "ui/icon_frontflip.png": (128, lambda: icon_flip(False)),
    "ui/icon_no_trick.png": (128, icon_no_trick),
    "ui/heart_full.png": (96, lambda: icon_heart(True)),
    "ui/heart_lost.png": (96, lambda: icon_heart(False)),
    "ui/coin.png": (96, icon_coin),
    "ui/icon_jump.png": (128, icon_jump),
    "ui/icon_menu.png": (96, icon_menu),
    "ui/icon_restart.png": (96, icon_restart),
    "ui/icon_replay.png": (96, icon_replay),
    "ui/icon_prev.png": (96, lambda: icon_chevron(-1)),
    "ui/icon_next.png": (96, lambda: icon_chevron(+1)),
    "ui/icon_slow_motion.png": (96, icon_slow_motion),
    "ui/icon_skip.png": (96, icon_skip),
    "ui/icon_play.png": (96, icon_play),
    "ui/icon_pause.png": (96, icon_pause),
    "ui/icon_close.png": (96, icon_close),
    "ui/button_round.png": (128, button_round),
    "ui/panel.png": (64, panel),
}
for _n in range(1, 9):
    ICONS["tricks/trick%02d.png" % _n] = (128, (lambda n: lambda: trick_icon(n))(_n))


def main(argv):
    names = argv[1:] or sorted(ICONS)
    for name in names:
        size, make = ICONS[name]
        write_png(os.path.join(OUT, name), size, size, render(size, make()))
        print("wrote", os.path.relpath(os.path.join(OUT, name), ROOT))


if __name__ == "__main__":
    main(sys.argv)
