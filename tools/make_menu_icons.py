#!/usr/bin/env python3
"""Draws the menu's icons into content/sprites/ui/ in the look of the gameplay page's icons (white
shapes with a dark rim, tinted by the image colour), with the shape helpers of make_icons.py:

    python3 tools/make_menu_icons.py       # writes content/sprites/ui/menu_*.png

Standard library only.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_icons as mi  # noqa: E402


def icon_levels():
    # A flag on a hill: where a level's jumps lead.
    ground = mi.polygon([(-1.0, -1.0), (2.0, -1.0), (2.0, 0.14), (-1.0, 0.14)])
    hill = mi.subtract(mi.circle(0.5, -0.22, 0.58), ground)
    pole = mi.capsule(0.50, 0.30, 0.50, 0.86, 0.035)
    cloth = mi.polygon([(0.52, 0.86), (0.80, 0.76), (0.52, 0.64)])
    return mi.glyph(mi.union(hill, pole, cloth))


def icon_skills():
    # Three rising bars under an up arrow: jump power and flip speed bought level by level.
    bars = mi.union(*[mi.capsule(x, 0.16, x, top, 0.06) for x, top in ((0.26, 0.30), (0.50, 0.44), (0.74, 0.58))])
    arrow = mi.union(mi.capsule(0.28, 0.58, 0.62, 0.80, 0.035),
                     mi.polygon([(0.56, 0.90), (0.74, 0.86), (0.64, 0.70)]))
    return mi.glyph(mi.union(bars, arrow))


def icon_tricks():
    # A tucked figure inside its turn, as on the trick buttons.
    return mi.trick_icon(1)


def icon_clothes():
    # A T-shirt.
    shirt = mi.polygon([(0.36, 0.84), (0.14, 0.70), (0.22, 0.52), (0.32, 0.58), (0.32, 0.14), (0.68, 0.14),
                        (0.68, 0.58), (0.78, 0.52), (0.86, 0.70), (0.64, 0.84), (0.58, 0.78), (0.42, 0.78)])
    return mi.glyph(shirt)


def icon_settings():
    # A gear with eight teeth and a hole.
    teeth = []
    for k in range(8):
        t = 360.0 * k / 8
        teeth.append(mi.rotate(mi.polygon([(0.44, 0.62), (0.56, 0.62), (0.545, 0.86), (0.455, 0.86)]), 0.5, 0.5, t))
    gear = mi.subtract(mi.union(mi.circle(0.5, 0.5, 0.27), *teeth), mi.circle(0.5, 0.5, 0.11))
    return mi.glyph(gear)


def icon_leaderboard():
    # A podium of three steps, the winner's in the middle with a star above it.
    steps = mi.union(mi.polygon([(0.12, 0.14), (0.36, 0.14), (0.36, 0.42), (0.12, 0.42)]),
                     mi.polygon([(0.38, 0.14), (0.62, 0.14), (0.62, 0.56), (0.38, 0.56)]),
                     mi.polygon([(0.64, 0.14), (0.88, 0.14), (0.88, 0.34), (0.64, 0.34)]))
    star = []
    for k in range(10):
        t = math.radians(90 + k * 36)
        r = 0.15 if k % 2 == 0 else 0.065
        star.append((0.5 + r * math.cos(t), 0.74 + r * math.sin(t)))
    return mi.glyph(mi.union(steps, mi.polygon(star)))


def icon_back():
    # An arrow turning back to the left: return to the paused level.
    path = mi.arc(0.5, 0.44, 0.26, -90, 90, 0.05)
    tail = mi.capsule(0.5, 0.18, 0.30, 0.18, 0.05)
    top = mi.capsule(0.5, 0.70, 0.34, 0.70, 0.05)
    head = mi.polygon([(0.16, 0.70), (0.36, 0.86), (0.36, 0.54)])
    return mi.glyph(mi.union(path, tail, top, head))


def icon_close():
    return mi.glyph(mi.union(mi.capsule(0.28, 0.28, 0.72, 0.72, 0.06), mi.capsule(0.28, 0.72, 0.72, 0.28, 0.06)))


def notification_circle():
    # A red dot with a white rim: something is waiting on that page.
    return [(mi.circle(0.5, 0.5, 0.44), (0.92, 0.18, 0.22, 1.0), (1.0, 1.0, 1.0, 1.0), 0.05)]


ICONS = {
    "ui/menu_levels.png": (128, icon_levels),
    "ui/menu_skills.png": (128, icon_skills),
    "ui/menu_tricks.png": (128, icon_tricks),
    "ui/menu_clothes.png": (128, icon_clothes),
    "ui/menu_settings.png": (128, icon_settings),
    "ui/menu_leaderboard.png": (128, icon_leaderboard),
    "ui/menu_back.png": (96, icon_back),
    "ui/menu_close.png": (96, icon_close),
    "ui/menu_notification.png": (64, notification_circle),
}


def main(argv):
    names = argv[1:] or sorted(ICONS)
    for name in names:
        size, make = ICONS[name]
        mi.write_png(os.path.join(mi.OUT, name), size, size, mi.render(size, make()))
        print("wrote", os.path.relpath(os.path.join(mi.OUT, name), mi.ROOT))


if __name__ == "__main__":
    main(sys.argv)
