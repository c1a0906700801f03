#!/usr/bin/env python3
"""Draws the icons of the skills, tricks and clothes pages into content/sprites/ui/ in the look of
the gameplay page's icons (white shapes with a dark rim, tinted by the image colour), with the shape
helpers of make_icons.py:

    python3 tools/make_shop_icons.py       # writes content/sprites/ui/shop_*.png

Standard library only.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_icons as mi  # noqa: E402


def icon_plus():
    return mi.glyph(mi.union(mi.capsule(0.26, 0.5, 0.74, 0.5, 0.07), mi.capsule(0.5, 0.26, 0.5, 0.74, 0.07)))


def icon_minus():
    return mi.glyph(mi.capsule(0.26, 0.5, 0.74, 0.5, 0.07))


def icon_spin():
    return mi.glyph(mi.spin_arrow(0.5, 0.5, 0.30, 60, 380, ccw=True))


def icon_power():
    # An arrow up off a bar: the take-off's push.
    shaft = mi.capsule(0.5, 0.26, 0.5, 0.66, 0.07)
    head = mi.polygon([(0.28, 0.58), (0.72, 0.58), (0.5, 0.86)])
    ground = mi.capsule(0.22, 0.14, 0.78, 0.14, 0.05)
    return mi.glyph(mi.union(shaft, head, ground))


def cell_filled():
    return [(mi.rounded_box(0.16), mi.WHITE, None, 0)]


def cell_empty():
    # The same box as a ring, so a level not chosen reads as a slot to fill.
    return [(mi.subtract(mi.rounded_box(0.16), mi.scale(mi.rounded_box(0.16), 0.5, 0.5, 0.72)), mi.WHITE, None, 0)]


def frame():
    return [(mi.subtract(mi.rounded_box(0.14), mi.scale(mi.rounded_box(0.14), 0.5, 0.5, 0.86)), mi.WHITE, None, 0)]


ICONS = {
    "ui/shop_plus.png": (96, icon_plus),
    "ui/shop_minus.png": (96, icon_minus),
    "ui/shop_spin.png": (96, icon_spin),
    "ui/shop_power.png": (96, icon_power),
    "ui/shop_cell_filled.png": (64, cell_filled),
    "ui/shop_cell_empty.png": (64, cell_empty),
    "ui/shop_frame.png": (128, frame),
}


def main():
    for name, (size, make) in sorted(ICONS.items()):
        path = os.path.join(mi.OUT, name)
        mi.write_png(path, size, size, mi.render(size, make()))
        print("wrote", os.path.relpath(path, mi.ROOT))


if __name__ == "__main__":
    main()
