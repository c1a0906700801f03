#!/usr/bin/env python3
"""Draws the clothes page's cloth icons (content/data/icons/clothNN.png) from the clothes list of
make_character.py: the top over the legs of each outfit in its colour, with the cap or headband
above and the gloves and boots where they are worn, outlined dark like the other shop icons.

    python3 tools/make_cloth_icons.py

Standard library only.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_character as character  # noqa: E402
import make_icons as mi  # noqa: E402

SIZE = 96
CONTENT = os.path.join(mi.ROOT, "content")
SKIN = (0.93, 0.78, 0.65, 1.0)

# Heights in the icon's unit square (y up): the top's shoulders and hem, the legs' waist.
SHOULDER = 0.80
HEM = 0.47
WAIST = 0.50
FEET = 0.05


def colour(hex_colour):
    value = hex_colour.lstrip("#")
    return tuple(int(value[i:i + 2], 16) / 255.0 for i in (0, 2, 4)) + (1.0,)


def mirrored(shape):
    return mi.union(shape, mi.mirror_x(shape))


def top_shape(top):
    torso = mi.polygon([(0.33, HEM), (0.67, HEM), (0.66, SHOULDER), (0.34, SHOULDER)])
    if top == "tank":
        # Straps over the shoulders and a deep neck.
        straps = mirrored(mi.capsule(0.40, SHOULDER - 0.06, 0.41, SHOULDER + 0.02, 0.035))
        body = mi.polygon([(0.33, HEM), (0.67, HEM), (0.65, SHOULDER - 0.1), (0.35, SHOULDER - 0.1)])
        return mi.union(body, straps)
    if top == "tee":
        sleeves = mirrored(mi.capsule(0.33, SHOULDER - 0.05, 0.21, SHOULDER - 0.16, 0.06))
    else:
        sleeves = mirrored(mi.capsule(0.33, SHOULDER - 0.05, 0.20, HEM + 0.03, 0.055))
    shape = mi.union(torso, sleeves)
    if top == "hoodie":
        # The hood lies round the neck, open at the front in a V.
        hood = mi.circle(0.5, SHOULDER + 0.02, 0.1)
        opening = mi.union(mi.circle(0.5, SHOULDER + 0.015, 0.05),
                           mi.polygon([(0.455, SHOULDER), (0.545, SHOULDER), (0.5, SHOULDER - 0.11)]))
        return mi.subtract(mi.union(shape, hood), opening)
    return mi.subtract(shape, mi.circle(0.5, SHOULDER + 0.035, 0.06))


def legs_shape(legs):
    ends = {"shorts": WAIST - 0.2, "briefs": WAIST - 0.09, "capri": WAIST - 0.3}
    bottom = ends.get(legs, FEET + 0.06)
    outer = 0.30 if legs == "baggy" else 0.33
    leg = mi.polygon([(0.345, WAIST), (0.5, WAIST), (0.485, bottom), (outer, bottom)])
    waistband = mi.polygon([(0.345, WAIST - 0.04), (0.655, WAIST - 0.04), (0.655, WAIST + 0.02), (0.345, WAIST + 0.02)])
    if legs == "briefs":
        # A leotard: one piece from the waist to high on the thigh.
        leg = mi.polygon([(0.345, WAIST), (0.5, WAIST), (0.5, bottom), (0.43, bottom)])
    return mi.union(mirrored(leg), waistband)


def bare_legs(legs):
    """Skin below short legs, down to the feet."""
    top = {"shorts": WAIST - 0.2, "briefs": WAIST - 0.09, "capri": WAIST - 0.3}.get(legs)
    if top is None:
        return None
    return mirrored(mi.capsule(0.41, top, 0.415, FEET + 0.09, 0.045))


def extras_layers(extras, fill):
    layers = []
    if "cap" in extras:
        dome = mi.subtract(mi.circle(0.5, SHOULDER + 0.07, 0.11), mi.polygon([(0.3, 0), (0.7, 0), (0.7, SHOULDER + 0.07), (0.3, SHOULDER + 0.07)]))
        visor = mi.capsule(0.42, SHOULDER + 0.075, 0.70, SHOULDER + 0.075, 0.022)
        layers.append(mi.translate(mi.union(dome, visor), 0.0, 0.06))
    if "headband" in extras:
        layers.append(mi.capsule(0.40, SHOULDER + 0.12, 0.60, SHOULDER + 0.12, 0.03))
    if "gloves" in extras:
        layers.append(mirrored(mi.circle(0.20, HEM - 0.015, 0.05)))
    if "boots" in extras:
        layers.append(mirrored(mi.polygon([(0.37, FEET), (0.47, FEET), (0.47, FEET + 0.16), (0.37, FEET + 0.16)])))
    return [(shape, fill, mi.RIM, 0.024) for shape in layers]


def icon_layers(top, legs, extras, hex_colour):
    fill = colour(hex_colour)
    # The legs are a shade darker, so the two pieces read apart where they meet.
    legs_fill = tuple(c * 0.82 for c in fill[:3]) + (1.0,)
    layers = []
    skin = bare_legs(legs)
    if skin:
        layers.append((skin, SKIN, mi.RIM, 0.024))
    layers.append((legs_shape(legs), legs_fill, mi.RIM, 0.024))
    layers.append((top_shape(top), fill, mi.RIM, 0.024))
    layers += extras_layers(extras, fill)
    return layers


def main():
    for i, (top, legs, extras, hex_colour, _price) in enumerate(character.CLOTHES):
        path = os.path.join(CONTENT, character.cloth_files(i)["icon"])
        mi.write_png(path, SIZE, SIZE, mi.render(SIZE, icon_layers(top, legs, extras, hex_colour)))
        print("wrote", os.path.relpath(path, mi.ROOT))


if __name__ == "__main__":
    main()
