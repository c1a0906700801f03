#!/usr/bin/env python3
"""Draws the icons of the levels and settings pages into content/sprites/ui/ in the look of the
gameplay page's icons (white shapes with a dark rim, tinted by the image colour), with the shape
helpers of make_icons.py:

    python3 tools/make_page_icons.py       # writes content/sprites/ui/page_*.png

Standard library only.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_icons as mi  # noqa: E402


def icon_lock():
    body = mi.polygon([(0.24, 0.14), (0.76, 0.14), (0.76, 0.52), (0.24, 0.52)])
    shackle = mi.subtract(mi.arc(0.5, 0.56, 0.17, 0, 180, 0.055),
                          mi.polygon([(0.0, 0.0), (1.0, 0.0), (1.0, 0.52), (0.0, 0.52)]))
    legs = mi.union(mi.capsule(0.33, 0.52, 0.33, 0.58, 0.055), mi.capsule(0.67, 0.52, 0.67, 0.58, 0.055))
    keyhole = mi.union(mi.circle(0.5, 0.37, 0.06), mi.polygon([(0.47, 0.22), (0.53, 0.22), (0.52, 0.36), (0.48, 0.36)]))
    return mi.glyph(mi.subtract(mi.union(body, shackle, legs), keyhole))


def icon_sun():
    rays = [mi.rotate(mi.capsule(0.5, 0.76, 0.5, 0.88, 0.04), 0.5, 0.5, 45.0 * k) for k in range(8)]
    return mi.glyph(mi.union(mi.circle(0.5, 0.5, 0.19), *rays))


def icon_moon():
    return mi.glyph(mi.subtract(mi.circle(0.5, 0.5, 0.32), mi.circle(0.64, 0.62, 0.27)))


def icon_sounds():
    speaker = mi.polygon([(0.14, 0.40), (0.30, 0.40), (0.50, 0.22), (0.50, 0.78), (0.30, 0.60), (0.14, 0.60)])
    waves = mi.union(mi.arc(0.50, 0.5, 0.16, -50, 50, 0.04), mi.arc(0.50, 0.5, 0.30, -50, 50, 0.04))
    return mi.glyph(mi.union(speaker, waves))


def icon_music():
    heads = mi.union(mi.rotate(mi.scale(mi.circle(0.30, 0.24, 0.10), 0.30, 0.24, 1.0), 0.30, 0.24, 0),
                     mi.circle(0.70, 0.34, 0.10))
    stems = mi.union(mi.capsule(0.38, 0.26, 0.38, 0.80, 0.035), mi.capsule(0.78, 0.36, 0.78, 0.88, 0.035))
    beam = mi.polygon([(0.35, 0.80), (0.81, 0.90), (0.81, 0.78), (0.35, 0.68)])
    return mi.glyph(mi.union(heads, stems, beam))


def icon_detail():
    # A pine on a hill: the trees and their shadows that high detail shows.
    tree = mi.union(mi.polygon([(0.5, 0.88), (0.28, 0.52), (0.72, 0.52)]),
                    mi.polygon([(0.5, 0.70), (0.22, 0.30), (0.78, 0.30)]),
                    mi.capsule(0.5, 0.30, 0.5, 0.16, 0.05))
    ground = mi.capsule(0.14, 0.14, 0.86, 0.14, 0.035)
    return mi.glyph(mi.union(tree, ground))


def icon_language():
    # A globe: meridian and parallels in a circle.
    ring = mi.subtract(mi.circle(0.5, 0.5, 0.34), mi.circle(0.5, 0.5, 0.28))
    meridian = mi.ellipse_arc(0.5, 0.5, 0.13, 0.31, 0, 360, 0.03)
    lines = mi.union(mi.capsule(0.2, 0.5, 0.8, 0.5, 0.03), mi.capsule(0.5, 0.18, 0.5, 0.82, 0.03),
                     mi.capsule(0.27, 0.66, 0.73, 0.66, 0.03), mi.capsule(0.27, 0.34, 0.73, 0.34, 0.03))
    return mi.glyph(mi.union(ring, meridian, lines))


def icon_tutorial():
    # A pointing hand's target: a finger press on a ring.
    ring = mi.subtract(mi.circle(0.5, 0.58, 0.24), mi.circle(0.5, 0.58, 0.18))
    dot = mi.circle(0.5, 0.58, 0.08)
    finger = mi.capsule(0.66, 0.16, 0.54, 0.50, 0.07)
    return mi.glyph(mi.union(ring, dot, finger))


def icon_policy():
    # A shield.
    pts = [(0.5, 0.86), (0.80, 0.74), (0.78, 0.42)]
    for k in range(9):
        t = math.radians(-10 - 160 * k / 8)
        pts.append((0.5 + 0.28 * math.cos(t) * (1 - k / 16), 0.42 + 0.28 * math.sin(t)))
    pts += [(0.22, 0.42), (0.20, 0.74)]
    return mi.glyph(mi.polygon(pts))



ICONS = {
    "ui/page_lock.png": (128, icon_lock),
    "ui/page_sun.png": (96, icon_sun),
    "ui/page_moon.png": (96, icon_moon),
    "ui/page_sounds.png": (96, icon_sounds),
    "ui/page_music.png": (96, icon_music),
    "ui/page_detail.png": (96, icon_detail),
    "ui/page_language.png": (96, icon_language),
    "ui/page_tutorial.png": (96, icon_tutorial),
    "ui/page_policy.png": (96, icon_policy),
}


def write_gradient(path, width=8, height=64):
    rows = [[(0.0, 0.0, 0.0, (j + 0.5) / height) for _ in range(width)] for j in range(height)]
    mi.write_png(path, width, height, rows)


def main(argv):
    names = argv[1:] or sorted(ICONS) + ["ui/page_gradient.png"]
    for name in names:
        path = os.path.join(mi.OUT, name)
        if name == "ui/page_gradient.png":
            write_gradient(path)
        else:
            size, make = ICONS[name]
            mi.write_png(path, size, size, mi.render(size, make()))
        print("wrote", os.path.relpath(path, mi.ROOT))


if __name__ == "__main__":
    main(sys.argv)
