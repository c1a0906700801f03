#!/usr/bin/env python3
"""Builds the Mountains location scene (content/scenes/location_mountains.json) with its meshes
(content/meshes/location_mountains/) and materials (content/materials/location_mountains/), and the
levels set in it (content/data/levels/Classic11..15.json, Freedom07..09.json): snow-capped granite
crags, timber towers, a mountain hut with a flat sun terrace and a lift station along a snow field,
a village of chalets behind it, and rocky peaks rising behind under a far alpine range, with a
chairlift climbing into them.

    python3 tools/gen_location_mountains.py [content_dir]

The box, window, lamp, cloud, pine and bar helpers are the Hills generator's (tools/gen_location_hills.py),
pointed at this location's folders. The jumps of the levels are listed once, in LEVELS below; the
course is built under them and the level files are written from them, so the two cannot drift apart
(LocationSceneTest checks the written scene against the level data all the same). The pictures come
from tools/gen_location_mountains_art.py; the sky, clouds, moon, wood and stone are the Hills'.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_location_art as art  # noqa: E402
import gen_location_hills as h  # noqa: E402

R = h.use_location("mountains", 20241224)
SCENE = "scenes/location_mountains.json"
OWN_SPRITES = "sprites/location_mountains"

# The location's number in the game database's list of locations (the levels' `_locationNumber`).
LOCATION_NUMBER = 3

node, tbox, stbox, cbox, scbox, solid, ref, vec = h.node, h.tbox, h.stbox, h.cbox, h.scbox, h.solid, h.ref, h.vec
M = h.M

# Day look of the location data, so the scene shows right before the location styles it.
DAY = {
    "fog": [0.78, 0.85, 0.93, 1],
    "light": [1, 0.97, 0.92, 1],
    "light_intensity": 1.05,
    "range": [0.74, 0.8, 0.9, 1],
}

X_MIN, X_MAX = -40.0, 460.0  # the course and a margin on both sides
EDGE, DEPTH = h.EDGE, h.DEPTH
BACK = 3.6  # course structures reach from z = -DEPTH to here
ZONE_HALF = 1.0  # half the width of a landing zone
# How far a landing top reaches past the ends of its zone (the scene test asks for 0.5 at least).
LANDING_REACH = 1.4


# ----------------------------------------------------------------------------------------- levels
#
# A jump: (start x, start height, direction, kind, landing zone centre x, zone height, start structure,
# landing structure). Right jumps take off over the +x edge of their start, left ones over the -x edge;
# a straight jump comes down on its own start, in the zone just behind the start point.

RIGHT, LEFT = 1, 0
STANDARD, BAR, STRAIGHT = 0, 1, 2


def jump(x, y, direction, kind, zone_x, zone_y, start, landing):
    assert landing != "field" or zone_y == 0, "a landing on the snow field is at the ground's height"
    return {"x": x, "y": y, "dir": direction, "kind": kind, "zone_x": zone_x, "zone_y": zone_y,
            "start": start, "landing": landing}


def straight(x, y, start):
    # The zone is where the City's and the Hills' straight jumps put it: 0.1 to 2.1 behind the start.
    return jump(x, y, RIGHT, STRAIGHT, x - 1.1, y, start, None)


# Harder than the City's: higher starts, longer flights, bar and straight jumps higher up, more jumps
# per level further down the list.
LEVELS = {
    "Classic11": [
        jump(0, 8, RIGHT, STANDARD, 7.5, 2.5, "crag", "ledge"),
        jump(20, 9, RIGHT, STANDARD, 28, 3, "tower", "deck"),
        jump(44, 8, LEFT, STANDARD, 37.5, 2.5, "hut", "ledge"),
        jump(58, 9, RIGHT, BAR, 63.5, 4.5, "bar", "ledge"),
    ],
    "Classic12": [
        jump(82, 9, RIGHT, STANDARD, 90, 0, "station", "field"),
        straight(102, 6, "crag"),
        jump(126, 12, LEFT, STANDARD, 117, 3, "tower", "deck"),
        jump(136, 11, RIGHT, STANDARD, 143.5, 3.5, "crag", "ledge"),
    ],
    "Classic13": [
        jump(162, 12, RIGHT, STANDARD, 171, 3, "hut", "ledge"),
        jump(182, 9, RIGHT, BAR, 187.5, 4.5, "bar", "deck"),
        jump(208, 13, LEFT, STANDARD, 199, 4, "tower", "ledge"),
        straight(222, 8, "crag"),
        jump(232, 13, RIGHT, STANDARD, 241, 4, "crag", "ledge"),
    ],
    "Classic14": [
        jump(262, 13, RIGHT, STANDARD, 271, 4, "station", "ledge"),
        jump(282, 9, RIGHT, BAR, 287.5, 4.5, "bar", "ledge"),
        straight(300, 10, "tower"),
        jump(324, 13, LEFT, STANDARD, 315, 4, "crag", "deck"),
        jump(334, 14, RIGHT, STANDARD, 343, 5, "tower", "ledge"),
    ],
    "Classic15": [
        jump(356, 14, RIGHT, STANDARD, 365, 5, "crag", "ledge"),
        jump(376, 11, RIGHT, BAR, 381.5, 5.5, "bar", "deck"),
        straight(394, 12, "crag"),
        jump(420, 14, LEFT, STANDARD, 411, 5, "tower", "ledge"),
        jump(430, 13, RIGHT, STANDARD, 439, 4, "crag", "ledge"),
    ],
}
# Freedom levels take jumps of the classic ones, with the number of completed classic levels that
# opens them; they sit among the other locations' freedom levels in price.
FREEDOM = {
    "Freedom07": (9, [("Classic11", 1), ("Classic12", 1), ("Classic13", 2), ("Classic12", 3)]),
    "Freedom08": (10, [("Classic13", 1), ("Classic14", 2), ("Classic13", 4), ("Classic14", 3)]),
    "Freedom09": (11, [("Classic14", 1), ("Classic15", 1), ("Classic15", 2), ("Classic15", 4)]),
}


def coins(j):
    """Two coins along the line of the jump, where a flight through the middle of the zone passes."""
    x, y = j["x"], j["y"]
    if j["kind"] == STRAIGHT:
        return [[x, y + 3.5, 0], [x - 0.4, y + 4.1, 0]]
    if j["kind"] == BAR:
        return [[x + 2, y + 2.2, 0], [x + 2.8, y + 1.6, 0]]
    dx = j["zone_x"] - x
    return [[round(x + dx * 0.37, 2), y + 2.2, 0], [round(x + dx * 0.52, 2), y + 1.6, 0]]


def level_json(jumps, price):
    out = []
    for j in jumps:
        out.append({
            "_jumpDirection": j["dir"],
            "_jumpType": j["kind"],
            "_characterStartPosition": [j["x"], j["y"], 0],
            "_leftLandingPoint": [j["zone_x"] - ZONE_HALF, j["zone_y"], 0],
            "_rightLandingPoint": [j["zone_x"] + ZONE_HALF, j["zone_y"], 0],
            "_cameraMinY": 1.5,
            "_coinPositions": coins(j),
        })
    return {"_locationNumber": LOCATION_NUMBER, "_levelCompletedCountPrice": price, "jumps": out}


def write_levels():
    for name, jumps in LEVELS.items():
        h.write_json(f"data/levels/{name}.json", level_json(jumps, 0))
    for name, (price, picks) in FREEDOM.items():
        h.write_json(f"data/levels/{name}.json", level_json([LEVELS[l][k - 1] for l, k in picks], price))


# -------------------------------------------------------------------------------------- materials


def own_material(name, color=(1, 1, 1, 1), texture=None, repeat=None, unlit=False, sway=0):
    """A material with a texture of this location's own."""
    path = h.material(name, color, None, repeat, unlit, sway)
    if texture:
        h.materials[name]["texture"] = f"{OWN_SPRITES}/{texture}"
    return path


def define_materials():
    h.define_materials()
    M["snow"] = own_material("snow", texture="tex_snow.png", repeat=5)
    M["snow_field"] = own_material("snow_field", texture="tex_snow.png", repeat=12)
    M["slope_snow"] = own_material("slope_snow", (0.97, 0.98, 1.0, 1), "tex_snow.png", repeat=30)
    M["granite"] = own_material("granite", texture="tex_granite.png", repeat=3)
    M["slope_rock"] = own_material("slope_rock", (0.8, 0.8, 0.84, 1), "tex_granite.png", repeat=24)
    M["logs"] = own_material("logs", texture="tex_logs.png", repeat=1.8)
    M["logs_dark"] = own_material("logs_dark", (0.72, 0.66, 0.62, 1), "tex_logs.png", repeat=1.8)
    M["roof_snow"] = own_material("roof_snow", (0.96, 0.97, 1.0, 1), "tex_snow.png", repeat=3)
    M["pine_dark"] = h.material("pine_dark", (0.32, 0.52, 0.4, 1), "tex_leaves.png", sway=h.LEAF_SWAY)
    M["pine_snow"] = own_material("pine_snow", (0.95, 0.97, 1.0, 1), "tex_snow.png", sway=h.LEAF_SWAY)
    M["steel"] = h.material("steel", (0.6, 0.62, 0.66, 1))
    M["lift_red"] = h.material("lift_red", (0.78, 0.16, 0.14, 1))


# ---------------------------------------------------------------------------------- rocky meshes


def ring(w, d, inset_side, inset_corner, per_side, rnd):
    """Points around a w x d rectangle (centred), pushed inwards: a little along the sides, more at
    the corners, so the outline is a rounded, broken one and never leaves the rectangle."""
    pts = []
    hx, hz = w / 2, d / 2
    corners = [(-hx, -hz), (hx, -hz), (hx, hz), (-hx, hz)]
    for c in range(4):
        (x0, z0), (x1, z1) = corners[c], corners[(c + 1) % 4]
        for k in range(per_side):
            t = k / per_side
            x, z = x0 + (x1 - x0) * t, z0 + (z1 - z0) * t
            inset = inset_corner * rnd.uniform(0.7, 1.0) if k == 0 else inset_side * rnd.uniform(0.2, 1.0)
            # Towards the centre, but never past it on a narrow side.
            x -= math.copysign(min(inset, hx * 0.4), x) if abs(x) > 1e-6 else 0
            z -= math.copysign(min(inset, hz * 0.4), z) if abs(z) > 1e-6 else 0
            pts.append((x, z))
    return pts


def faceted(name, rings, top_cap=True):
    """A faceted solid from rings of (y, points) bottom to top, all rings with the same count; flat
    normals, texture coordinates in metres (u around, v up)."""
    vs, ns, us, ts = [], [], [], []
    n = len(rings[0][1])
    for (y0, r0), (y1, r1) in zip(rings, rings[1:]):
        u = 0.0
        for i in range(n):
            a0, b0 = r0[i], r0[(i + 1) % n]
            a1, b1 = r1[i], r1[(i + 1) % n]
            p0, p1, p2, p3 = [a0[0], y0, a0[1]], [b0[0], y0, b0[1]], [b1[0], y1, b1[1]], [a1[0], y1, a1[1]]
            normal = h.norm(h.cross(h.sub(p1, p0), h.sub(p3, p0)))
            # Outwards: away from the axis.
            mid = [(p0[0] + p1[0]) / 2, 0, (p0[2] + p1[2]) / 2]
            if h.dot(normal, mid) < 0:
                normal = [-normal[0], -normal[1], -normal[2]]
            seg = math.hypot(b0[0] - a0[0], b0[1] - a0[1])
            h.add_quad(vs, ns, us, ts, p0, p1, p2, p3, normal, [[u, y0], [u + seg, y0], [u + seg, y1], [u, y1]])
            u += seg
    if top_cap:
        y, r = rings[-1]
        centre = [sum(p[0] for p in r) / n, y, sum(p[1] for p in r) / n]
        for i in range(n):
            a, b = r[i], r[(i + 1) % n]
            h.add_tri(vs, ns, us, ts, centre, [a[0], y, a[1]], [b[0], y, b[1]], [0, 1, 0],
                      [[centre[0], centre[2]], [a[0], a[1]], [b[0], b[1]]])
    return h.mesh_file(name, vs, ns, us, ts)


def crag_mesh(name, w, height, d, rnd):
    """A granite block w x d x height, broken and leaning inwards as it rises."""
    levels = max(2, int(height / 1.6) + 1)
    rings = []
    for k in range(levels + 1):
        y = height * k / levels
        grow = 1 - k / levels
        rings.append((y, ring(w, d, 0.1 + 0.3 * rnd.random() + 0.2 * (1 - grow), 0.5 + 0.4 * rnd.random(), 3, rnd)))
    return faceted(name, rings)


def drift_mesh(name, w, d, thick, rnd):
    """The snow on a top: level at y = 0 with rounded corners, bulging down over the edges."""
    top = ring(w, d, 0.02, 0.3, 3, rnd)
    under = [(x * rnd.uniform(0.93, 0.98), z * rnd.uniform(0.9, 0.97)) for x, z in top]
    return faceted(name, [(-thick, under), (0.0, top)])


def boulder_mesh(name, rnd, size=1.0):
    """A lumpy rock about `size` across: a squashed, jittered octagonal prism with a pointed top."""
    base = [(math.cos(a) * size / 2 * rnd.uniform(0.75, 1.0), math.sin(a) * size / 2 * rnd.uniform(0.75, 1.0))
            for a in [i * math.pi / 4 for i in range(8)]]
    mid = [(x * 0.85, z * 0.85) for x, z in base]
    top = [(x * 0.35, z * 0.35) for x, z in base]
    return faceted(name, [(0, base), (size * 0.35, mid), (size * 0.6, top)])


# ------------------------------------------------------------------------------ course structures


def reach(j, start_side=True):
    """The x span a structure covers for the start (or the landing) of jump j."""
    if start_side:
        if j["kind"] == STRAIGHT:
            return j["x"] - 3.4, j["x"] + EDGE
        w = 4.4
        return h.span(j["x"], w, 1 if j["dir"] == RIGHT else -1)
    zx = j["zone_x"]
    return zx - ZONE_HALF - LANDING_REACH, zx + ZONE_HALF + LANDING_REACH


def crag(name, x0, x1, top, tag=h.LANDABLE):
    """A snow-capped granite outcrop: the top is level snow, the sides broken rock, boulders at the
    foot in front and behind."""
    w, d = x1 - x0, BACK + DEPTH
    cz = (BACK - DEPTH) / 2
    rnd = random.Random(name)
    cap = 0.35
    kids = [
        node("Rock", (0, 0, 0), comps=[h.renderer(M["granite"], crag_mesh("crag_" + name.lower(), w, top - cap, d, rnd))]),
        node("Snow", (0, top, 0), comps=[h.renderer(M["snow"], drift_mesh("drift_" + name.lower(), w, d, cap + 0.15, rnd))]),
    ]
    # Boulders half sunk in the snow beside the foot, away from the jumps' sides.
    for i, (bx, bz, s) in enumerate([(-0.3, -d / 2 - 0.5, 0.9), (0.25, -d / 2 - 0.35, 0.6), (0.0, d / 2 + 0.8, 1.4)]):
        size = s * rnd.uniform(0.8, 1.2)
        kids.append(node(f"Boulder{i + 1}", (bx * w, -0.1, bz), (0, rnd.uniform(0, 90), 0), tag="Untagged",
                         layer=h.LEVEL_LAYER,
                         comps=[h.renderer(M["granite"], boulder_mesh(f"boulder_{name.lower()}_{i}", rnd, size)),
                                h.collider((size * 0.8, size * 0.6, size * 0.8), (0, size * 0.3, 0))]))
    return solid(name, x0, x1, top, -DEPTH, BACK, kids)


def ledge(name, x0, x1, top):
    """A landing: a lower crag, or for a low zone a bank of packed snow on a rocky base."""
    return crag(name, x0, x1, top)


def timber_deck(name, x0, x1, top):
    """A landing deck of boards on log posts, snow on its back edge."""
    w, d = x1 - x0, BACK + DEPTH
    kids = [
        tbox("Boards", (0, top - 0.1, 0), (w, 0.2, d), M["wood"]),
        tbox("Beam", (0, top - 0.35, -d / 2 + 0.15), (w, 0.3, 0.3), M["logs_dark"]),
        tbox("BeamBack", (0, top - 0.35, d / 2 - 0.15), (w, 0.3, 0.3), M["logs_dark"]),
    ]
    post_h = top - 0.5
    for i, px in enumerate((-w / 2 + 0.25, 0, w / 2 - 0.25)):
        for pz, side in ((-d / 2 + 0.25, "Front"), (d / 2 - 0.25, "Back")):
            kids.append(tbox(f"Post{side}{i + 1}", (px, post_h / 2, pz), (0.3, post_h, 0.3), M["logs_dark"]))
    # Behind the landing room: a body falling on it lies on the drift, not in it.
    kids.append(stbox("Drift", (0, top + 0.06, d / 2 - 0.35), (w - 0.2, 0.12, 0.7), M["snow"]))
    return solid(name, x0, x1, top, -DEPTH, BACK, kids)


def field(name, x0, x1, top):
    """A landing on the snow field itself: a groomed patch with marker poles behind it."""
    w = x1 - x0
    kids = [tbox("Groomed", (0, 0.012, 0), (w, 0.02, BACK + DEPTH), M["snow_field"], shadows=False)]
    for i, px in enumerate((-w / 2, w / 2)):
        kids.append(cbox(f"Pole{i + 1}", (px, 0.75, BACK + 0.4), (0.06, 1.5, 0.06), (0.9, 0.45, 0.1, 1)))
    return node(name, ((x0 + x1) / 2, 0, (BACK - DEPTH) / 2), children=kids)


def tower(name, x0, x1, top, direction):
    """A timber judges' tower: the Hills' tower, wider, with snow on its rail."""
    x = x1 - EDGE if direction > 0 else x0 + EDGE
    t = h.wood_tower(name, x, top, direction, width=x1 - x0)
    return t


def hut(name, x0, x1, top):
    """A mountain hut of logs with a flat sun terrace on its roof; its windows are lit by night."""
    w, d = x1 - x0, BACK + DEPTH
    cz = (BACK - DEPTH) / 2
    slab = 0.35
    kids = [
        tbox("Walls", (0, (top - slab) / 2, 0), (w - 0.3, top - slab, d - 0.3), M["logs"]),
        tbox("Plinth", (0, 0.4, 0), (w - 0.2, 0.8, d - 0.2), M["granite"]),
        tbox("Terrace", (0, top - slab / 2, 0), (w, slab, d), M["wood"]),
        tbox("TerraceSnow", (0, top + 0.04, d / 2 - 0.5), (w - 0.3, 0.08, 1.0), M["snow"]),
        stbox("RailBack", (0, top + 0.9, d / 2 - 0.08), (w, 0.12, 0.12), M["wood_dark"]),
        stbox("Chimney", (w / 2 - 1.0, top + 0.8, d / 2 - 0.6), (0.6, 1.6, 0.6), M["granite"]),
    ]
    for i, px in enumerate((-w / 2 + 0.1, w / 2 - 0.1)):
        kids.append(stbox(f"RailPost{i + 1}", (px, top + 0.45, d / 2 - 0.08), (0.12, 0.9, 0.12), M["wood_dark"]))
    front = -d / 2 + 0.15
    n_before = len(h.night_lights)
    parts = h.door(name + "Door", -w / 2 + 1.1, front, M["wood_dark"], h=min(2.3, top - 1.0))
    storeys = [1.7 + 2.9 * k for k in range(int((top - 2.6) / 2.9) + 1)]
    for s, wy in enumerate(storeys):
        for c, wx in enumerate((0.4, w / 2 - 0.9)):
            parts += h.window(f"{name}Window{s + 1}{c + 1}", wx, wy, front, h.SHUTTERS[2], w=0.7, h=0.9)
    for lamp in h.night_lights[n_before:]:
        p = lamp["position"]
        lamp["position"] = vec(p[0] + (x0 + x1) / 2, p[1], p[2] + cz)
    kids += parts
    return solid(name, x0, x1, top, -DEPTH, BACK, kids)


def station(name, x0, x1, top):
    """The lower station of the chairlift: a granite base with the boarding deck on top, the wheel
    house behind it."""
    w, d = x1 - x0, BACK + DEPTH
    kids = [
        tbox("Base", (0, (top - 0.3) / 2, 0), (w - 0.2, top - 0.3, d - 0.2), M["granite"]),
        tbox("Deck", (0, top - 0.15, 0), (w, 0.3, d), M["stone"]),
        cbox("Stripe", (0, top - 0.15, -d / 2 - 0.01), (w, 0.1, 0.02), (0.85, 0.7, 0.1, 1), shadows=False),
    ]
    return solid(name, x0, x1, top, -DEPTH, BACK, kids)


def wheel_house(name, x, top):
    """Behind a station: the lift's housing with its bull wheel, red roof and a lamp by night."""
    z = BACK + 3.0
    kids = [
        stbox("Housing", (0, top + 1.2, 0), (3.2, 2.4, 3.0), M["logs"]),
        stbox("Roof", (0, top + 2.55, 0), (3.8, 0.3, 3.6), M["lift_red"]),
        node("Wheel", (0, top + 3.2, 0), comps=[h.renderer(M["steel"], shape="cylinder", radius=1.4, height=0.2)]),
        stbox("Pillar", (0, top / 2, 0), (2.0, top, 2.0), M["granite"]),
    ]
    h.night_lights.append(node(name + "Light", (x, top + 1.4, z - 1.52),
                               comps=[h.renderer(M["window_light"], shape="quad", size=[1.2, 0.8, 0], shadows=False)]))
    kids.append(cbox("Window", (0, top + 1.4, -1.51), (1.3, 0.9, 0.02), h.GLASS, shadows=False))
    return node(name, (x, 0, z), children=kids)


def build_course():
    parts, extras = [], []
    for level, jumps in LEVELS.items():
        for k, j in enumerate(jumps, 1):
            tag = f"{level[-2:]}{k}"
            x0, x1 = reach(j)
            direction = 1 if j["dir"] == RIGHT else -1
            kind = j["start"]
            if kind == "bar":
                base = min(j["zone_y"] - 1.0, j["y"] - 3.0)
                parts.append(h.bar_frame(f"Bar{tag}", j["x"], j["y"], base_top=base, base_mat=M["granite"]))
            elif kind == "tower":
                parts.append(tower(f"StartTower{tag}", x0, x1, j["y"], direction))
            elif kind == "hut":
                parts.append(hut(f"StartHut{tag}", x0 - 0.8 if direction > 0 else x0, x1 + (0.8 if direction < 0 else 0),
                                 j["y"]))
            elif kind == "station":
                parts.append(station(f"StartStation{tag}", x0, x1, j["y"]))
                extras.append(wheel_house(f"WheelHouse{tag}", (x0 + x1) / 2, j["y"]))
            else:
                parts.append(crag(f"StartCrag{tag}", x0, x1, j["y"]))
            if j["landing"] is None:
                continue
            l0, l1 = reach(j, start_side=False)
            make = {"ledge": ledge, "deck": timber_deck, "field": field}[j["landing"]]
            parts.append(make(f"Landing{tag}", l0, l1, j["zone_y"]))
    return node("Course", children=parts), extras


def course_blocks(course):
    blocks = []
    for o in course["children"]:
        xs = []
        h.collect_x(o, 0, xs)
        if xs:
            blocks.append((min(xs), max(xs)))
        elif "position" in o:  # the snow-field landings have no collider of their own
            blocks.append((o["position"][0] - 3, o["position"][0] + 3))
    return sorted(blocks)


# ------------------------------------------------------------------------------------- landscape


PEAKS = art.Noise(71, 64)
FIELD_Z = 34  # the snow field is flat up to here; the slopes rise behind it


def mountain_height(x, z):
    """The slopes behind the village: drifts and low hummocks, then ridged peaks rising far back to
    80-190 m."""
    if z < FIELD_Z:
        return -0.3
    near = min(1.0, (z - FIELD_Z) / 30)
    t = min(1.0, max(0.0, (z - 110) / 260))
    t = t * t * (3 - 2 * t)
    ridged = 1 - abs(PEAKS.fbm(x / 140 + 3.1, z / 110, 4) * 2 - 1)
    ridged = ridged ** 2
    base = PEAKS.fbm(x / 300 + 7, z / 260 + 2, 3)
    drifts = (math.sin(x / 21) * 0.5 + 0.5) * 1.2 + (math.sin(x / 9 + z / 7) * 0.5 + 0.5) * 0.5
    hummocks = (math.sin(x / 53 + z / 41) * 0.5 + 0.5) * 9 * min(1.0, (z - FIELD_Z) / 60)
    return -0.3 + near * (drifts + 2) + hummocks + t * (40 + base * 60 + ridged * 100)


def terrain():
    """The slopes as two meshes from one height field: rock where it is too steep to hold snow,
    snow elsewhere."""
    step = 10
    xs = [X_MIN - 420 + i * step for i in range(int((X_MAX - X_MIN + 840) / step) + 1)]
    zs = [FIELD_Z - 2 + i * 8 for i in range(46)]
    pos, nrm = [], []
    for z in zs:
        for x in xs:
            y = mountain_height(x, z)
            pos.append([x, y, z])
            e = 1.0
            dx = mountain_height(x + e, z) - mountain_height(x - e, z)
            dz = mountain_height(x, z + e) - mountain_height(x, z - e)
            nrm.append(h.norm([-dx, 2 * e, -dz]))
    cols = len(xs)
    meshes = {"rock": ([], [], [], []), "snow": ([], [], [], [])}
    remap = {"rock": {}, "snow": {}}
    cover = art.Noise(72, 64)

    def vertex(kind, i):
        vs, ns, us, _ = meshes[kind]
        if i not in remap[kind]:
            remap[kind][i] = len(vs)
            vs.append(pos[i])
            ns.append(nrm[i])
            us.append([pos[i][0], pos[i][2]])
        return remap[kind][i]

    for j in range(len(zs) - 1):
        for i in range(cols - 1):
            a = j * cols + i
            quad = (a, a + cols, a + cols + 1, a + 1)  # counter-clockwise seen from above
            for tri in ((quad[0], quad[1], quad[2]), (quad[0], quad[2], quad[3])):
                p = [pos[v] for v in tri]
                n = h.norm(h.cross(h.sub(p[1], p[0]), h.sub(p[2], p[0])))
                cx, cz = sum(q[0] for q in p) / 3, sum(q[2] for q in p) / 3
                holds = abs(n[1]) + (cover.fbm(cx / 40, cz / 40, 3) - 0.5) * 0.35
                kind = "snow" if holds > 0.64 else "rock"
                meshes[kind][3].extend(vertex(kind, v) for v in tri)
    return (h.mesh_file("slopes_rock", *meshes["rock"]), h.mesh_file("slopes_snow", *meshes["snow"]))


PINE_SNOW = [(base + height * 0.45, radius * 0.58, height * 0.56) for base, radius, height in h.PINE_TIERS]


def snowy_pine_mesh():
    """The snow on the Hills' pine: the top of each tier, a little proud of the needles."""
    vs, ns, us, ts = [], [], [], []
    for k, (base, radius, height) in enumerate(PINE_SNOW):
        h.add_cone(vs, ns, us, ts, base, radius, height + 0.01, 9, turn=k * 0.37)
    return h.mesh_file("pine_snow", vs, ns, us, ts)


def snowy_pine(name, x, z, scale, y=0.0, shadows=True):
    height = R.uniform(5.0, 8.0) * scale
    return node(name, (x, y, z), (0, R.uniform(0, 120), 0), (height * 0.9, height, height * 0.9),
                comps=[h.renderer(M["pine_dark"], h.pine_mesh(), shadows)],
                children=[node("Snow", comps=[h.renderer(M["pine_snow"], snowy_pine_mesh(), False)])])


def chalet(name, x, z, w, d, storeys):
    """A background chalet: log walls, a deep snow-covered roof, a balcony and lit windows by night."""
    c = h.cottage(name, x, z, w, d, M["logs"], M["roof_snow"], h.SHUTTERS[R.randrange(3)], storeys=storeys)
    wall_h = 2.9 * storeys + 0.3
    if storeys > 1:
        c["children"].append(tbox("Balcony", (0, 3.1, -d / 2 - 0.6), (w * 0.8, 0.15, 1.2), M["wood_dark"]))
        c["children"].append(tbox("BalconyRail", (0, 3.6, -d / 2 - 1.15), (w * 0.8, 0.9, 0.08), M["wood"]))
    c["children"].append(tbox("Eaves", (0, wall_h - 0.05, 0), (w + 0.9, 0.1, d + 1.0), M["wood_dark"]))
    return c


def chairlift(x, z0, z1):
    """A chairlift from the village up the slope: pylons on the ground, the cable between their arms
    and chairs hung from it."""
    kids = []
    n = 9
    tops = []
    for i in range(n):
        z = z0 + (z1 - z0) * i / (n - 1)
        ground = mountain_height(x, z)
        height = 9 + (3 if i == 0 else 0)
        tops.append((z, ground + height))
        kids.append(node(f"Pylon{i + 1}", (x, ground - 0.2, z), children=[
            node("Mast", (0, (height + 0.2) / 2, 0), comps=[h.renderer(M["steel"], shape="cylinder", radius=0.35,
                                                                          height=height + 0.2)]),
            cbox("Arm", (0, height + 0.2, 0), (5.0, 0.3, 0.4), (0.5, 0.52, 0.56, 1)),
        ]))
    for i, ((za, ya), (zb, yb)) in enumerate(zip(tops, tops[1:])):
        length = math.hypot(zb - za, yb - ya)
        tilt = -math.degrees(math.atan2(yb - ya, zb - za))
        for side in (-2.3, 2.3):
            kids.append(cbox(f"Cable{i + 1}{'LR'[side > 0]}", (x + side, (ya + yb) / 2 + 0.1, (za + zb) / 2),
                             (0.06, 0.06, length), (0.15, 0.15, 0.17, 1), rot=(tilt, 0, 0), shadows=False))
        for k in range(2):
            t = (k + 0.5) / 2
            side = -2.3 if (i + k) % 2 else 2.3
            cy = ya + (yb - ya) * t
            cz = za + (zb - za) * t
            kids.append(node(f"Chair{i + 1}{k + 1}", (x + side, cy, cz), children=[
                cbox("Hanger", (0, -0.9, 0), (0.06, 1.8, 0.06), (0.2, 0.2, 0.22, 1), shadows=False),
                cbox("Seat", (0, -1.8, 0), (1.4, 0.12, 0.6), M_COLOURS["lift"]),
                cbox("Back", (0, -1.45, 0.28), (1.4, 0.6, 0.08), M_COLOURS["lift"]),
            ]))
    return node("Chairlift", children=kids)


M_COLOURS = {"lift": (0.78, 0.16, 0.14, 1)}


def scenery(blocks):
    """Pines, chalets, the chairlift, lamps and boulders behind and between the course structures."""
    items = []

    def free(x, half=1.5):
        return all(x + half < a or x - half > b for a, b in blocks)

    # Pines close behind the course where it leaves room, a wood further back.
    x = X_MIN
    k = 0
    while x < X_MAX:
        k += 1
        if R.random() < 0.7:
            items.append(snowy_pine(f"Pine{k:03d}", x + R.uniform(-2, 2), R.uniform(9, 16), R.uniform(0.8, 1.2)))
        if R.random() < 0.5 and free(x, 3):
            items.append(snowy_pine(f"NearPine{k:03d}", x, R.uniform(5.5, 7.5), R.uniform(0.6, 0.9)))
        x += R.uniform(4, 8)
    # The village behind: chalets, and lamps along its path.
    x = X_MIN + 6
    k = 0
    while x < X_MAX:
        k += 1
        w = R.uniform(7, 10)
        d = R.uniform(6, 8)
        items.append(chalet(f"Chalet{k:02d}", x, R.uniform(20, 28), w, d, R.choice((1, 2, 2))))
        x += R.uniform(20, 32)
    for k, xl in enumerate(range(int(X_MIN), int(X_MAX), 22)):
        if free(xl + 11, 1):
            items.append(h.lamp_post(f"Lamp{k + 1:02d}", xl + 11, 6.0 + (k % 2) * 10))
    items.append(chairlift(150, 30, 250))
    items.append(chairlift(330, 32, 230))
    # The wood up the slopes: pines on the snow, thinning out higher up.
    for k in range(220):
        x = R.uniform(X_MIN - 200, X_MAX + 200)
        z = R.uniform(40, 180)
        y = mountain_height(x, z)
        if y > 60:
            continue
        items.append(snowy_pine(f"SlopePine{k + 1:03d}", x, z, R.uniform(1.2, 2.0), y - 0.2, shadows=False))
    return node("Scenery", children=items)


def stones():
    """A few stones half sunk in the snow along the front of the course, kept below the camera's line
    of sight to the feet on the line of jumps."""
    out = []
    x = X_MIN
    k = 0
    while x < X_MAX:
        k += 1
        # Six stone shapes, shared: a mesh is written once per name.
        shape = k % 6
        out.append(node(f"Stone{k:03d}", (x, -0.08, R.uniform(-7.5, -3.2)), (0, R.uniform(0, 90), 0),
                        comps=[h.renderer(M["granite"], boulder_mesh(f"stone_{shape}", random.Random(shape),
                                                                     0.3 + 0.06 * shape), shadows=False)]))
        x += R.uniform(5.0, 14.0)
    return node("Stones", children=out)


# Snow falls over the whole course in a band before and behind the line of jumps; a flake that sinks
# below the ground starts again at the top.
SNOW_TOP, SNOW_BOTTOM = 22.0, -0.5
SNOW_FLAKES = 1600


# Flakes sit in bands of FLAKES_PER_BAND under the system's object: a reference is found by name among
# its siblings, so a few thousand flakes side by side would make the scene's load quadratic.
FLAKES_PER_BAND = 50


def snowfall():
    bands, paths = [], []
    for k in range(SNOW_FLAKES):
        if k % FLAKES_PER_BAND == 0:
            bands.append({"name": f"Band{len(bands) + 1:02d}", "children": []})
        size = R.uniform(0.12, 0.22)
        flake = node(f"Flake{k + 1:04d}", (R.uniform(X_MIN, X_MAX), R.uniform(SNOW_BOTTOM, SNOW_TOP),
                                          R.uniform(-6, 10)), comps=[{
            "type": "SpriteRenderer", "sprite": f"{OWN_SPRITES}/snowflake.png", "size": vec(size, size),
            "color": [1, 1, 1, 0.9]}])
        bands[-1]["children"].append(flake)
        paths.append(ref(f"Location/Snowfall/{bands[-1]['name']}/{flake['name']}"))
    return node("Snowfall", comps=[{
        "type": "SnowfallSystem", "_snowflakes": paths, "_snowfallSpeed": 1.1,
        "_startFlakeLocalPositionY": SNOW_TOP, "_minFlakeLocalPositionY": SNOW_BOTTOM}], children=bands)


def build():
    define_materials()
    write_levels()
    course, wheel_houses = build_course()
    blocks = course_blocks(course)
    rock_mesh, snow_mesh = terrain()
    objects = [
        # A cold wind across the view, so the pines sway; the far alpine range stands where the Hills
        # have their mountains.
        *h.sky_and_weather(DAY, (X_MIN + X_MAX) / 2, fog=(40, 620), ambient=[0.4, 0.43, 0.52, 1], sun_rot=(40, 35, 0),
                           shadow_strength=0.65, wind_at=(200, 10, 0), wind=(1.2, 0.8, 0.4),
                           far=(f"{OWN_SPRITES}/range_day.png", (330, 900), (3400, 530), DAY["range"])),
        h.clouds(),
        node("DayObjects", children=[]),
        node("Ground", ((X_MIN + X_MAX) / 2, -1, -5), tag=h.LANDABLE, layer=h.LEVEL_LAYER,
             comps=[h.collider((X_MAX - X_MIN + 160, 2, 90))],
             children=[node("SnowField", (0, 1, 0), comps=[h.renderer(M["snow_field"], h.box_mesh(1300, 0.01, 110))])]),
        node("Slopes", children=[node("Rock", comps=[h.renderer(M["slope_rock"], rock_mesh)]),
                                 node("Snow", comps=[h.renderer(M["slope_snow"], snow_mesh)])]),
        course,
        node("LiftHouses", children=wheel_houses),
        scenery(blocks),
        stones(),
        snowfall(),
    ]
    night = [node("Moon", (260, 300, 900), comps=[{
        "type": "SpriteRenderer", "sprite": f"{h.SPRITES}/moon.png", "size": [110, 110], "sortingOrder": -25}])]
    night += h.night_lights
    for o in night:
        o["active"] = False
    objects.append(node("NightObjects", children=night))
    for o in objects:
        if o["name"] in h.STATIC_ROOTS | {"Slopes", "LiftHouses", "Stones"}:
            o["static"] = True
    h.write_location(SCENE, objects, night)


if __name__ == "__main__":
    build()
