#!/usr/bin/env python3
"""Draws the menu's background and writes its prefab (content/prefabs/menu_background.json): a sky,
drifting clouds and two bands of hills that slide slowly to the right, the nearer faster, behind the
menu pages. Each band is a picture that tiles left to right, shown twice side by side; the pair
wraps from MAX back to MIN as one strip, so the seam never shows. Standard library only; the same
seed gives the same files.

    python3 tools/gen_menu_background.py [content_dir]
"""
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_location_art import clamp01, mix, smooth, write_png  # noqa: E402

CONTENT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")
OUT = "sprites/menu"
PREFAB = "prefabs/menu_background.json"

# Canvas units of the menu (reference 1920 x 1080). A band is wider than the widest screen the
# canvas spreads to (19.5:9 gives about 2340 units), so two copies always cover it.
BAND_WIDTH = 2560
# Pictures are drawn at half the size they are shown at: soft shapes lose nothing.
PIXELS_PER_UNIT = 0.5

# Bands from far to near: picture height in units, height of its top above the screen's bottom,
# colours (top of the ridge, foot), ridge shape, speed in units per second.
BANDS = [
    {"name": "Mountains", "height": 560, "colors": ((0.62, 0.72, 0.86), (0.74, 0.82, 0.92)), "base": 0.35,
     "rough": 0.55, "waves": [(2, 0.5), (5, 0.25), (11, 0.12)], "speed": 4.0, "seed": 3},
    {"name": "FarHills", "height": 380, "colors": ((0.42, 0.66, 0.42), (0.55, 0.76, 0.5)), "base": 0.45,
     "rough": 0.4, "waves": [(3, 0.5), (7, 0.3), (13, 0.1)], "speed": 9.0, "seed": 5},
    {"name": "NearHills", "height": 260, "colors": ((0.3, 0.56, 0.3), (0.38, 0.64, 0.34)), "base": 0.5,
     "rough": 0.45, "waves": [(2, 0.4), (4, 0.35), (9, 0.15)], "speed": 16.0, "seed": 8},
]

# Clouds: their own range, wide enough that one leaves the screen before it wraps.
CLOUD_COUNT = 5
CLOUD_MIN_X, CLOUD_MAX_X = -1500, 1500
CLOUD_SPEED_MIN, CLOUD_SPEED_MAX = 10.0, 22.0


def ridge_height(x, band, phases):
    """Height of the ridge, 0..1 of the picture, at x in 0..1; whole waves across, so it tiles."""
    h = band["base"]
    for (waves, amplitude), phase in zip(band["waves"], phases):
        h += band["rough"] * amplitude * math.sin(2 * math.pi * (waves * x + phase))
    return clamp01(h)


def band_picture(band):
    w = int(BAND_WIDTH * PIXELS_PER_UNIT)
    h = int(band["height"] * PIXELS_PER_UNIT)
    rnd = random.Random(band["seed"])
    phases = [rnd.random() for _ in band["waves"]]
    top, foot = band["colors"]
    px = []
    tops = [ridge_height(x / w, band, phases) for x in range(w)]
    for y in range(h):
        v = 1 - y / (h - 1)  # 1 at the top of the picture
        for x in range(w):
            ridge = tops[x]
            # One pixel of soft edge against the sky.
            a = clamp01((ridge - v) * h + 0.5)
            shade = smooth(clamp01((ridge - v) / max(ridge, 1e-3)))
            r, g, b = mix(top, foot, shade)
            px.append((r, g, b, a))
    return w, h, px


def sky_picture(w=8, h=256):
    top, horizon = (0.36, 0.6, 0.92), (0.86, 0.93, 0.98)
    px = []
    for y in range(h):
        r, g, b = mix(top, horizon, smooth(y / (h - 1)))
        px += [(r, g, b, 1.0)] * w
    return w, h, px


def rect(anchor_min, anchor_max, pivot, pos, size):
    return {"type": "RectTransform", "anchorMin": anchor_min, "anchorMax": anchor_max, "pivot": pivot,
            "anchoredPosition": pos, "sizeDelta": size}


def image(sprite, color=(1, 1, 1, 1)):
    # Background only: touches go through to the pages.
    return {"type": "Image", "sprite": sprite, "color": list(color), "raycastTarget": False}


def slider(name, children, speed_min, speed_max, min_x, max_x):
    return {"name": name, "components": [
        rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
        {"type": "MenuBackgroundAnimationSystem", "_translatePositionSpeedMin": speed_min,
         "_translatePositionSpeedMax": speed_max, "_minAnchorPositionX": min_x, "_maxAnchorPositionX": max_x,
         "_animationImagesRectT": [{"ref": f"{name}/{c['name']}"} for c in children]},
    ], "children": children}


def main():
    sw, sh, spx = sky_picture()
    write_png(os.path.join(CONTENT, OUT, "sky.png"), sw, sh, spx)
    layers = [{"name": "Sky", "components": [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
                                             image(f"{OUT}/sky.png")]}]

    rnd = random.Random(11)
    clouds = []
    for k in range(CLOUD_COUNT):
        w = rnd.uniform(380, 620)
        x = CLOUD_MIN_X + (k + rnd.uniform(0.2, 0.8)) * (CLOUD_MAX_X - CLOUD_MIN_X) / CLOUD_COUNT
        clouds.append({"name": f"Cloud{k + 1}", "components": [
            rect([0.5, 1], [0.5, 1], [0.5, 0.5], [round(x), -round(rnd.uniform(110, 420))], [round(w), round(w / 2)]),
            image(f"sprites/location/cloud_0{k % 3 + 1}.png", (1, 1, 1, 0.95))]})
    layers.append(slider("Clouds", clouds, CLOUD_SPEED_MIN, CLOUD_SPEED_MAX, CLOUD_MIN_X, CLOUD_MAX_X))

    for band in BANDS:
        w, h, px = band_picture(band)
        sprite = f"{OUT}/{band['name'].lower()}.png"
        write_png(os.path.join(CONTENT, sprite), w, h, px)
        # Two copies, one band apart; both wrap over twice the band's width.
        copies = [{"name": f"{band['name']}{i + 1}", "components": [
            rect([0.5, 0], [0.5, 0], [0.5, 0], [-i * BAND_WIDTH, 0], [BAND_WIDTH, band["height"]]),
            image(sprite)]} for i in range(2)]
        layers.append(slider(band["name"], copies, band["speed"], band["speed"], -BAND_WIDTH, BAND_WIDTH))

    prefab = {"root": {"name": "Background", "components": [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])],
                       "children": layers}}
    path = os.path.join(CONTENT, PREFAB)
    with open(path, "w") as f:
        json.dump(prefab, f, indent=1)
        f.write("\n")
    print(f"{PREFAB}: {len(layers)} layers")


if __name__ == "__main__":
    main()
