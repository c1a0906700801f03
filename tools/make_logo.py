#!/usr/bin/env python3
"""Draws the game's logo for the start-up screen: the word SALTO in rounded strokes under the arc
of a backflip, with the tucked jumper at the top of the arc. Writes content/sprites/ui/logo.png
(transparent, drawn over the logo panel's own background). Standard library only."""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "content", "sprites", "ui", "logo.png")

WIDTH, HEIGHT = 1024, 512
LETTER_HEIGHT = 200.0
STROKE = 17.0          # half width of a letter stroke, pixels
OUTLINE = 9.0          # dark rim around every shape, pixels
BASELINE = 450.0       # y of the letters' foot (pixels, y down)

LETTER_COLOR = (255, 246, 226)
ARC_COLOR = (255, 138, 61)
FIGURE_COLOR = (255, 196, 70)
RIM_COLOR = (20, 28, 48)


def write_png(path, width, height, rgba):
    raw = b"".join(b"\x00" + bytes(rgba[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = bytearray(w * h * 4)

    def blend(self, x, y, color, a):
        if a <= 0:
            return
        i = (y * self.w + x) * 4
        da = self.px[i + 3] / 255.0
        out_a = a + da * (1 - a)
        for k in range(3):
            src = color[k] * a
            dst = self.px[i + k] * da * (1 - a)
            self.px[i + k] = int(round((src + dst) / out_a)) if out_a > 0 else 0
        self.px[i + 3] = int(round(out_a * 255))

    def shape(self, dist, bbox, color):
        """Fills the pixels whose distance to the shape is below 0 (signed, in pixels), with one
        pixel of smooth edge."""
        x0, y0, x1, y1 = bbox
        for y in range(max(0, int(y0)), min(self.h, int(y1) + 2)):
            for x in range(max(0, int(x0)), min(self.w, int(x1) + 2)):
                d = dist(x + 0.5, y + 0.5)
                a = min(1.0, max(0.0, 0.5 - d))
                self.blend(x, y, color, a)


def seg_dist(px, py, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    l2 = dx * dx + dy * dy
    t = 0.0 if l2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / l2))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def polyline_shape(points, radius):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    bbox = (min(xs) - radius - 2, min(ys) - radius - 2, max(xs) + radius + 2, max(ys) + radius + 2)
    segs = list(zip(points, points[1:])) or [(points[0], points[0])]

    def dist(x, y):
        return min(seg_dist(x, y, a, b) for a, b in segs) - radius
    return dist, bbox


def arc(cx, cy, r, a0, a1, steps=28):
    """Points on a circle (angles in degrees, counter-clockwise, y up)."""
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]


# Letters in units of the letter height, x from the letter's left edge, y up from the baseline.
def letter_strokes(ch):
    if ch == "S":
        top = arc(0.30, 0.745, 0.235, 15, 270)
        bottom = arc(0.30, 0.255, 0.255, 90, -165)
        return [top + bottom]
    if ch == "A":
        return [[(0.0, 0.0), (0.33, 1.0), (0.66, 0.0)], [(0.14, 0.36), (0.52, 0.36)]]
    if ch == "L":
        return [[(0.0, 1.0), (0.0, 0.0), (0.5, 0.0)]]
    if ch == "T":
        return [[(0.0, 1.0), (0.64, 1.0)], [(0.32, 1.0), (0.32, 0.0)]]
    if ch == "O":
        pts = [(0.36 + 0.36 * math.cos(t * math.pi / 24), 0.5 + 0.5 * math.sin(t * math.pi / 24)) for t in range(49)]
        return [pts]
    raise ValueError(ch)


ADVANCE = {"S": 0.62, "A": 0.70, "L": 0.56, "T": 0.68, "O": 0.74}
GAP = 0.26


def word_shapes(word):
    width = sum(ADVANCE[c] for c in word) + GAP * (len(word) - 1)
    x = (WIDTH - width * LETTER_HEIGHT) / 2
    shapes = []
    for c in word:
        for stroke in letter_strokes(c):
            pts = [(x + u * LETTER_HEIGHT, BASELINE - v * LETTER_HEIGHT) for u, v in stroke]
            shapes.append(pts)
        x += (ADVANCE[c] + GAP) * LETTER_HEIGHT
    return shapes


def flip_arc():
    """The path of the jump: rising from the left, over the word, down on the right (pixels)."""
    cx, cy, rx, ry = WIDTH / 2, BASELINE - LETTER_HEIGHT + 10, 450, 165
    pts = []
    for i in range(61):
        a = math.radians(172 - 164 * i / 60)
        pts.append((cx + rx * math.cos(a), cy - ry * math.sin(a)))
    return pts


def figure_at(x, y, turn, size):
    """A tucked jumper centred on (x, y): head, back, and folded legs, turned by `turn` degrees."""
    c, s = math.cos(math.radians(turn)), math.sin(math.radians(turn))

    def p(u, v):
        u, v = (u - 6) * size, (v + 18) * size
        return (x + u * c - v * s, y + u * s + v * c)
    body = [p(-4, -30), p(0, 0), p(20, 6)]           # back from neck to hip
    legs = [p(20, 6), p(8, -22), p(26, -30)]         # thigh up to the chest, shin out
    arms = [p(-2, -22), p(12, -14)]                  # arm round the knees
    head = p(-16, -54)
    return [body, legs, arms], head


def main():
    cv = Canvas(WIDTH, HEIGHT)
    arc_pts = flip_arc()
    top = min(range(len(arc_pts)), key=lambda i: arc_pts[i][1])
    # The arc fades into dots behind the jumper and ends in a solid landing stroke.
    trail = arc_pts[:top - 6]
    dots = [arc_pts[i] for i in range(top + 7, len(arc_pts) - 6, 4)]
    landing = arc_pts[len(arc_pts) - 7:]

    layers = []
    for a, b in zip(trail, trail[1:]):
        layers.append(([a, b], 7.0, ARC_COLOR))
    for d in dots:
        layers.append(([d], 6.5, ARC_COLOR))
    layers.append((landing, 7.0, ARC_COLOR))
    for stroke in word_shapes("SALTO"):
        layers.append((stroke, STROKE, LETTER_COLOR))
    fx, fy = arc_pts[top]
    limbs, head = figure_at(fx, fy, -35, 1.5)
    for limb in limbs:
        layers.append((limb, 12.0, FIGURE_COLOR))
    layers.append(([head], 16.0, FIGURE_COLOR))

    # A dark rim under everything first, so the logo reads on a light sky as on a dark panel.
    for pts, radius, _ in layers:
        dist, bbox = polyline_shape(pts, radius + OUTLINE)
        cv.shape(dist, bbox, RIM_COLOR)
    for pts, radius, color in layers:
        dist, bbox = polyline_shape(pts, radius)
        cv.shape(dist, bbox, color)
    write_png(OUT, WIDTH, HEIGHT, cv.px)


if __name__ == "__main__":
    main()
