#!/usr/bin/env python3
"""Builds the Harbour location scene (content/scenes/location_harbour.json) with its meshes
(content/meshes/location_harbour/) and materials (content/materials/location_harbour/), and the level
files of the levels set there: a container quay whose stacks, sheds and crane towers the jumps go
between, the harbour basin behind it with a fishing boat crossing it, the container terminal across the
basin with its quay cranes and moored ships, two moles with their lighthouses, and the town on the hill
across the bay.

    python3 tools/gen_location_harbour.py [content_dir]

Unlike the Hills and the City, the jumps are laid out here, in LEVELS: each jump names its start and its
landing zone, and the course structure under each is built from that, so the scene and the level files
cannot drift apart (LocationSceneTest checks them against each other all the same). The box, window,
lamp, cloud and bar helpers are the Hills generator's (tools/gen_location_hills.py), pointed at this
location's folders; the pictures of this location come from tools/gen_location_harbour_art.py.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_location_hills as h  # noqa: E402

R = h.use_location("harbour", 20240815)
SCENE = "scenes/location_harbour.json"
HARBOUR_SPRITES = "sprites/location_harbour"

# The location's place in the database's list of locations (GameDatabase.json, "_locations").
LOCATION_NUMBER = 2

node, tbox, stbox, cbox, scbox, solid, ref, vec = h.node, h.tbox, h.stbox, h.cbox, h.scbox, h.solid, h.ref, h.vec
M = h.M
EDGE, DEPTH = h.EDGE, h.DEPTH

# Day look of the location data, so the scene shows right before the location styles it.
DAY = {
    "fog": [0.76, 0.86, 0.93, 1],
    "light": [1, 0.95, 0.85, 1],
    "light_intensity": 1.15,
    "town": [0.95, 0.95, 0.95, 1],
}

QUAY_BACK = 12.0  # the quay's edge over the water, behind the course
# The container terminal across the basin: its edge, and the landside rail of its quay cranes, whose
# booms reach back over the water towards the course. Cranes on the course's own quay would stand
# behind the landing zones and frame them.
TERMINAL_FRONT = 72.0
TERMINAL_DEPTH = 60.0
CRANE_RAIL_Z = TERMINAL_FRONT + 14.0
WATER_Y = -1.2  # the water's surface below the quay
CONTAINER_H = 2.6  # one tier of a container stack
BACK = 3.1  # course structures reach from z = -DEPTH to here (two rows of containers)
CRANE_SPAN = 12.0

# ------------------------------------------------------------------------------------------ levels
#
# One entry per jump: (type, start point x, start y, zone left x, zone right x, zone y), in a level's
# own stretch of the quay. Types: "std" standing jump, "bar" the horizontal bar, "straight" a jump
# straight up that comes down behind where it took off. Right jumps take off over the +x edge of their
# start; a zone left of its start makes a left jump (a straight jump's zone lies behind its start).
STD, BAR, STRAIGHT = "std", "bar", "straight"
JUMP_TYPE = {STD: 0, BAR: 1, STRAIGHT: 2}

LEVEL_STRETCH = 190  # metres of quay per level
CLASSIC = [
    # Classic level 16
    [(STD, 10, 10.4, 16.6, 17.8, 5.2),
     (BAR, 40, 9, 46.4, 47.6, 5.2),
     (STD, 62, 15.6, 74.7, 75.8, 5.2),
     (BAR, 92, 11, 100.25, 101.75, 5.2),
     (STD, 128, 7.8, 120.8, 122, 2.6)],
    # Classic level 17
    [(BAR, 10, 10, 18.7, 19.8, 0),
     (STD, 36, 12.5, 47.15, 48.25, 2.1),
     (STD, 74, 12.5, 62, 63.1, 2.1),
     (BAR, 92, 12, 101.45, 102.95, 2.6),
     (STD, 120, 18.2, 132.6, 133.7, 7.8)],
    # Classic level 18
    [(STD, 10, 15.6, 22.7, 23.8, 5.2),
     (BAR, 40, 11, 48.25, 49.75, 5.2),
     (STD, 62, 18.2, 74.6, 75.7, 7.8),
     (BAR, 92, 10, 100.7, 101.8, 0),
     (BAR, 122, 10, 130.7, 131.8, 0),
     (BAR, 152, 10, 160.7, 161.8, 0)],
    # Classic level 19
    [(STD, 10, 15.6, 22.6, 23.7, 5.2),
     (BAR, 40, 10, 48.7, 49.8, 0),
     (BAR, 62, 12, 71.85, 73.35, 2.6),
     (STD, 100, 13, 87.85, 88.95, 2.6),
     (STD, 110, 18.2, 122.05, 123.55, 7.8),
     (BAR, 140, 9, 146.4, 147.6, 5.2)],
    # Classic level 20
    [(BAR, 10, 10, 18.7, 19.8, 0),
     (BAR, 44, 11, 52.25, 53.75, 5.2),
     (STD, 62, 13, 74.6, 75.7, 2.6),
     (BAR, 92, 9, 98.4, 99.6, 5.2),
     (STD, 130, 12.5, 118, 119.1, 2.1),
     (BAR, 150, 10, 158.7, 159.8, 0)],
]
# Freedom levels: (classic level of this location, jump) picks, counted from 0, and the number of
# completed classic levels that opens each: after the mountains' freedom levels, and no more than the
# classic levels the game has, so each can be opened.
FREEDOM = [
    ([(0, 0), (1, 1), (0, 2), (2, 2), (1, 2)], 13),
    ([(2, 0), (1, 3), (3, 3), (2, 4), (3, 1)], 14),
    ([(4, 0), (3, 4), (4, 3), (3, 5), (4, 1), (4, 5)], 15),
]


def level_x0(k):
    return k * LEVEL_STRETCH


def jump_direction(kind, x, zl):
    return 1 if kind == STRAIGHT or zl > x else 0


# ------------------------------------------------------------------------------------- materials


def harbour_material(name, color=(1, 1, 1, 1), texture=None, repeat=None, unlit=False):
    """A material with a texture of this location's own."""
    path = h.material(name, color, None, repeat, unlit)
    if texture:
        h.materials[name]["texture"] = f"{HARBOUR_SPRITES}/{texture}"
    return path


CONTAINER_PAINTS = {"red": (0.75, 0.2, 0.16, 1), "blue": (0.2, 0.38, 0.68, 1), "green": (0.22, 0.52, 0.36, 1),
                    "orange": (0.92, 0.5, 0.16, 1), "grey": (0.62, 0.64, 0.66, 1), "teal": (0.18, 0.55, 0.6, 1),
                    "yellow": (0.9, 0.75, 0.2, 1)}
STEEL = (0.35, 0.37, 0.4, 1)
CRANE = (0.92, 0.58, 0.14, 1)
HULLS = [(0.12, 0.2, 0.36, 1), (0.5, 0.12, 0.1, 1), (0.14, 0.3, 0.24, 1)]


def define_materials():
    h.define_materials()
    M["water"] = harbour_material("water", texture="tex_water.png", repeat=9)
    M["quay"] = harbour_material("quay", texture="tex_quay.png", repeat=6)
    M["quay_edge"] = harbour_material("quay_edge", (0.8, 0.78, 0.74, 1), "tex_quay.png", repeat=3)
    M["containers"] = {n: harbour_material(f"container_{n}", c, "tex_container.png", repeat=2.4)
                       for n, c in CONTAINER_PAINTS.items()}
    M["shed"] = harbour_material("shed", (0.82, 0.86, 0.88, 1), "tex_container.png", repeat=3)
    M["shed_roof"] = harbour_material("shed_roof", (0.55, 0.58, 0.62, 1), "tex_container.png", repeat=3)
    M["landing_paint"] = harbour_material("landing_paint", (0.95, 0.8, 0.2, 1))
    M["boat_paints"] = [harbour_material(f"boat_{n}", c) for n, c in
                        [("blue", (0.16, 0.32, 0.62, 1)), ("red", (0.72, 0.16, 0.12, 1)),
                         ("green", (0.16, 0.46, 0.3, 1)), ("white", (0.92, 0.92, 0.9, 1))]]
    M["beacon"] = harbour_material("beacon", (1.0, 0.25, 0.15, 1), unlit=True)
    M["lantern_light"] = harbour_material("lantern_light", (1.0, 0.92, 0.6, 1), unlit=True)


# ------------------------------------------------------------------------------ course structures


def paint_name(k):
    names = list(CONTAINER_PAINTS)
    return names[k % len(names)]


def container(name, center, length, paint, doors_x=None):
    """One container, its corrugated walls in a paint, with corner castings; doors on one end."""
    x, y, z = center
    kids = [tbox(name, (x, y, z), (length, CONTAINER_H - 0.04, 2.42), M["containers"][paint])]
    for sx in (-1, 1):
        for sy in (-1, 1):
            kids.append(cbox(f"{name}Corner{'LR'[sx > 0]}{'BT'[sy > 0]}",
                             (x + sx * (length / 2 - 0.08), y + sy * (CONTAINER_H / 2 - 0.1), z - 1.22),
                             (0.18, 0.2, 0.04), STEEL, shadows=False))
    if doors_x is not None:
        kids.append(cbox(f"{name}Bars", (x + doors_x * (length / 2 + 0.01), y, z), (0.03, CONTAINER_H - 0.3, 0.08),
                         STEEL, shadows=False))
    return kids


def container_stack(name, x0, x1, tiers, paint_seed):
    """Containers two rows deep, `tiers` high, end to end across x0..x1: its top is a start or a landing."""
    top = tiers * CONTAINER_H
    w = x1 - x0
    cx = (x0 + x1) / 2
    n = max(1, round(w / 6.1))
    length = w / n
    kids = []
    k = paint_seed
    for t in range(tiers):
        for row, rz in enumerate((-DEPTH + 1.22, -DEPTH + 1.22 + 2.44)):
            for i in range(n):
                k += 1
                px = -w / 2 + (i + 0.5) * length
                kids += container(f"C{t + 1}{row + 1}{i + 1}", (px, t * CONTAINER_H + CONTAINER_H / 2,
                                                                rz - (-DEPTH + BACK) / 2),
                                  length - 0.05, paint_name(k + t * 3), doors_x=1 if i == n - 1 else None)
    return solid(name, x0, x1, top, -DEPTH, BACK, kids)


def shed(name, x0, x1, top):
    """A flat-roofed dock shed of corrugated sheet with a roller door and a lit office window."""
    z0, z1 = -DEPTH, BACK
    w, d = x1 - x0, z1 - z0
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    front = -d / 2
    kids = [
        tbox("Walls", (0, (top - 0.3) / 2, 0), (w - 0.1, top - 0.3, d - 0.1), M["shed"]),
        tbox("Roof", (0, top - 0.15, 0), (w, 0.3, d), M["shed_roof"]),
        scbox("Gutter", (0, top - 0.35, front - 0.05), (w + 0.1, 0.14, 0.12), STEEL),
        cbox("Door", (0, min(2.3, top * 0.3), front - 0.03), (min(3.6, w - 2), min(4.6, top * 0.6), 0.04),
             (0.5, 0.52, 0.55, 1), shadows=False),
    ]
    kids += h.window(f"{name}Office", -w / 2 + 1.0, min(top - 1.2, 5.0), front, None, w=0.9, h=0.9, light=True)
    lamp = h.night_lights[-1]
    p = lamp["position"]
    lamp["position"] = vec(p[0] + cx, p[1], p[2] + cz)
    return solid(name, x0, x1, top, z0, z1, kids)


def steel_tower(name, x0, x1, top):
    """A crane's access tower: a steel deck on four legs with cross bracing and a rail at the back."""
    cx = (x0 + x1) / 2
    d = 3.6
    w = x1 - x0
    kids = [node(name + "Deck", (cx, top - 0.3, 0), tag=h.LANDABLE, layer=h.LEVEL_LAYER,
                 comps=[h.collider((w, 0.3, d), (0, 0.15, 0))],
                 children=[cbox("Plate", (0, 0.15, 0), (w, 0.3, d), (0.45, 0.47, 0.5, 1))])]
    leg_h = top - 0.3
    for i, (px, pz) in enumerate([(x0 + 0.2, -d / 2 + 0.2), (x1 - 0.2, -d / 2 + 0.2), (x0 + 0.2, d / 2 - 0.2),
                                  (x1 - 0.2, d / 2 - 0.2)]):
        kids.append(scbox(f"{name}Leg{i + 1}", (px, leg_h / 2, pz), (0.3, leg_h, 0.3), CRANE))
    # Bracing: a diagonal on the front and back of each section of the legs.
    sections = max(1, round(leg_h / 3))
    sh = leg_h / sections
    span_x = w - 0.4
    ang = math.degrees(math.atan2(sh, span_x))
    length = math.hypot(span_x, sh)
    for s in range(sections):
        for z in (-d / 2 + 0.2, d / 2 - 0.2):
            kids.append(scbox(f"{name}Brace{s + 1}{'FB'[z > 0]}", (cx, s * sh + sh / 2, z), (length, 0.1, 0.1), CRANE,
                              rot=(0, 0, ang if s % 2 else -ang)))
        kids.append(scbox(f"{name}Ring{s + 1}", (cx, (s + 1) * sh - 0.3, -d / 2 + 0.2), (w, 0.12, 0.12), CRANE))
    kids.append(stbox(name + "RailBack", (cx, top + 1.0, d / 2 - 0.05), (w, 0.08, 0.08), M["wood_dark"]))
    for px in (x0 + 0.1, x1 - 0.1):
        kids.append(scbox(f"{name}RailPost{'LR'[px > cx]}", (px, top + 0.5, d / 2 - 0.05), (0.1, 1.0, 0.1), CRANE))
    h.night_lights.append(node(name + "Beacon", (cx, top + 1.2, d / 2 - 0.05),
                               comps=[h.renderer(M["beacon"], shape="sphere", radius=0.12, shadows=False)]))
    return node(name, children=kids)


def quay_mark(name, x0, x1):
    """A painted box on the quay where a jump comes down to the ground."""
    return node(name, ((x0 + x1) / 2, 0.012, 0.6),
                comps=[h.renderer(M["landing_paint"], h.box_mesh(x1 - x0, 0.02, 4.4), shadows=False)])


def start_structure(name, kind, x, y, direction):
    """The structure under a start point: a stack where the height is a whole number of tiers, a shed
    under a lower start, the steel tower under a high one, and the bar on a stack for the bar."""
    if kind == BAR:
        tiers = max(1, int((y - 3.0) // CONTAINER_H))
        base = tiers * CONTAINER_H
        frame = h.bar_frame(name, x, y, base_top=base + 0.01, base_mat=M["containers"]["grey"])
        # The bar's own base is a plain stone block: keep its collider, dress it as a stack.
        frame["children"][0] = container_stack(name + "Base", x - 3.2, x + 1.6, tiers, int(x))
        return frame
    width = 4.4 if kind == STRAIGHT else 5.0
    x0, x1 = (x + EDGE - width, x + EDGE) if direction > 0 else (x - EDGE, x - EDGE + width)
    tiers = y / CONTAINER_H
    if abs(tiers - round(tiers)) < 1e-6:
        return container_stack(name, x0, x1, round(tiers), int(x))
    if y >= 8:
        return steel_tower(name, x0, x1, y)
    return shed(name, x0, x1, y)


def landing_structure(name, zl, zr, y):
    """The surface under a landing zone, reaching 1.5 m past both ends of it."""
    x0, x1 = zl - 1.5, zr + 1.5
    if y <= 0.001:
        return quay_mark(name, x0, x1)
    tiers = y / CONTAINER_H
    if abs(tiers - round(tiers)) < 1e-6:
        return container_stack(name, x0, x1, round(tiers), int(zl) + 3)
    return shed(name, x0, x1, y)


def build_course():
    """The structures of every classic jump; the freedom levels reuse those jumps."""
    out = []
    for k, jumps in enumerate(CLASSIC):
        base = level_x0(k)
        for j, (kind, x, y, zl, zr, zy) in enumerate(jumps):
            d = jump_direction(kind, x, zl)
            tag = f"{k + 1}{j + 1}"
            out.append(start_structure(f"Start{tag}", kind, base + x, y, d))
            if kind != STRAIGHT:
                out.append(landing_structure(f"Landing{tag}", base + zl, base + zr, zy))
    return node("Course", children=out)


def check_clear(blocks, names):
    """Two course structures sharing a stretch of quay would stand inside each other."""
    spans = sorted(zip(blocks, names))
    for ((a0, a1), an), ((b0, b1), bn) in zip(spans, spans[1:]):
        if b0 < a1 + 0.3:
            sys.exit(f"gen_location_harbour: {an} (x {a0:.1f}..{a1:.1f}) and {bn} (x {b0:.1f}..{b1:.1f}) overlap")


# ---------------------------------------------------------------------------------------- the quay


def course_span():
    lo, hi = 1e9, -1e9
    for k, jumps in enumerate(CLASSIC):
        for kind, x, y, zl, zr, zy in jumps:
            lo = min(lo, level_x0(k) + min(x, zl) - 10)
            hi = max(hi, level_x0(k) + max(x, zr) + 10)
    return lo, hi


def quay(x_min, x_max):
    """The quay's concrete, its edge over the water with bollards and fenders, and the water."""
    length = x_max - x_min + 400
    cx = (x_min + x_max) / 2
    kids = [
        node("Concrete", (cx, -0.01, (QUAY_BACK - 60) / 2),
             comps=[h.renderer(M["quay"], h.box_mesh(length, 0.02, QUAY_BACK + 60), shadows=False)]),
        tbox("Edge", (cx, (WATER_Y - 0.5) / 2, QUAY_BACK - 0.4), (length, -WATER_Y + 0.5, 0.8), M["quay_edge"]),
        cbox("Kerb", (cx, 0.08, QUAY_BACK - 0.35), (length, 0.16, 0.3), (0.9, 0.76, 0.2, 1), shadows=False),
    ]
    x = x_min - 200
    i = 0
    while x < x_max + 200:
        i += 1
        kids.append(node(f"Bollard{i:03d}", (x, 0.3, QUAY_BACK - 0.9),
                         comps=[h.renderer((0.2, 0.2, 0.22, 1), shape="cylinder", radius=0.22, height=0.6)]))
        kids.append(cbox(f"Fender{i:03d}", (x + 4, WATER_Y + 0.7, QUAY_BACK + 0.05), (0.9, 1.2, 0.3),
                         (0.1, 0.1, 0.1, 1), shadows=False))
        x += 12
    # Rails of the quay cranes along the edge.
    water = node("Water", (cx, WATER_Y, QUAY_BACK + 400),
                 comps=[h.renderer(M["water"], h.box_mesh(length + 1600, 0.02, 800), shadows=False)])
    return node("Quay", children=kids), water


def lamps(x_min, x_max, blocks):
    """Quay lights on tall masts at the back of the quay, in the gaps between course structures."""
    out = []
    k = 0
    x = x_min
    while x < x_max:
        free = all(not (b0 - 1 < x < b1 + 1) for b0, b1 in blocks)
        if free:
            k += 1
            out.append(quay_light(f"QuayLight{k:02d}", x, QUAY_BACK - 2.2))
            x += 26
        else:
            x += 2
    return out


def quay_light(name, x, z):
    height = 9.0
    h.night_lights.append(node(name + "Glow", (x, height, z - 0.4), comps=[{
        "type": "SpriteRenderer", "sprite": f"{HARBOUR_SPRITES}/glow.png", "size": [3.0, 3.0],
        "color": [1.0, 0.85, 0.55, 0.9], "sortingOrder": 5}]))
    h.night_lights.append(node(name + "Lamp", (x, height - 0.1, z - 0.3),
                               comps=[h.renderer(M["lamp_light"], shape="box", size=[0.7, 0.12, 0.4],
                                                 shadows=False)]))
    return node(name, (x, 0, z), children=[
        node("Mast", (0, height / 2, 0), comps=[h.renderer(h.IRON, shape="cylinder", radius=0.09, height=height)]),
        cbox("Arm", (0, height, -0.3), (0.2, 0.1, 0.7), h.IRON),
        cbox("Head", (0, height - 0.02, -0.3), (0.8, 0.16, 0.46), (0.3, 0.3, 0.32, 1)),
    ])


# ------------------------------------------------------------------------------------ the harbour


def quay_crane(name, x, z):
    """A tall quay crane: a portal on the rails, a tower and a boom reaching out over the water."""
    leg_h, span = 14.0, CRANE_SPAN
    kids = []
    for sx in (-1, 1):
        for zz in (0, span):
            kids.append(cbox(f"Leg{'LR'[sx > 0]}{'FB'[zz > 0]}", (sx * 3.5, leg_h / 2, zz), (0.8, leg_h, 0.8), CRANE))
        kids.append(cbox(f"Sill{'LR'[sx > 0]}", (sx * 3.5, 0.6, span / 2), (1.0, 1.2, span + 1), STEEL))
    kids += [
        cbox("Portal", (0, leg_h + 0.6, span / 2), (8.2, 1.2, span + 1), CRANE),
        cbox("Machinery", (0, leg_h + 2.6, span / 2 + 3), (5.0, 2.8, 6.0), (0.92, 0.92, 0.9, 1)),
        cbox("Boom", (0, leg_h + 1.6, span / 2 + 14), (1.4, 1.0, span + 40), CRANE),
        cbox("Cab", (0, leg_h - 0.6, span / 2 + 8), (2.2, 1.8, 2.2), (0.9, 0.9, 0.88, 1)),
        cbox("ApexMast", (0, leg_h + 7, span / 2 - 1), (0.8, 10, 0.8), CRANE),
    ]
    # The stays from the mast to the boom's tip and back end (the boom reaches out along +z; the
    # terminal turns the crane half round).
    for far in (span / 2 + 34, span / 2 - 10):
        top = (0, leg_h + 12, span / 2 - 1)
        end = (0, leg_h + 2.0, far)
        dy, dz = end[1] - top[1], end[2] - top[2]
        length = math.hypot(dy, dz)
        kids.append(cbox(f"Stay{'FB'[far > span]}", (0, (top[1] + end[1]) / 2, (top[2] + end[2]) / 2),
                         (0.12, length, 0.12), STEEL, rot=(math.degrees(math.atan2(dz, -dy)), 0, 0), shadows=False))
    h.night_lights.append(node(name + "Beacon", (x, leg_h + 12.2, z - span / 2 + 1),
                               comps=[h.renderer(M["beacon"], shape="sphere", radius=0.35, shadows=False)]))
    h.night_lights.append(node(name + "CabLight", (x, leg_h - 0.6, z - span / 2 - 6.88),
                               comps=[h.renderer(M["window_light"], shape="quad", size=[1.6, 1.0, 0],
                                                 shadows=False)]))
    return node(name, (x, 0, z), (0, 180, 0), children=kids)


def ship(name, x, z, length, hull, deck_y=3.5):
    """A moored cargo ship: a dark hull in the water, a white bridge at the stern, containers on deck."""
    beam = 14.0
    kids = [
        cbox("Hull", (0, deck_y / 2 + WATER_Y / 2 - 1, 0), (length, deck_y - WATER_Y + 2, beam), hull),
        cbox("Boot", (0, WATER_Y + 0.2, 0), (length + 0.1, 0.6, beam + 0.1), (0.55, 0.14, 0.12, 1), shadows=False),
        cbox("Bow", (length / 2 + 2, deck_y / 2 + WATER_Y / 2 - 0.5, 0), (4, deck_y - WATER_Y + 1, beam * 0.6), hull),
        cbox("Bridge", (-length / 2 + 6, deck_y + 5, 0), (8, 10, beam - 2), (0.94, 0.94, 0.92, 1)),
        cbox("BridgeWing", (-length / 2 + 6, deck_y + 9, 0), (9, 0.6, beam + 1), (0.94, 0.94, 0.92, 1)),
        cbox("Funnel", (-length / 2 + 3, deck_y + 12, 0), (3, 4, 3), (0.8, 0.2, 0.15, 1)),
    ]
    for row in range(3):
        for i in range(int((length - 16) / 6.2)):
            tiers = R.randint(1, 3)
            for t in range(tiers):
                kids.append(tbox(f"Box{row}{i}{t}", (-length / 2 + 12 + i * 6.2, deck_y + 1.3 + t * 2.6,
                                                    (row - 1) * 2.5), (6.0, 2.55, 2.4),
                                 M["containers"][R.choice(list(CONTAINER_PAINTS))]))
    h.night_lights.append(water_streak(f"{name}Reflection", x - length / 2 + 6, z - beam / 2 - 5, 6, 10))
    for k in range(4):
        h.night_lights.append(node(f"{name}Window{k + 1}", (x - length / 2 + 3.5 + k * 1.7, deck_y + 7.5, z - beam / 2 + 0.9),
                                   comps=[h.renderer(M["window_light"], shape="quad", size=[1.2, 0.8, 0],
                                                     shadows=False)]))
    return node(name, (x, 0, z), children=kids)


def fishing_boat(name, hull_mat):
    """A small boat with a wheelhouse and a mast; its hull takes the paint."""
    return node(name, active=False, children=[
        node("Hull", (0, 0.4, 0), comps=[h.renderer(hull_mat, h.box_mesh(7.0, 1.4, 2.6))]),
        cbox("Bow", (-3.8, 0.5, 0), (1.2, 1.2, 1.6), (0.92, 0.92, 0.9, 1)),
        cbox("Wheelhouse", (0.8, 1.9, 0), (2.2, 1.6, 1.8), (0.94, 0.94, 0.92, 1)),
        cbox("Mast", (-1.0, 3.2, 0), (0.12, 4.2, 0.12), (0.4, 0.32, 0.24, 1)),
    ])


def boat_lane(x_min, x_max):
    """A fishing boat, hidden until the CarRoadManager sends it across the basin."""
    lane_z, y = QUAY_BACK + 32, WATER_Y + 0.1
    manager = {
        "type": "CarRoadManager",
        "_carTransform": ref("Location/BoatLane/Boat"),
        "_carMeshRenderer": ref("Location/BoatLane/Boat/Hull"),
        "_carMaterials": list(M["boat_paints"]),
        "_carSpeed": 4.0,
        # The boat's bow is its local -x: turned half round it points to +x.
        "_carStartPositionLeft": vec(x_min - 120, y, lane_z),
        "_carStartPositionLeftQuaternion": [0, 180, 0],
        "_carStartPositionRight": vec(x_max + 120, y, lane_z),
        "_carStartPositionRightQuaternion": [0, 0, 0],
        "_minSecondsForStartMoving": 4.0,
        "_maxSecondsForStartMoving": 12.0,
    }
    return node("BoatLane", comps=[manager], children=[fishing_boat("Boat", M["boat_paints"][0])])


# The two moles closing the bay, each with a lighthouse at its head: x of the head, z, tower height, the
# colour of its bands, the side of the shore its mole runs to, and where in its turn its beams start (so
# the two lights do not sweep in step). The harbour mouth lies between them.
LIGHTHOUSES = [("West", 130.0, 150.0, 24.0, (0.78, 0.16, 0.12, 1), -1, 0.0),
               ("East", 600.0, 130.0, 16.0, (0.18, 0.5, 0.3, 1), 1, 115.0)]
# Seconds a lighthouse's beams take for one turn round the tower: a slow sweep, not a flashing signal.
BEAM_TURN_SECONDS = 18.0
BEAM_CONTROLLER = "animation/location_harbour/lighthouse_beams.controller.json"
PIER_X = 160.0


def water_streak(name, x, z, width, length):
    """A light's reflection: a glow lying flat on the water, drawn out towards the camera."""
    return node(name, (x, WATER_Y + 0.03, z), (90, 0, 0), comps=[{
        "type": "SpriteRenderer", "sprite": f"{HARBOUR_SPRITES}/glow.png", "size": [width, length],
        "color": [1.0, 0.85, 0.5, 0.55], "sortingOrder": 4}])


def beam_controller():
    """The lighthouse beams' turn: one looping state that turns the beams' pivot once round the vertical
    axis (a key pair 0 -> 360 is a full turn), in game time, so slow motion slows it too."""
    return {"parameters": [], "defaultState": "Turn", "states": [{
        "name": "Turn", "loop": True,
        "clip": {"length": BEAM_TURN_SECONDS, "tracks": [{
            "path": "", "property": "localRotation",
            "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": BEAM_TURN_SECONDS, "value": [0, 360, 0]}]}]}}]}


def mole_and_lighthouse(name, head_x, z, height, band, side, phase, x_min, x_max):
    """A rock mole from the shore (to the left when `side` is -1) out to its head, and the banded
    lighthouse there; by night its lamp glows, throws two beams that turn round the tower, and shines
    on the water."""
    x_end = x_min - 300 if side < 0 else x_max + 300
    x0, x1 = sorted((x_end, head_x))
    kids = [tbox("Mole", ((x0 + x1) / 2, WATER_Y + 1.2, z), (x1 - x0, 3.0, 8.0), M["rock"])]
    for k in range(int((x1 - x0) / 9)):
        kids.append(node(f"Block{k:02d}", (x0 + 4 + k * 9 + R.uniform(-2, 2), WATER_Y + 0.9, z - 4.6),
                         (R.uniform(0, 40), R.uniform(0, 90), 0),
                         comps=[h.renderer(M["boulder"], shape="box", size=[2.2, 2.0, 2.0])]))
    y = WATER_Y + 2.7
    stripes = 6
    for s in range(stripes):
        r = height / 7.5 - s * height / 96
        colour = (0.95, 0.95, 0.93, 1) if s % 2 == 0 else band
        kids.append(node(f"Tower{s + 1}", (head_x, y + (s + 0.5) * height / stripes, z),
                         comps=[h.renderer(colour, shape="cylinder", radius=r, height=height / stripes + 0.02)]))
    top = y + height
    kids += [
        node("Gallery", (head_x, top + 0.2, z), comps=[h.renderer(STEEL, shape="cylinder", radius=2.8, height=0.4)]),
        node("LanternGlass", (head_x, top + 1.6, z), comps=[h.renderer((0.75, 0.85, 0.85, 1), shape="cylinder",
                                                                       radius=1.5, height=2.4)]),
        node("Cupola", (head_x, top + 3.2, z), comps=[h.renderer(band, shape="sphere", radius=1.6)]),
    ]
    lamp = (head_x, top + 1.6, z - 1.6)
    h.night_lights.append(node(name + "LighthouseLamp", (head_x, top + 1.6, z),
                               comps=[h.renderer(M["lantern_light"], shape="cylinder", radius=1.52, height=2.2,
                                                 shadows=False)]))
    h.night_lights.append(node(name + "LighthouseGlow", lamp, comps=[{
        "type": "SpriteRenderer", "sprite": f"{HARBOUR_SPRITES}/glow.png", "size": [16, 16],
        "color": [1.0, 0.95, 0.75, 1], "sortingOrder": 6}]))
    h.night_lights.append(water_streak(name + "LighthouseReflection", head_x, z - 30, 5, 50))
    beams = []
    for k, ang in enumerate((8, 172)):
        # The beam sprite's bright end is its left edge: shift it so that end sits on the pivot.
        rad = math.radians(ang)
        length_b = 120
        beams.append(node(f"{name}LighthouseBeam{k + 1}", (math.cos(rad) * length_b / 2, math.sin(rad) * length_b / 2, 0),
                          (0, 0, ang), comps=[{
                              "type": "SpriteRenderer", "sprite": f"{HARBOUR_SPRITES}/beam.png",
                              "size": [length_b, 14], "color": [1.0, 0.95, 0.75, 0.75], "sortingOrder": 6}]))
    # The beams turn round the lantern's axis; the pivot's parent holds where in the turn they start. Not
    # static: the night lights are scenery merged at load, and this part moves every frame.
    sweep = node(name + "LighthouseSweep", comps=[{"type": "Animator", "controller": BEAM_CONTROLLER, "picturesOnly": True}],
                 children=beams)
    pivot = node(name + "LighthouseBeams", (head_x, top + 1.6, z), (0, phase, 0), children=[sweep])
    pivot["static"] = False
    h.night_lights.append(pivot)
    return node(name + "Mole", children=kids)


def moles(x_min, x_max):
    h.write_json(BEAM_CONTROLLER, beam_controller())
    return node("Moles", children=[mole_and_lighthouse(n, x, z, hgt, band, side, phase, x_min, x_max)
                                   for n, x, z, hgt, band, side, phase in LIGHTHOUSES])


def terminal(x_min, x_max):
    """The container terminal across the basin: its quay, stacks of containers and the quay cranes."""
    length = x_max - x_min + 600
    cx = (x_min + x_max) / 2
    cz = TERMINAL_FRONT + TERMINAL_DEPTH / 2
    kids = [
        node("Apron", (cx, -0.01, cz), comps=[h.renderer(M["quay"], h.box_mesh(length, 0.02, TERMINAL_DEPTH),
                                                         shadows=False)]),
        tbox("TerminalEdge", (cx, (WATER_Y - 0.5) / 2, TERMINAL_FRONT + 0.4), (length, -WATER_Y + 0.5, 0.8),
             M["quay_edge"]),
    ]
    x = x_min - 300
    k = 0
    while x < x_max + 300:
        k += 1
        rows, tiers = R.randint(2, 5), R.randint(1, 4)
        for r in range(rows):
            for t in range(R.randint(1, tiers)):
                kids.append(tbox(f"Stack{k:03d}{r}{t}", (x + 3.05, CONTAINER_H * (t + 0.5), CRANE_RAIL_Z + 6 + r * 2.5),
                                 (6.0, CONTAINER_H - 0.04, 2.42), M["containers"][R.choice(list(CONTAINER_PAINTS))]))
        x += R.choice((6.3, 6.3, 12.6, 20))
    x = x_min - 120
    while x < x_max + 120:
        k += 1
        kids.append(quay_crane(f"Crane{k:03d}", x, CRANE_RAIL_Z))
        x += R.uniform(45, 70)
    return node("Terminal", children=kids)


def harbour_scenery(x_min, x_max):
    """What stands in the basin behind the course: ships moored along the terminal across it, and a
    wooden pier with fishing boats off the course's own quay."""
    kids = []
    x = x_min - 30
    k = 0
    while x < x_max + 80:
        k += 1
        length = R.uniform(80, 130)
        if x < PIER_X + 20 and x + length > PIER_X - 20:
            x = PIER_X + 25  # the pier's berths stay free
            continue
        kids.append(ship(f"Ship{k:02d}", x + length / 2, TERMINAL_FRONT - 8.5, length, R.choice(HULLS)))
        x += length + R.uniform(90, 160)
    # A pier off towards the lighthouse, with fishing boats moored along it.
    px = PIER_X
    pier = [tbox("PierDeck", (px, -0.2, QUAY_BACK + 12), (5, 0.4, 24), M["wood"])]
    for i in range(6):
        for sx in (-1, 1):
            pier.append(node(f"Pile{i:02d}{'LR'[sx > 0]}", (px + sx * 2.2, (WATER_Y - 0.4) / 2 - 0.3, QUAY_BACK + 2 + i * 4.7),
                             comps=[h.renderer(M["wood_dark"], shape="cylinder", radius=0.2, height=1.6 - WATER_Y)]))
    for i in range(4):
        boat = fishing_boat(f"Moored{i + 1}", R.choice(M["boat_paints"]))
        boat["active"] = True
        boat["position"] = vec(px + (-5 if i % 2 else 5), WATER_Y + 0.1, QUAY_BACK + 5 + i * 5)
        boat["rotation"] = vec(0, 90 + R.uniform(-6, 6), 0)
        pier.append(boat)
    kids.append(node("Pier", children=pier))
    return node("Harbour", children=kids)


def course_blocks(course):
    blocks, names = [], []
    for o in course["children"]:
        xs = []
        h.collect_x(o, 0, xs)
        if xs:
            blocks.append((min(xs), max(xs)))
            names.append(o["name"])
    check_clear(blocks, names)
    return sorted(blocks)


# ---------------------------------------------------------------------------------------- levels


def coins_for(kind, x, y, zl, zr, zy):
    """Two coins on the line of a good jump: over the first part of the flight, off the body before it
    takes off."""
    mid = (zl + zr) / 2
    if kind == STRAIGHT:
        return [[x - 0.3, y + 3.6, 0], [x - 0.9, y + 4.2, 0]]
    if kind == BAR:
        d = mid - x
        return [[x + d * 0.45, y + 1.8, 0], [x + d * 0.62, y + 1.1, 0]]
    d = mid - x
    return [[x + d * 0.38, y + 2.2, 0], [x + d * 0.55, y + 1.6, 0]]


def level_file(jumps, base, price):
    out = []
    for kind, x, y, zl, zr, zy in jumps:
        coins = coins_for(kind, x, y, zl, zr, zy)
        out.append({
            "_jumpDirection": jump_direction(kind, x, zl),
            "_jumpType": JUMP_TYPE[kind],
            "_characterStartPosition": vec(base + x, y, 0),
            "_leftLandingPoint": vec(base + zl, zy, 0),
            "_rightLandingPoint": vec(base + zr, zy, 0),
            "_cameraMinY": 1.5,
            "_coinPositions": [vec(base + c[0], c[1], c[2]) for c in coins],
        })
    return {"_locationNumber": LOCATION_NUMBER, "_levelCompletedCountPrice": price, "jumps": out}


FIRST_CLASSIC = 16  # file numbers of this location's levels
FIRST_FREEDOM = 10


def write_levels():
    for k, jumps in enumerate(CLASSIC):
        h.write_json(f"data/levels/Classic{FIRST_CLASSIC + k:02d}.json", level_file(jumps, level_x0(k), 0))
    for k, (picks, price) in enumerate(FREEDOM):
        jumps = [(CLASSIC[lv][j], level_x0(lv)) for lv, j in picks]
        data = {"_locationNumber": LOCATION_NUMBER, "_levelCompletedCountPrice": price, "jumps": []}
        for jump, base in jumps:
            data["jumps"] += level_file([jump], base, price)["jumps"]
        h.write_json(f"data/levels/Freedom{FIRST_FREEDOM + k:02d}.json", data)


# ----------------------------------------------------------------------------------------- scene


def build():
    define_materials()
    course = build_course()
    blocks = course_blocks(course)
    x_min, x_max = course_span()
    quay_node, water = quay(x_min, x_max)
    objects = [
        # A sea breeze across the view; the town across the bay stands where the Hills have their mountains.
        *h.sky_and_weather(DAY, (x_min + x_max) / 2, fog=(40, 520), ambient=[0.42, 0.45, 0.52, 1], sun_rot=(40, 30, 0),
                           shadow_strength=0.7, wind_at=((x_min + x_max) / 2, 10, 0), wind=(1.2, 0.7, 0.4),
                           far=(f"{HARBOUR_SPRITES}/town_day.png", (85, 680), (2800, 350), DAY["town"])),
        h.clouds(),
        node("DayObjects", children=[]),
        node("Ground", ((x_min + x_max) / 2, -1, (QUAY_BACK - 50) / 2), tag=h.LANDABLE, layer=h.LEVEL_LAYER,
             comps=[h.collider((x_max - x_min + 160, 2, QUAY_BACK + 50))], children=[]),
        quay_node,
        water,
        course,
        node("Lamps", children=lamps(x_min, x_max, blocks)),
        harbour_scenery(x_min, x_max),
        terminal(x_min, x_max),
        moles(x_min, x_max),
        boat_lane(x_min, x_max),
    ]
    night = [node("Moon", (-200, 240, 900), comps=[{
        "type": "SpriteRenderer", "sprite": f"{h.SPRITES}/moon.png", "size": [110, 110], "sortingOrder": -25}])]
    night += h.night_lights
    for o in night:
        o["active"] = False
    objects.append(node("NightObjects", children=night))
    # Scenery that nothing moves: the renderer merges its meshes per material at load.
    for o in objects:
        if o["name"] in {"DayObjects", "Ground", "Quay", "Water", "Course", "Lamps", "Harbour", "Terminal", "Moles",
                         "NightObjects"}:
            o["static"] = True
    h.write_location(SCENE, objects, night)
    write_levels()


if __name__ == "__main__":
    build()
