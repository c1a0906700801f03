#!/usr/bin/env python3
"""Builds the Hills location scene (content/scenes/location_hills.json) with its meshes
(content/meshes/location/) and materials (content/materials/location/).

    python3 tools/gen_location_hills.py [content_dir]

The course is laid out by hand in COURSE below: one structure under every start point and one under
every landing zone of the levels set in this location. LocationSceneTest checks the written scene
against the level data, so a change on either side that breaks a jump fails there. Everything else
(hills, village, trees, grass, clouds) is scattered with a fixed seed, so a re-run writes the same files.

The pictures come from tools/gen_location_art.py.
"""
import json
import math
import os
import random
import sys

CONTENT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")
SCENE = "scenes/location_hills.json"
MESHES = "meshes/location"
MATERIALS = "materials/location"
SPRITES = "sprites/location"

# What the character's collision listener reads: level objects on this layer, landable tops tagged so.
LEVEL_LAYER = 9
LANDABLE = "ObstacleType0"

# Day look of the location data, so the scene shows right before the location styles it.
DAY = {
    "fog": [0.72, 0.84, 0.95, 1],
    "light": [1, 0.96, 0.88, 1],
    "light_intensity": 1.15,
    "mountains": [0.55, 0.66, 0.78, 1],
    "clouds": [1, 1, 1, 1],
    "grass": [0.36, 0.66, 0.3, 1],
}

R = random.Random(20240611)


def use_location(name, seed):
    """Points the shared writers at another location's meshes and materials (content/meshes/location_<name>,
    content/materials/location_<name>) and gives it a random stream of its own; returns that stream."""
    global MESHES, MATERIALS, R
    MESHES = f"meshes/location_{name}"
    MATERIALS = f"materials/location_{name}"
    R = random.Random(seed)
    return R


def r2(v):
    return round(v, 3)


def vec(*v):
    return [r2(x) for x in v]


# ------------------------------------------------------------------------------------ assets out

meshes_written = {}
materials = {}


def write_json(rel, data, compact=False):
    path = os.path.join(CONTENT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        if compact:
            json.dump(data, f, separators=(",", ":"))
        else:
            json.dump(data, f, indent=1)
        f.write("\n")


def material(name, color=(1, 1, 1, 1), texture=None, repeat=None, unlit=False, sway=0):
    """A material file; `repeat` is the size in metres of one texture tile on meshes whose texture
    coordinates are in metres (the box and roof meshes written here); `sway` how much the wind
    bends it."""
    m = {"color": list(color)}
    if texture:
        m["texture"] = f"{SPRITES}/{texture}"
    if repeat:
        m["tiling"] = [r2(1 / repeat), r2(1 / repeat)]
    if unlit:
        m["unlit"] = True
    if sway:
        m["sway"] = sway
    materials[name] = m
    return f"{MATERIALS}/{name}.json"


def mesh_file(name, vertices, normals, uvs, triangles):
    rel = f"{MESHES}/{name}.json"
    if rel not in meshes_written:
        meshes_written[rel] = {
            "vertices": [vec(*v) for v in vertices],
            "normals": [vec(*n) for n in normals],
            "uvs": [vec(*t) for t in uvs],
            "triangles": triangles,
        }
    return rel


def add_quad(vs, ns, us, ts, p0, p1, p2, p3, n, uv):
    base = len(vs)
    vs += [p0, p1, p2, p3]
    ns += [n] * 4
    us += uv
    a, b, c, d = base, base + 1, base + 2, base + 3
    # Counter-clockwise seen from outside: (b - a) x (c - a) along n.
    if dot(cross(sub(vs[b], vs[a]), sub(vs[c], vs[a])), n) < 0:
        b, d = d, b
    ts += [a, b, c, a, c, d]


def add_tri(vs, ns, us, ts, p0, p1, p2, n, uv):
    base = len(vs)
    vs += [p0, p1, p2]
    ns += [n] * 3
    us += uv
    a, b, c = base, base + 1, base + 2
    if dot(cross(sub(vs[b], vs[a]), sub(vs[c], vs[a])), n) < 0:
        b, c = c, b
    ts += [a, b, c]


def sub(a, b):
    return [a[0] - b[0], a[1] - b[1], a[2] - b[2]]


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def norm(a):
    l = math.sqrt(dot(a, a)) or 1
    return [a[0] / l, a[1] / l, a[2] / l]


def box_mesh(sx, sy, sz):
    """A box centred on its origin whose texture coordinates are metres on each face, so a texture
    keeps its scale on any size of box: the engine's box shape in metre texture coordinates (u along
    z, x, x and v along y, z, y on the x, y and z faces), given to renderer() in place of a mesh file."""
    return {"shape": "box", "size": vec(sx, sy, sz), "textureMetres": True}


def gable_mesh(w, rise, d):
    """A pitched roof: ridge along x at height `rise` over a base w x d, eaves at y = 0."""
    w, rise, d = r2(w), r2(rise), r2(d)
    name = f"gable_{w:g}x{rise:g}x{d:g}".replace(".", "_")
    hx, hz = w / 2, d / 2
    vs, ns, us, ts = [], [], [], []
    slope = math.hypot(hz, rise)
    for s in (1, -1):  # the two slopes
        n = norm([0, hz, s * rise])
        add_quad(vs, ns, us, ts, [-hx, 0, s * hz], [hx, 0, s * hz], [hx, rise, 0], [-hx, rise, 0], n,
                 [[0, 0], [w, 0], [w, slope], [0, slope]])
        # underside of the eaves
    for s in (1, -1):  # gable ends
        add_tri(vs, ns, us, ts, [s * hx, 0, -hz], [s * hx, 0, hz], [s * hx, rise, 0], [s, 0, 0],
                [[0, 0], [d, 0], [hz, rise]])
    add_quad(vs, ns, us, ts, [-hx, 0, -hz], [hx, 0, -hz], [hx, 0, hz], [-hx, 0, hz], [0, -1, 0],
             [[0, 0], [w, 0], [w, d], [0, d]])
    return mesh_file(name, vs, ns, us, ts)


def add_cone(vs, ns, us, ts, base_y, radius, height, segments, turn=0.0):
    tip = [0, base_y + height, 0]
    for i in range(segments):
        a0 = 2 * math.pi * (i + turn) / segments
        a1 = 2 * math.pi * (i + 1 + turn) / segments
        p0 = [radius * math.cos(a0), base_y, radius * math.sin(a0)]
        p1 = [radius * math.cos(a1), base_y, radius * math.sin(a1)]
        n = norm(cross(sub(p1, p0), sub(tip, p0)))
        if n[1] < 0:
            n = [-n[0], -n[1], -n[2]]
        add_tri(vs, ns, us, ts, p0, p1, tip, n, [[0, 0], [1, 0], [0.5, 1]])
        add_tri(vs, ns, us, ts, p0, p1, [0, base_y, 0], [0, -1, 0], [[0, 0], [1, 0], [0.5, 0.5]])


def cone_mesh(segments=9):
    """Unit cone: base radius 1 at y = 0, tip at y = 1, flat faces for a cut look."""
    vs, ns, us, ts = [], [], [], []
    add_cone(vs, ns, us, ts, 0, 1, 1, segments)
    return mesh_file("cone", vs, ns, us, ts)


# The three tiers of a pine one unit tall, in one mesh: one renderer per tree.
PINE_TIERS = [(0.18, 0.30, 0.5), (0.42, 0.234, 0.4), (0.64, 0.156, 0.36)]


def pine_mesh(segments=9):
    vs, ns, us, ts = [], [], [], []
    for k, (base, radius, height) in enumerate(PINE_TIERS):
        add_cone(vs, ns, us, ts, base, radius, height, segments, turn=k * 0.37)
    return mesh_file("pine", vs, ns, us, ts)


# ----------------------------------------------------------------------------------- scene nodes


# Roots of the scenery that no code moves (drifting clouds, the sky and the car stay out).
STATIC_ROOTS = {"DayObjects", "Ground", "Hills", "Course", "Scenery", "NightObjects"}


def node(name, pos=None, rot=None, scale=None, comps=None, children=None, tag=None, layer=None, active=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = vec(*pos)
    if rot is not None:
        o["rotation"] = vec(*rot)
    if scale is not None:
        o["scale"] = vec(*scale)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def renderer(mat=None, mesh=None, shadows=True, **shape):
    """A mesh renderer of a mesh file, of a shape given as fields (box_mesh) or of shape=..."""
    c = {"type": "MeshRenderer"}
    if isinstance(mesh, dict):
        c.update(mesh)
    elif mesh:
        c["mesh"] = mesh
    c.update({k: (vec(*v) if isinstance(v, (list, tuple)) else v) for k, v in shape.items()})
    if isinstance(mat, str):
        c["material"] = mat
    elif mat is not None:
        c["color"] = list(mat)
    if not shadows:
        c["castShadows"] = False
    return c


def collider(size, center=(0, 0, 0)):
    c = {"type": "BoxCollider", "size": vec(*size)}
    if any(center):
        c["center"] = vec(*center)
    return c


def tbox(name, center, size, mat, rot=None, shadows=True):
    """A textured box (metre texture coordinates)."""
    return node(name, center, rot, comps=[renderer(mat, box_mesh(*size), shadows)])


# Visible scenery a falling body can reach is solid. Thin parts (rails, posts) get a collider of at
# least this thickness, so a fast ragdoll part cannot pass through between two physics steps.
MIN_COLLIDER_THICKNESS = 0.2


def made_solid(n, size, tag, thicken=True):
    n["components"].append(collider(tuple(max(v, MIN_COLLIDER_THICKNESS) if thicken else v for v in size)))
    n["tag"] = tag
    n["layer"] = LEVEL_LAYER
    return n


def stbox(name, center, size, mat, rot=None, tag="Untagged"):
    """A textured box that is also a static collider of its own size (thickened when thin)."""
    return made_solid(tbox(name, center, size, mat, rot), size, tag)


def scbox(name, center, size, color, rot=None, tag="Untagged", thicken=True):
    """A plain coloured box that is also a static collider (a surface keeps its own height: thicken=False)."""
    return made_solid(cbox(name, center, size, color, rot), size, tag, thicken)


def cbox(name, center, size, color, rot=None, shadows=True):
    """A plain coloured box."""
    return node(name, center, rot, comps=[renderer(color, shape="box", size=size, shadows=shadows)])


def solid(name, x0, x1, top, z0, z1, children, bottom=0.0, tag=LANDABLE):
    """A static collider spanning x0..x1, bottom..top, z0..z1, holding the visuals as children
    (positioned relative to the centre of its base)."""
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    h = top - bottom
    return node(name, (cx, bottom, cz), tag=tag, layer=LEVEL_LAYER,
                comps=[collider((x1 - x0, h, z1 - z0), (0, h / 2, 0))], children=children)


# --------------------------------------------------------------------------------------- materials

M = {}


def define_materials():
    M["grass"] = material("grass", texture="tex_grass.png", repeat=6)
    M["hill_grass"] = material("hill_grass", (0.84, 0.92, 0.8, 1), "tex_grass.png", repeat=14)
    M["dirt"] = material("dirt", texture="tex_dirt.png", repeat=3)
    M["wood"] = material("wood", texture="tex_wood.png", repeat=1.2)
    M["wood_dark"] = material("wood_dark", (0.62, 0.55, 0.5, 1), "tex_wood.png", repeat=1.2)
    M["wood_grey"] = material("wood_grey", (0.78, 0.76, 0.74, 1), "tex_wood.png", repeat=1.6)
    M["stone"] = material("stone", texture="tex_stone.png", repeat=1.8)
    M["stone_warm"] = material("stone_warm", (1.0, 0.93, 0.82, 1), "tex_stone.png", repeat=1.8)
    M["rock"] = material("rock", texture="tex_rock.png", repeat=3.5)
    M["boulder"] = material("boulder", (0.85, 0.84, 0.82, 1), "tex_rock.png")
    M["roof_tiles"] = material("roof_tiles", texture="tex_roof.png", repeat=2.2)
    M["roof_slate"] = material("roof_slate", (0.42, 0.58, 0.75, 1), "tex_roof.png", repeat=2.2)
    M["roof_flat"] = material("roof_flat", (0.72, 0.66, 0.58, 1), "tex_stone.png", repeat=2.5)
    M["plaster_white"] = material("plaster_white", texture="tex_plaster.png", repeat=3)
    M["plaster_cream"] = material("plaster_cream", (1.0, 0.9, 0.72, 1), "tex_plaster.png", repeat=3)
    M["plaster_rose"] = material("plaster_rose", (1.0, 0.8, 0.74, 1), "tex_plaster.png", repeat=3)
    M["plaster_sky"] = material("plaster_sky", (0.82, 0.9, 0.98, 1), "tex_plaster.png", repeat=3)
    M["bark"] = material("bark", texture="tex_bark.png")
    M["leaves"] = material("leaves", texture="tex_leaves.png", sway=LEAF_SWAY)
    M["leaves_light"] = material("leaves_light", (1.15, 1.1, 0.8, 1), "tex_leaves.png", sway=LEAF_SWAY)
    M["pine"] = material("pine", (0.55, 0.8, 0.62, 1), "tex_leaves.png", sway=LEAF_SWAY)
    M["road"] = material("road", (0.82, 0.74, 0.62, 1), "tex_dirt.png", repeat=2.5)
    for paint, colour in CAR_PAINTS.items():
        M["car_" + paint] = material("car_" + paint, colour)
    M["car_glass"] = material("car_glass", (0.16, 0.2, 0.26, 1))
    M["car_trim"] = material("car_trim", (0.75, 0.75, 0.74, 1))
    M["car_tyre"] = material("car_tyre", (0.09, 0.09, 0.1, 1))
    M["headlight"] = material("headlight", (1.0, 0.95, 0.75, 1), unlit=True)
    M["window_light"] = material("window_light", (1.0, 0.82, 0.45, 1), unlit=True)
    M["lamp_light"] = material("lamp_light", (1.0, 0.9, 0.6, 1), unlit=True)


# How much the wind bends leaves and needles, and grass tufts (a sprite's top edge is much lower).
LEAF_SWAY = 1.0
GRASS_SWAY = 6.0

# The car's paints: the road gives it one of these at random for each drive.
CAR_PAINTS = {"red": (0.78, 0.12, 0.1, 1), "blue": (0.12, 0.3, 0.7, 1), "yellow": (0.95, 0.75, 0.15, 1),
              "white": (0.92, 0.92, 0.9, 1)}

GLASS = (0.22, 0.32, 0.42, 1)
FRAME = (0.93, 0.91, 0.86, 1)
SHUTTERS = [(0.25, 0.45, 0.32, 1), (0.28, 0.4, 0.62, 1), (0.62, 0.28, 0.22, 1)]
IRON = (0.2, 0.2, 0.22, 1)

night_lights = []  # world-placed glowing windows and lamps, shown by night only


# --------------------------------------------------------------------------------- building parts


def window(name, x, y, z_front, shutter, w=0.9, h=1.15, light=True):
    """A window on a wall facing -z whose outer face is at z_front; the light goes into night_lights."""
    parts = [
        cbox(name + "Frame", (x, y, z_front - 0.02), (w + 0.16, h + 0.16, 0.04), FRAME, shadows=False),
        cbox(name + "Glass", (x, y, z_front - 0.045), (w, h, 0.03), GLASS, shadows=False),
        cbox(name + "Sill", (x, y - h / 2 - 0.1, z_front - 0.08), (w + 0.3, 0.08, 0.16), FRAME),
    ]
    if shutter:
        for s in (-1, 1):
            parts.append(cbox(f"{name}Shutter{'L' if s < 0 else 'R'}", (x + s * (w / 2 + 0.3), y, z_front - 0.03),
                              (0.42, h + 0.1, 0.05), shutter, shadows=False))
    if light:
        night_lights.append(node(name + "Light", (x, y, z_front - 0.065),
                                 comps=[renderer(M["window_light"], shape="quad", size=[w, h, 0], shadows=False)]))
    return parts


def door(name, x, z_front, color, h=2.6):
    return [
        cbox(name + "Frame", (x, h / 2 + 0.08, z_front - 0.02), (1.5, h + 0.16, 0.04), FRAME, shadows=False),
        tbox(name, (x, h / 2, z_front - 0.05), (1.25, h, 0.06), color, shadows=False),
        scbox(name + "Step", (x, 0.08, z_front - 0.3), (1.8, 0.16, 0.6), (0.6, 0.58, 0.55, 1)),
    ]


# ------------------------------------------------------------------------------ course structures
#
# Right jumps take off over the +x edge of their start, left jumps over the -x edge; the start point
# stands EDGE inside that edge. Landing surfaces reach past both ends of their zone, so a landing a
# little short or long still stands on them (and counts as a miss, not a fall).

EDGE = 0.6
DEPTH = 1.8  # course structures reach z = -DEPTH at the front


def span(x, width, direction):
    return (x + EDGE - width, x + EDGE) if direction > 0 else (x - EDGE, x - EDGE + width)


def wood_tower(name, x, top, direction, width=3.2):
    x0, x1 = span(x, width, direction)
    cx = (x0 + x1) / 2
    d = 3.6
    kids = []
    deck = node(name + "Deck", (cx, top - 0.3, 0), tag=LANDABLE, layer=LEVEL_LAYER,
                comps=[collider((x1 - x0, 0.3, d), (0, 0.15, 0))],
                children=[tbox("Boards", (0, 0.15, 0), (x1 - x0, 0.3, d), M["wood"])])
    kids.append(deck)
    post_h = top - 0.3
    for i, (px, pz) in enumerate([(x0 + 0.2, -d / 2 + 0.2), (x1 - 0.2, -d / 2 + 0.2), (x0 + 0.2, d / 2 - 0.2),
                                  (x1 - 0.2, d / 2 - 0.2)]):
        kids.append(node(f"{name}Post{i + 1}", (px, 0, pz), tag="Untagged", layer=LEVEL_LAYER,
                         comps=[collider((0.3, post_h, 0.3), (0, post_h / 2, 0))],
                         children=[tbox("Beam", (0, post_h / 2, 0), (0.3, post_h, 0.3), M["wood_dark"])]))
    # Cross braces on the front and back faces.
    span_x = x1 - x0 - 0.4
    brace_len = math.hypot(span_x, post_h)
    ang = math.degrees(math.atan2(post_h, span_x))
    for z, s in ((-d / 2 + 0.05, 1), (d / 2 - 0.05, -1)):
        kids.append(tbox(f"{name}Brace{'Front' if z < 0 else 'Back'}", (cx, post_h / 2, z),
                         (brace_len, 0.16, 0.08), M["wood_dark"], rot=(0, 0, s * ang)))
    kids.append(stbox(name + "Girt", (cx, post_h * 0.45, -d / 2 + 0.1), (x1 - x0 - 0.1, 0.18, 0.1), M["wood_dark"]))
    # Railing on the side away from the jump, a ladder on the far face.
    back_x = x0 + 0.1 if direction > 0 else x1 - 0.1
    kids.append(stbox(name + "RailTop", (back_x, top + 1.0, 0), (0.1, 0.1, d), M["wood"]))
    kids.append(stbox(name + "RailMid", (back_x, top + 0.5, 0), (0.08, 0.08, d), M["wood"]))
    for z in (-d / 2 + 0.1, 0, d / 2 - 0.1):
        kids.append(stbox(f"{name}RailPost{z:+.0f}", (back_x, top + 0.5, z), (0.12, 1.0, 0.12), M["wood_dark"]))
    lx = cx
    for side in (-0.35, 0.35):
        kids.append(tbox(f"{name}LadderRail{'L' if side < 0 else 'R'}", (lx + side, top / 2 + 0.3, d / 2 + 0.15),
                         (0.08, top + 0.6, 0.08), M["wood_dark"]))
    for k in range(int(top / 0.45)):
        kids.append(cbox(f"{name}Rung{k + 1}", (lx, 0.4 + k * 0.45, d / 2 + 0.15), (0.7, 0.06, 0.06),
                         (0.45, 0.32, 0.2, 1)))
    # A pennant on the back rail.
    kids.append(cbox(name + "Mast", (back_x, top + 1.6, d / 2 - 0.1), (0.06, 2.2, 0.06), IRON))
    kids.append(cbox(name + "Pennant", (back_x + 0.35 * direction * -1, top + 2.45, d / 2 - 0.1), (0.7, 0.4, 0.02),
                     (0.85, 0.2, 0.2, 1), shadows=False))
    return node(name, children=kids)


def rock(name, x, top, direction):
    """A rocky outcrop: a crown block under the turf, on wider, slightly turned strata."""
    x0, x1 = span(x, 4.2, direction)
    w = x1 - x0
    d = 3.8
    crown = min(1.4, top * 0.35)
    kids = [
        tbox("Crown", (0, top - 0.2 - crown / 2, 0), (w, crown, d), M["rock"]),
        tbox("GrassTop", (0, top - 0.1, 0), (w + 0.1, 0.2, d + 0.1), M["grass"]),
    ]
    # Strata below the crown, each a little wider and turned, stepping out at the back.
    y = top - 0.2 - crown
    for i, (grow, turn, shift) in enumerate([(0.25, 3.5, -0.15), (0.55, -2.5, -0.35), (0.8, 2.0, -0.5)]):
        h = y / (3 - i)
        kids.append(stbox(f"Stratum{i + 1}", (shift * direction, y - h / 2, 0.1 * (i + 1)),
                          (w + grow, h + 0.02, d + grow * 0.6), M["rock"], rot=(0, turn, 0), tag=LANDABLE))
        y -= h
    # A lower shelf at the back and boulders at the foot.
    kids.append(stbox("Shelf", ((-w / 2 - 0.6) * direction, top * 0.3, 0.5), (1.6, top * 0.6, 2.8), M["rock"],
                      rot=(0, 8, 0), tag=LANDABLE))
    for i, (dx, dz, r) in enumerate([(-1.5, -2.5, 0.75), (0.4, -2.6, 0.5), (1.9, -2.2, 0.6), (-2.6, 1.2, 1.1)]):
        # A box inside the squashed ball stands for it.
        kids.append(node(f"Boulder{i + 1}", (dx * direction, r * 0.5, dz), (0, R.uniform(0, 90), 0),
                         (r * 2.2, r * 1.4, r * 1.8), tag="Untagged", layer=LEVEL_LAYER,
                         comps=[renderer(M["boulder"], shape="sphere", radius=0.5), collider((0.75, 0.75, 0.75))]))
    return solid(name, x0, x1, top, -d / 2, d / 2, kids)


def house(name, x, top, direction, plaster, shutter):
    """A flat-roofed town house whose roof is the start."""
    width = 5.2
    x0, x1 = span(x, width, direction)
    z0, z1 = -DEPTH, 4.2
    w, d = x1 - x0, z1 - z0
    cz = (z0 + z1) / 2
    roof_t = 0.35
    wall_h = top - roof_t
    kids = [
        tbox("Walls", (0, wall_h / 2, 0), (w - 0.2, wall_h, d - 0.2), plaster),
        tbox("Plinth", (0, 0.35, 0), (w - 0.1, 0.7, d - 0.1), M["stone"]),
        tbox("Roof", (0, top - roof_t / 2, 0), (w, roof_t, d), M["roof_flat"]),
        tbox("Cornice", (0, wall_h - 0.12, 0), (w - 0.05, 0.24, d - 0.05), M["stone_warm"]),
        stbox("Chimney", ((-w / 2 + 0.7) * direction, top + 0.7, d / 2 - 0.8), (0.7, 1.4, 0.7), M["stone_warm"]),
    ]
    front = -d / 2 + 0.1  # the wall face, relative to the collider's centre
    n_before = len(night_lights)
    parts = []
    door_x = (w / 2 - 1.3) * -direction
    parts += door(name + "Door", door_x, front, M["wood_dark"])
    floors = [1.5, wall_h - 1.1] if wall_h > 4 else [1.5]
    for f, wy in enumerate(floors):
        for c, wx in enumerate((-1.4, 1.4)):
            if f == 0 and abs(wx - door_x) < 1.5:
                continue
            parts += window(f"{name}Window{f + 1}{c + 1}", wx, wy, front, shutter)
    # The night lights were built relative to the house; place them in the world.
    for lamp in night_lights[n_before:]:
        p = lamp["position"]
        lamp["position"] = vec(p[0] + (x0 + x1) / 2, p[1], p[2] + cz)
    kids += parts
    return solid(name, x0, x1, top, z0, z1, kids)


def terrace(name, x0, x1, top, stone=None):
    z0, z1 = -2.2, 2.4
    w, d = x1 - x0, z1 - z0
    kids = [
        tbox("Wall", (0, (top - 0.12) / 2, 0), (w, top - 0.12, d), stone or M["stone"]),
        tbox("Turf", (0, top - 0.06, 0), (w + 0.06, 0.12, d + 0.06), M["grass"]),
        stbox("Coping", (0, top - 0.16, -d / 2 - 0.02), (w + 0.08, 0.1, 0.1), M["stone_warm"]),
    ]
    return solid(name, x0, x1, top, z0, z1, kids)


def deck(name, x0, x1, top):
    z0, z1 = -2.2, 2.4
    w, d = x1 - x0, z1 - z0
    kids = [
        tbox("Boards", (0, top - 0.06, 0), (w, 0.12, d), M["wood"]),
        tbox("Skirt", (0, (top - 0.12) / 2, -d / 2 + 0.05), (w - 0.1, top - 0.12, 0.1), M["wood_dark"]),
        tbox("SkirtBack", (0, (top - 0.12) / 2, d / 2 - 0.05), (w - 0.1, top - 0.12, 0.1), M["wood_dark"]),
    ]
    for i, dx in enumerate((-w / 2 + 0.15, 0, w / 2 - 0.15)):
        kids.append(tbox(f"Joist{i + 1}", (dx, (top - 0.12) / 2, 0), (0.2, top - 0.12, d - 0.2), M["wood_dark"]))
    return solid(name, x0, x1, top, z0, z1, kids)


def cottage_flat(name, x0, x1, top, plaster, shutter):
    """A low cottage with a flat roof to land on."""
    z0, z1 = -2.2, 3.6
    w, d = x1 - x0, z1 - z0
    cz = (z0 + z1) / 2
    roof_t = 0.3
    kids = [
        tbox("Walls", (0, (top - roof_t) / 2, 0), (w - 0.2, top - roof_t, d - 0.2), plaster),
        tbox("Plinth", (0, 0.3, 0), (w - 0.1, 0.6, d - 0.1), M["stone"]),
        tbox("Roof", (0, top - roof_t / 2, 0), (w, roof_t, d), M["roof_flat"]),
    ]
    front = -d / 2 + 0.1
    n_before = len(night_lights)
    parts = door(name + "Door", -w / 2 + 1.3, front, M["wood_dark"], h=min(2.4, top - 0.5))
    parts += window(name + "Window1", 0.6, top * 0.52, front, shutter, w=0.8, h=0.9)
    parts += window(name + "Window2", w / 2 - 1.1, top * 0.52, front, shutter, w=0.8, h=0.9)
    for lamp in night_lights[n_before:]:
        p = lamp["position"]
        lamp["position"] = vec(p[0] + (x0 + x1) / 2, p[1], p[2] + cz)
    kids += parts
    return solid(name, x0, x1, top, z0, z1, kids)


def shed(name, x0, x1, top):
    z0, z1 = -2.2, 2.6
    w, d = x1 - x0, z1 - z0
    kids = [
        tbox("Walls", (0, (top - 0.2) / 2, 0), (w - 0.2, top - 0.2, d - 0.2), M["wood_grey"]),
        tbox("Roof", (0, top - 0.1, 0), (w, 0.2, d), M["roof_flat"]),
        tbox("Door", (w / 2 - 1.4, (top - 0.4) / 2, -d / 2 + 0.06), (1.6, top - 0.4, 0.06), M["wood_dark"]),
        cbox("DoorBraceA", (w / 2 - 1.4, (top - 0.4) / 2, -d / 2 + 0.02), (1.7, 0.1, 0.03), (0.35, 0.25, 0.16, 1),
             rot=(0, 0, 38)),
        stbox("Crates", (-w / 2 + 0.8, 0.45, -d / 2 - 0.5), (0.9, 0.9, 0.9), M["wood"]),
        stbox("Crates2", (-w / 2 + 1.5, 0.35, -d / 2 - 0.45), (0.7, 0.7, 0.7), M["wood"], rot=(0, 15, 0)),
    ]
    return solid(name, x0, x1, top, z0, z1, kids)


def stone_tower(name, x, top, direction, width=3.4):
    x0, x1 = span(x, width, direction)
    d = 3.6
    kids = [
        tbox("Body", (0, (top - 0.4) / 2, 0), (x1 - x0 - 0.3, top - 0.4, d - 0.3), M["stone"]),
        tbox("Cap", (0, top - 0.2, 0), (x1 - x0, 0.4, d), M["stone_warm"]),
        tbox("Base", (0, 0.3, 0), (x1 - x0 + 0.2, 0.6, d + 0.2), M["stone_warm"]),
    ]
    return solid(name, x0, x1, top, -d / 2, d / 2, kids)


def watchtower(name, x, top, direction):
    """A tall stone tower with a timber platform on top."""
    x0, x1 = span(x, 3.8, direction)
    cx = (x0 + x1) / 2
    d = 3.8
    body_top = top - 0.3
    kids = [
        node(name + "Masonry", (cx, 0, 0), tag="Untagged", layer=LEVEL_LAYER,
             comps=[collider((3.2, body_top, 3.2), (0, body_top / 2, 0))],
             children=[
                 tbox("Body", (0, body_top / 2, 0), (3.2, body_top, 3.2), M["stone"]),
                 stbox("Band", (0, body_top * 0.5, 0), (3.35, 0.3, 3.35), M["stone_warm"]),
                 stbox("Base", (0, 0.5, 0), (3.6, 1.0, 3.6), M["stone_warm"]),
                 tbox("Door", (0, 1.3, -1.62), (1.1, 2.2, 0.06), M["wood_dark"]),
                 cbox("Slit1", (0, body_top * 0.35, -1.62), (0.25, 0.9, 0.04), (0.1, 0.1, 0.12, 1)),
                 cbox("Slit2", (0, body_top * 0.7, -1.62), (0.25, 0.9, 0.04), (0.1, 0.1, 0.12, 1)),
             ]),
        node(name + "Platform", (cx, body_top, 0), tag=LANDABLE, layer=LEVEL_LAYER,
             comps=[collider((x1 - x0, 0.3, d), (0, 0.15, 0))],
             children=[tbox("Boards", (0, 0.15, 0), (x1 - x0, 0.3, d), M["wood"])]),
    ]
    # Brackets under the overhang.
    for sx in (-1, 1):
        for sz in (-1, 1):
            kids.append(stbox(f"{name}Bracket{'LR'[sx > 0]}{'FB'[sz > 0]}", (cx + sx * 1.72, body_top - 0.4, sz * 1.72),
                              (0.16, 0.8, 0.16), M["wood_dark"]))
    back_x = x0 + 0.1 if direction > 0 else x1 - 0.1
    kids.append(stbox(name + "RailTop", (back_x, top + 1.0, 0), (0.1, 0.1, d), M["wood"]))
    kids.append(stbox(name + "RailBack", (cx, top + 1.0, d / 2 - 0.05), (x1 - x0, 0.1, 0.1), M["wood"]))
    for z in (-d / 2 + 0.1, 0, d / 2 - 0.1):
        kids.append(stbox(f"{name}RailPost{z:+.0f}", (back_x, top + 0.5, z), (0.12, 1.0, 0.12), M["wood_dark"]))
    kids.append(cbox(name + "Mast", (back_x, top + 2.0, d / 2 - 0.1), (0.07, 3.0, 0.07), IRON))
    kids.append(cbox(name + "Banner", (back_x + 0.55 * -direction, top + 3.1, d / 2 - 0.1), (1.1, 0.6, 0.02),
                     (0.95, 0.75, 0.2, 1), shadows=False))
    return node(name, children=kids)


def bar_frame(name, x, bar_y, base_top=1.5, base_mat=None):
    """The horizontal bar on its posts, on a stone base kept clear of the swing (low here; a rooftop
    elsewhere). The posts stand well apart, so the one nearer the camera does not hide the swinging
    body, and only the far one is guyed."""
    post_z = 2.4
    kids = [
        solid(name + "Base", x - 3.2, x + 1.6, base_top, -2.8, 2.8, [
            tbox("Stone", (0, base_top / 2, 0), (4.8, base_top, 5.6), base_mat or M["stone"]),
            tbox("Coping", (0, base_top - 0.06, 0), (4.9, 0.12, 5.7), M["stone_warm"]),
        ]),
        node(name + "Bar", (x, bar_y, 0), tag="Untagged", layer=LEVEL_LAYER, comps=[collider((0.09, 0.09, 2 * post_z))],
             children=[node("Steel", rot=(90, 0, 0),
                            comps=[renderer((0.82, 0.84, 0.86, 1), shape="cylinder", radius=0.04,
                                            height=2 * post_z)])]),
    ]
    post_h = bar_y + 0.3 - base_top
    for s in (-1, 1):
        kids.append(node(f"{name}Post{'Front' if s < 0 else 'Back'}", (x, base_top, s * post_z), tag="Untagged",
                         layer=LEVEL_LAYER, comps=[collider((0.2, post_h, 0.2), (0, post_h / 2, 0))],
                         children=[node("Pipe", (0, post_h / 2, 0),
                                        comps=[renderer((0.75, 0.2, 0.18, 1), shape="cylinder", radius=0.07,
                                                        height=post_h)]),
                                   node("Cap", (0, post_h, 0), tag="Untagged", layer=LEVEL_LAYER,
                                        comps=[renderer((0.3, 0.3, 0.32, 1), shape="sphere", radius=0.12),
                                               collider((0.2, 0.2, 0.2))])]))
        if s < 0:
            continue
        # Guy wires to the base corners keep the far post up.
        for gx in (-1, 1):
            top_p = (x, bar_y + 0.2, s * post_z)
            foot = (x + gx * 1.5, base_top, s * (post_z + 0.2))
            dx, dy, dz = foot[0] - top_p[0], foot[1] - top_p[1], foot[2] - top_p[2]
            length = math.sqrt(dx * dx + dy * dy + dz * dz)
            mid = ((top_p[0] + foot[0]) / 2, (top_p[1] + foot[1]) / 2, (top_p[2] + foot[2]) / 2)
            ang = math.degrees(math.atan2(dx, -dy))
            kids.append(cbox(f"{name}Wire{'FB'[s > 0]}{'LR'[gx > 0]}", mid, (0.025, length, 0.025), IRON,
                             rot=(0, 0, ang), shadows=False))
    kids.append(scbox(name + "Mat", (x, base_top + 0.05, 0), (2.4, 0.1, 2.4), (0.25, 0.42, 0.72, 1), tag=LANDABLE,
                      thicken=False))
    return node(name, children=kids)


# The course: where each start point and landing zone of the levels set in this location stands.
#   level 1 (and the tutorial): x 0..50, level 2: x 100..170, level 3: x 200..290, level 4: x 315..390,
#   level 5: x 415..511; the freedom levels reuse jumps of the classic ones.
def build_course():
    ps, sh = M, SHUTTERS
    c = [
        # Level 1
        wood_tower("StartTower00", 0, 3, +1),
        node("LandingMeadow05", (5, 0.012, 0), comps=[renderer(M["dirt"], box_mesh(6.5, 0.02, 4.4), shadows=False)]),
        rock("StartRock20", 20, 4, +1),
        deck("LandingDeck25", 23, 29, 0.5),
        house("StartHouse40", 40, 5, +1, ps["plaster_cream"], sh[0]),
        terrace("LandingTerrace46", 43.5, 49.5, 1),
        # Level 2
        rock("StartRock100", 100, 4, +1),
        deck("LandingDeck105", 103, 108.5, 0.5),
        wood_tower("StartTower120", 120, 4, -1),
        terrace("LandingTerrace114", 111.5, 117.5, 1),
        house("StartHouse140", 140, 6, +1, ps["plaster_sky"], sh[2]),
        terrace("LandingTerrace146", 143.5, 149.5, 1, M["stone_warm"]),
        # Straight jumps come down where they took off: their towers are wide enough to land on.
        wood_tower("StartTower160", 160, 3, +1, width=4.4),
        terrace("LandingTerrace165", 162.5, 168.5, 1),
        # Level 3
        house("StartHouse200", 200, 5, +1, ps["plaster_rose"], sh[1]),
        terrace("LandingTerrace206", 203.5, 209.5, 1),
        bar_frame("HorizontalBar220", 220, 6),
        cottage_flat("LandingCottage225", 222.6, 228.5, 3, ps["plaster_white"], sh[0]),
        house("StartHouse240", 240, 5, -1, ps["plaster_white"], sh[1]),
        deck("LandingDeck234", 231, 236.5, 0.5),
        stone_tower("StartTower260", 260, 4, +1, width=4.4),
        shed("LandingShed265", 262.5, 268.5, 2),
        watchtower("StartWatchtower280", 280, 8, +1),
        terrace("LandingTerrace287", 284.5, 290.5, 1, M["stone_warm"]),
        # Level 4
        house("StartHouse320", 320, 6, +1, ps["plaster_cream"], sh[2]),
        terrace("LandingTerrace326", 324, 330, 1),
        stone_tower("StartTower340", 340, 5, +1, width=4.4),
        wood_tower("StartTower360", 360, 5, -1),
        deck("LandingDeck354", 351.5, 357.5, 0.5),
        bar_frame("HorizontalBar380", 380, 7),
        cottage_flat("LandingCottage385", 382.6, 389, 3.5, ps["plaster_rose"], sh[1]),
        # Level 5
        watchtower("StartWatchtower420", 420, 9, +1),
        terrace("LandingTerrace427", 424.5, 431, 1, M["stone_warm"]),
        bar_frame("HorizontalBar440", 440, 7),
        shed("LandingShed445", 442.6, 448.5, 2),
        stone_tower("StartTower460", 460, 6, +1, width=4.4),
        house("StartHouse480", 480, 6, -1, ps["plaster_sky"], sh[0]),
        deck("LandingDeck473", 470.5, 476.5, 0.5),
        watchtower("StartWatchtower500", 500, 10, +1),
        terrace("LandingTerrace508", 505, 511, 1),
    ]
    return node("Course", children=c)


# Free strips of the course (no structure there), for scenery at the front.
def course_blocks():
    blocks = []
    for o in build_course_cache["children"]:
        xs = []
        collect_x(o, 0, xs)
        if xs:
            blocks.append((min(xs), max(xs)))
    return blocks


def collect_x(o, ox, xs):
    p = o.get("position", [0, 0, 0])
    x = ox + p[0]
    for comp in o.get("components", []):
        if comp["type"] == "BoxCollider":
            c = comp.get("center", [0, 0, 0])
            xs += [x + c[0] - comp["size"][0] / 2, x + c[0] + comp["size"][0] / 2]
    for ch in o.get("children", []):
        collect_x(ch, x, xs)


build_course_cache = None


# ------------------------------------------------------------------------------------- landscape

X_MIN, X_MAX = -60.0, 560.0  # the course and a margin on both sides


def hill_height(x, z):
    """Height of the background hills; flat up to z = 34, rolling further back."""
    if z < 34:
        return -0.3
    t = min(1.0, (z - 34) / 160)
    t = t * t * (3 - 2 * t)
    rolling = (math.sin(x / 47.0 + 1.3) * 0.5 + 0.5) * 0.55 + (math.sin(x / 23.0 + z / 31.0) * 0.5 + 0.5) * 0.3
    rolling += (math.sin(x / 130.0 - z / 90.0 + 2.0) * 0.5 + 0.5) * 0.6
    near = min(1.0, (z - 34) / 14)  # a gentle rise out of the meadow
    return 0.05 + near * (0.8 + t * (3 + rolling * 15))


def terrain():
    xs = [X_MIN - 400 + i * 12 for i in range(int((X_MAX - X_MIN + 800) / 12) + 1)]
    zs = [32 + i * 9 for i in range(34)]
    vs, ns, us, ts = [], [], [], []
    cols = len(xs)
    for z in zs:
        for x in xs:
            y = hill_height(x, z)
            vs.append([x, y, z])
            e = 1.0
            dx = hill_height(x + e, z) - hill_height(x - e, z)
            dz = hill_height(x, z + e) - hill_height(x, z - e)
            ns.append(norm([-dx, 2 * e, -dz]))
            us.append([x, z])
    for j in range(len(zs) - 1):
        for i in range(cols - 1):
            a = j * cols + i
            b = a + 1
            c = a + cols + 1
            d = a + cols
            # Counter-clockwise seen from above.
            ts += [a, d, c, a, c, b]
    return mesh_file("hills_terrain", vs, ns, us, ts)


def round_tree(name, x, z, scale=1.0, y=0.0):
    h = R.uniform(2.6, 3.6) * scale
    kids = [node("Trunk", (0, h / 2, 0), comps=[renderer(M["bark"], shape="cylinder", radius=0.22 * scale, height=h)])]
    for i in range(3):
        r = R.uniform(1.3, 1.9) * scale
        kids.append(node(f"Crown{i + 1}", (R.uniform(-0.7, 0.7) * scale, h + R.uniform(-0.2, 1.2) * scale,
                                           R.uniform(-0.6, 0.6) * scale), (0, R.uniform(0, 180), 0),
                         (r, r * 0.85, r),
                         comps=[renderer(M["leaves"] if i != 1 else M["leaves_light"], shape="sphere", radius=1)]))
    return node(name, (x, y, z), children=kids)


def pine(name, x, z, scale=1.0, y=0.0, trunk=True):
    """A pine h tall; far ones go without a trunk (it does not show) and cast no shadow."""
    h = R.uniform(5.0, 7.5) * scale
    kids = []
    if trunk:
        # Under the scaled tree: sizes in tree units.
        kids.append(node("Trunk", (0, 0.12, 0), comps=[renderer(M["bark"], shape="cylinder", radius=0.03,
                                                                height=0.24)]))
    return node(name, (x, y, z), (0, R.uniform(0, 120), 0), (h, h, h),
                comps=[renderer(M["pine"], pine_mesh(), trunk)], children=kids)


def bush(name, x, z, s=1.0):
    kids = []
    for i in range(3):
        r = R.uniform(0.45, 0.75) * s
        kids.append(node(f"Leaf{i + 1}", (R.uniform(-0.6, 0.6) * s, r * 0.6, R.uniform(-0.3, 0.3) * s), None,
                         (r * 1.3, r, r * 1.1), comps=[renderer(M["leaves"], shape="sphere", radius=1)]))
    return node(name, (x, 0, z), children=kids)


def fence(name, x0, x1, z):
    kids = []
    n = max(1, int((x1 - x0) / 2.0))
    for i in range(n + 1):
        x = x0 + (x1 - x0) * i / n - (x0 + x1) / 2
        kids.append(tbox(f"Post{i + 1}", (x, 0.55, 0), (0.14, 1.1, 0.14), M["wood_grey"]))
    for k, y in enumerate((0.45, 0.9)):
        kids.append(tbox(f"Rail{k + 1}", (0, y, 0.0), (x1 - x0, 0.1, 0.06), M["wood_grey"]))
    return node(name, ((x0 + x1) / 2, 0, z), children=kids)


def cottage(name, x, z, w, d, plaster, roof, shutter, storeys=1):
    """A background cottage with a pitched roof, front facing the camera."""
    wall_h = 2.9 * storeys + 0.3
    rise = d * 0.42
    kids = [
        tbox("Walls", (0, wall_h / 2, 0), (w, wall_h, d), plaster),
        tbox("Plinth", (0, 0.3, 0), (w + 0.1, 0.6, d + 0.1), M["stone"]),
        node("Roof", (0, wall_h, 0), comps=[renderer(roof, gable_mesh(w + 0.8, rise, d + 0.9))]),
        tbox("Chimney", (w * 0.28, wall_h + rise * 0.75, d * 0.15), (0.6, rise * 0.9, 0.6), M["stone_warm"]),
    ]
    front = -d / 2
    n_before = len(night_lights)
    parts = door(name + "Door", -w / 2 + 1.2, front, M["wood_dark"], h=2.4)
    for s in range(storeys):
        y = 1.6 + s * 2.9
        for i, wx in enumerate((0.4, w / 2 - 1.1)):
            parts += window(f"{name}Window{s + 1}{i + 1}", wx, y, front, shutter, w=0.8, h=1.0,
                            light=R.random() < 0.75)
    for lamp in night_lights[n_before:]:
        p = lamp["position"]
        lamp["position"] = vec(p[0] + x, p[1], p[2] + z)
    kids += parts
    return node(name, (x, 0, z), (0, 0, 0), children=kids)


def haystack(name, x, z):
    r = R.uniform(0.8, 1.1)
    return node(name, (x, 0, z), children=[
        node("Bale", (0, r, 0), (90, R.uniform(0, 60), 0),
             comps=[renderer((0.86, 0.72, 0.38, 1), shape="cylinder", radius=r, height=1.4)])])


def windmill(name, x, z):
    y = 0
    kids = [
        node("Tower", (0, 5, 0), scale=(1, 1, 1),
             comps=[renderer(M["plaster_white"], shape="cylinder", radius=1.9, height=10)]),
        node("Cap", (0, 10.6, 0), (0, 0, 0), (2.3, 1.6, 2.3), comps=[renderer(M["roof_tiles"], cone_mesh())]),
        node("Hub", (0, 9.6, -2.05), (90, 0, 0), comps=[renderer((0.3, 0.25, 0.2, 1), shape="cylinder", radius=0.3,
                                                               height=0.5)]),
    ]
    for i in range(4):
        a = 20 + i * 90
        rad = math.radians(a)
        kids.append(node(f"Sail{i + 1}", (math.cos(rad) * 3.6, 9.6 + math.sin(rad) * 3.6, -2.3), (0, 0, a - 90),
                         children=[cbox("Frame", (0, 0, 0), (1.3, 6.4, 0.06), (0.9, 0.88, 0.82, 1)),
                                   cbox("Spar", (0, 0, -0.05), (0.14, 7.2, 0.1), (0.45, 0.32, 0.2, 1))]))
    return node(name, (x, y, z), children=kids)


def lamp_post(name, x, z):
    # The glow stands a little proud of the lantern's panes, so it shows through the frame.
    night_lights.append(node(name + "Glow", (x, 3.05, z), comps=[renderer(M["lamp_light"], shape="box",
                                                                      size=[0.3, 0.4, 0.42], shadows=False)]))
    return node(name, (x, 0, z), children=[
        node("Pole", (0, 1.5, 0), comps=[renderer(IRON, shape="cylinder", radius=0.06, height=3.0)]),
        node("Lantern", (0, 3.05, 0), comps=[renderer((0.25, 0.25, 0.27, 1), shape="box", size=[0.36, 0.5, 0.36])]),
        node("Glass", (0, 3.05, -0.19), comps=[renderer((0.9, 0.86, 0.7, 1), shape="box", size=[0.26, 0.36, 0.02],
                                                        shadows=False)]),
    ])


def laundry(name, x, z):
    """A washing line, taken in at night."""
    kids = [cbox("PoleL", (-2.2, 1.1, 0), (0.08, 2.2, 0.08), (0.5, 0.4, 0.3, 1)),
            cbox("PoleR", (2.2, 1.1, 0), (0.08, 2.2, 0.08), (0.5, 0.4, 0.3, 1)),
            cbox("Line", (0, 2.1, 0), (4.4, 0.02, 0.02), (0.9, 0.9, 0.9, 1), shadows=False)]
    colours = [(0.9, 0.3, 0.3, 1), (0.95, 0.95, 0.92, 1), (0.3, 0.5, 0.85, 1), (0.95, 0.8, 0.3, 1)]
    for i, c in enumerate(colours):
        w = R.uniform(0.6, 0.9)
        kids.append(cbox(f"Cloth{i + 1}", (-1.5 + i * 1.0, 2.1 - 0.35, 0), (w, 0.7, 0.02), c))
    return node(name, (x, 0, z), children=kids)


def scenery(blocks):
    """Trees, bushes, fences, cottages and props behind and between the course structures."""
    items = []

    def free(x, half=1.5):
        return all(x + half < a or x - half > b for a, b in blocks)

    # Behind the course: fences, bushes and trees, thinning out between the levels.
    x = X_MIN
    i = 0
    while x < X_MAX:
        i += 1
        if R.random() < 0.55:
            items.append(bush(f"Bush{i:03d}", x + R.uniform(-1, 1), R.uniform(5.5, 8.0), R.uniform(0.8, 1.3)))
        if R.random() < 0.5:
            z = R.uniform(9, 16)
            if R.random() < 0.6:
                items.append(round_tree(f"Tree{i:03d}", x + R.uniform(-2, 2), z, R.uniform(0.9, 1.3)))
            else:
                items.append(pine(f"Pine{i:03d}", x + R.uniform(-2, 2), z, R.uniform(0.9, 1.2)))
        x += R.uniform(5, 9)
    for k, (x0, x1) in enumerate([(-40, -8), (52, 96), (170, 196), (292, 340)]):
        items.append(fence(f"Fence{k + 1}", x0, x1, 4.5))
    # Trees close behind the line of jumps, only where nothing of the course is.
    for k, xf in enumerate([-12, -26, 60, 68, 80, 88, 178, 186, 300, 312, 326]):
        if free(xf, 4):
            items.append(round_tree(f"NearTree{k + 1:02d}", xf, R.uniform(2.5, 4.0), R.uniform(1.0, 1.3)))
    # The village behind: cottages, a windmill, haystacks and lamps.
    palette = [M["plaster_white"], M["plaster_cream"], M["plaster_rose"], M["plaster_sky"]]
    roofs = [M["roof_tiles"], M["roof_tiles"], M["roof_slate"]]
    x = X_MIN + 10
    k = 0
    while x < X_MAX:
        k += 1
        w = R.uniform(6, 9)
        d = R.uniform(5, 7)
        items.append(cottage(f"Cottage{k:02d}", x, R.uniform(ROAD_Z + 6, ROAD_Z + 14), w, d, R.choice(palette), R.choice(roofs),
                             R.choice(SHUTTERS), storeys=R.choice((1, 1, 2))))
        x += R.uniform(22, 34)
    items.append(windmill("Windmill", 62, 50))
    items.append(windmill("Windmill2", 230, 70))
    for mill in items[-2:]:
        p = mill["position"]
        p[1] = r2(hill_height(p[0], p[2]) - 0.3)
    for k, xh in enumerate([-20, 58, 66, 90, 176, 190, 298, 318]):
        items.append(haystack(f"Haystack{k + 1}", xh + R.uniform(-2, 2), R.uniform(6, 10)))
    for k, xl in enumerate(range(-40, 360, 24)):
        if free(xl + 12, 1):
            items.append(lamp_post(f"Lamp{k + 1:02d}", xl + 12, 5.0))
    # Pines on the hills.
    for k in range(170):
        x = R.uniform(X_MIN - 150, X_MAX + 150)
        z = R.uniform(48, 210)
        if R.random() < 0.6:  # in clumps
            z = 60 + (math.sin(x / 37) * 0.5 + 0.5) * 90 + R.uniform(-12, 12)
        y = hill_height(x, z)
        items.append(pine(f"HillPine{k + 1:03d}", x, z, R.uniform(1.2, 2.0), y - 0.2, trunk=False))
    return node("Scenery", children=items)


def grass(blocks):
    """Tufts along the front of the course and at the feet of its structures."""
    tufts = []
    k = 0
    x = X_MIN
    while x < X_MAX:
        k += 1
        # Kept below the camera's line of sight to the feet on the line of jumps.
        z = R.uniform(-7.0, -3.5)
        w = R.uniform(0.8, 1.5)
        h = min(w * R.uniform(0.35, 0.5), 0.15 * -z)
        tufts.append(node(f"Tuft{k:03d}", (x, h / 2 - 0.04, z), comps=[{
            "type": "SpriteRenderer", "sprite": f"{SPRITES}/grass_0{R.randint(1, 3)}.png", "size": vec(w, h),
            "color": DAY["grass"], "sway": GRASS_SWAY, "flipX": R.random() < 0.5, "cutout": True}]))
        x += R.uniform(0.9, 2.0)
    for z0 in (3.0,):  # a row behind the course too, seen between structures
        x = X_MIN
        while x < X_MAX:
            k += 1
            w = R.uniform(1.2, 2.0)
            h = w * 0.5
            tufts.append(node(f"Tuft{k:03d}", (x, h / 2 - 0.04, z0 + R.uniform(-0.4, 0.4)), comps=[{
                "type": "SpriteRenderer", "sprite": f"{SPRITES}/grass_0{R.randint(1, 3)}.png", "size": vec(w, h),
                "color": DAY["grass"], "sway": GRASS_SWAY, "flipX": R.random() < 0.5, "cutout": True}]))
            x += R.uniform(1.6, 3.2)
    return node("Grass", comps=[{
        "type": "GrassSystem", "_grassSpriteRenderers": [ref(f"Location/Grass/{t['name']}") for t in tufts]}],
        children=tufts)


# Clouds drift towards -x and wrap from CLOUD_MIN_X back to CLOUD_MAX_X (CloudMovementSystem).
CLOUD_COUNT = 14
CLOUD_SPACING = 130
CLOUD_MIN_X = -800
CLOUD_MAX_X = CLOUD_MIN_X + CLOUD_COUNT * CLOUD_SPACING + 80
CLOUD_SPEED = 2.5


def sky_and_weather(day, centre_x, *, fog, ambient, sun_rot, shadow_strength, wind_at, wind, far, sky_size=(3200, 1400)):
    """The objects every location opens with, in this order: fog and ambient light, the sun, the wind
    zone, the sky and the far backdrop (mountains, a skyline, a town) that the location recolours by
    night under the name "Mountains". `day` is the location's day look (its fog, light and light
    intensity); `fog` is (start, end) in metres; `wind` is (main, turbulence, pulse frequency); `far`
    is (sprite, (y, z), (width, height), colour)."""
    sky_w, sky_h = sky_size
    far_sprite, (far_y, far_z), far_size, far_colour = far
    return [
        node("Atmosphere", comps=[{
            "type": "RenderSettings", "fog": True, "fogColor": day["fog"], "fogMode": "linear",
            "fogStartDistance": fog[0], "fogEndDistance": fog[1], "ambientLight": ambient}]),
        # Sun from the upper left behind the camera: lit fronts, shadows falling back and right.
        node("Sun", rot=sun_rot, comps=[{
            "type": "Light", "color": day["light"], "intensity": day["light_intensity"], "shadows": "hard",
            "shadowStrength": shadow_strength, "shadowDistance": 70}]),
        # Blowing towards +x, across the view, so the sway shows.
        node("WindZone", wind_at, (0, 90, 0), comps=[{
            "type": "WindZone", "windMain": wind[0], "windTurbulence": wind[1], "windPulseFrequency": wind[2]}]),
        # The sky: its horizon band (lower quarter of the picture) sits at eye height.
        node("Sky", (centre_x, 40 + sky_h * 0.25, 950), comps=[{
            "type": "SpriteRenderer", "sprite": f"{SPRITES}/sky_day.png", "size": [sky_w, sky_h],
            "sortingOrder": -30}]),
        node("Mountains", (centre_x, far_y, far_z), comps=[{
            "type": "SpriteRenderer", "sprite": far_sprite, "size": list(far_size),
            "color": far_colour, "sortingOrder": -20}]),
    ]


def clouds():
    out = []
    for k in range(CLOUD_COUNT):
        w = R.uniform(110, 240)
        x = -700 + k * CLOUD_SPACING + R.uniform(-40, 40)
        out.append(node(f"Cloud{k + 1:02d}", (x, R.uniform(95, 230), R.uniform(420, 560)), comps=[{
            "type": "SpriteRenderer", "sprite": f"{SPRITES}/cloud_0{k % 3 + 1}.png", "size": vec(w, w / 2),
            "color": DAY["clouds"], "sortingOrder": -10, "flipX": R.random() < 0.5}]))
    paths = [ref(f"Location/Clouds/{c['name']}") for c in out]
    return node("Clouds", comps=[{
        "type": "CloudMovementSystem", "_cloudTransforms": paths, "_cloudRenderers": paths,
        "speed": CLOUD_SPEED, "minX": CLOUD_MIN_X, "maxX": CLOUD_MAX_X}], children=out)


def ref(path):
    return {"ref": path}


# The village road runs along x between the trees behind the course and the cottages.
ROAD_Z = 18.5
ROAD_WIDTH = 3.2
CAR_SPEED = 10.0
CAR_ROAD_MARGIN = 40  # the car appears and leaves this far beyond the course's ends


def car():
    """A small car whose front is its local -x: the road turns it so that -x points the way it goes.
    The body takes the paint; the headlights glow only by night."""
    kids = [
        node("Cabin", (0.35, 1.38, 0), comps=[renderer(M["car_glass"], shape="box", size=[2.1, 0.62, 1.62])]),
        node("Roof", (0.35, 1.72, 0), comps=[renderer(M["car_trim"], shape="box", size=[2.2, 0.08, 1.7])]),
        node("BumperFront", (-2.02, 0.5, 0), comps=[renderer(M["car_trim"], shape="box", size=[0.08, 0.18, 1.8])]),
        node("BumperBack", (2.02, 0.5, 0), comps=[renderer(M["car_trim"], shape="box", size=[0.08, 0.18, 1.8])]),
    ]
    for i, (x, z) in enumerate([(-1.3, -0.85), (1.3, -0.85), (-1.3, 0.85), (1.3, 0.85)]):
        kids.append(node(f"Wheel{i + 1}", (x, 0.36, z), (90, 0, 0),
                         comps=[renderer(M["car_tyre"], shape="cylinder", radius=0.36, height=0.28)]))
    for side in (-1, 1):
        kids.append(node(f"Lamp{'L' if side < 0 else 'R'}", (-2.0, 0.8, side * 0.6),
                         comps=[renderer(M["car_trim"], shape="box", size=[0.06, 0.18, 0.34], shadows=False)]))
        kids.append(node(f"TailLight{'L' if side < 0 else 'R'}", (2.0, 0.8, side * 0.65),
                         comps=[renderer((0.7, 0.08, 0.06, 1), shape="box", size=[0.06, 0.16, 0.28], shadows=False)]))
    glow = [node(f"Glow{'L' if side < 0 else 'R'}", (-2.04, 0.8, side * 0.6),
                 comps=[renderer(M["headlight"], shape="box", size=[0.04, 0.16, 0.32], shadows=False)])
            for side in (-1, 1)]
    kids.append(node("Headlights", active=False, children=glow))
    body = renderer(M["car_red"], shape="box", size=[4.0, 0.72, 1.8])
    # The body's box sits 0.34 above the car's origin (the road), under the cabin.
    return node("Car", children=[node("Body", (0, 0.7, 0), comps=[body])] + kids, active=False)


def car_road():
    left = [X_MIN - CAR_ROAD_MARGIN, 0, ROAD_Z]
    right = [X_MAX + CAR_ROAD_MARGIN, 0, ROAD_Z]
    length = X_MAX - X_MIN + 2 * CAR_ROAD_MARGIN + 40
    road = node("Road", ((X_MIN + X_MAX) / 2, 0.015, ROAD_Z),
                comps=[renderer(M["road"], box_mesh(length, 0.03, ROAD_WIDTH), shadows=False)])
    manager = {
        "type": "CarRoadManager",
        "_carTransform": ref("Location/CarRoad/Car"),
        "_carMeshRenderer": ref("Location/CarRoad/Car/Body"),
        "_carMaterials": [M["car_" + paint] for paint in CAR_PAINTS],
        "_carSpeed": CAR_SPEED,
        "_carStartPositionLeft": vec(*left),
        "_carStartPositionLeftQuaternion": [0, 180, 0],
        "_carStartPositionRight": vec(*right),
        "_carStartPositionRightQuaternion": [0, 0, 0],
    }
    return node("CarRoad", comps=[manager], children=[road, car()])


def write_assets(used_materials):
    """Writes the meshes and the given materials; the mesh and material folders hold only what the
    scene uses, so what an earlier run left is dropped."""
    for folder, keep in ((MESHES, set(meshes_written)), (MATERIALS, {f"{MATERIALS}/{n}.json" for n in used_materials})):
        path = os.path.join(CONTENT, folder)
        for f in os.listdir(path) if os.path.isdir(path) else []:
            if f.endswith(".json") and f"{folder}/{f}" not in keep:
                os.remove(os.path.join(path, f))
    for rel, data in meshes_written.items():
        write_json(rel, data, compact=True)
    for name, data in used_materials.items():
        write_json(f"{MATERIALS}/{name}.json", data)


def game_location(day_refs, night_refs, grass=None):
    """The `GameLocation` component every location carries: its sun, sky, far mountains, clouds and
    wind under the usual names, with the objects it shows only by day or only by night."""
    location = {
        "type": "GameLocation",
        "_directionLight": ref("Location/Sun"),
        "_skyRenderer": ref("Location/Sky"),
        "_mountainsRenderer": ref("Location/Mountains"),
        "_cloudMovementSystem": ref("Location/Clouds"),
        "_gameObjectsForDay": day_refs,
        "_gameObjectsForNight": night_refs,
    }
    if grass is not None:
        location["_grassSystem"] = grass
    location["_windZone"] = ref("Location/WindZone")
    return location


def write_location(scene_path, objects, night):
    """Writes a location scene of the shape the other locations share: the location object over
    `objects` (NightObjects among them, holding `night`), with no day-only objects, and the meshes and
    materials the scene uses (the Hills' list holds more than another location takes)."""
    location = game_location([], [ref(f"Location/NightObjects/{o['name']}") for o in night])
    scene = {"objects": [node("Location", comps=[location], children=objects)]}
    write_json(scene_path, scene)
    text = json.dumps(scene)
    used = {n: m for n, m in materials.items() if f"{MATERIALS}/{n}.json" in text}
    write_assets(used)
    print(f"{scene_path}: {text.count(chr(34) + 'name' + chr(34))} objects, {len(meshes_written)} meshes, "
          f"{len(used)} materials")


def build():
    global build_course_cache
    define_materials()
    course = build_course()
    build_course_cache = course
    blocks = course_blocks()
    objects = [
        *sky_and_weather(DAY, (X_MIN + X_MAX) / 2, fog=(30, 430), ambient=[0.38, 0.42, 0.5, 1], sun_rot=(42, 35, 0),
                         shadow_strength=0.75, wind_at=(150, 10, 0), wind=(1.0, 0.6, 0.3),
                         far=(f"{SPRITES}/mountains_day.png", (90, 680), (2800, 350), DAY["mountains"])),
        clouds(),
        node("DayObjects", children=[laundry("Laundry", -21, 7.5), laundry("Laundry2", 184, 8)]),
        # As wide as the meadow it carries: the last levels' course reaches past x = 500, and a body that
        # fell there went on falling through the grass.
        node("Ground", (150, -1, -5), tag=LANDABLE, layer=LEVEL_LAYER, comps=[collider((1300, 2, 110))],
             children=[node("Meadow", (0, 1, 0), comps=[renderer(M["grass"], box_mesh(1300, 0.01, 110))])]),
        node("Hills", comps=[renderer(M["hill_grass"], terrain())]),
        course,
        scenery(blocks),
        grass(blocks),
        car_road(),
    ]
    # The day look is the scene's own: night objects start hidden, and the location shows them.
    night = [node("Moon", (300, 260, 900), comps=[{
        "type": "SpriteRenderer", "sprite": f"{SPRITES}/moon.png", "size": [110, 110], "sortingOrder": -25}])]
    night += night_lights
    for o in night:
        o["active"] = False
    objects.append(node("NightObjects", children=night))
    # Scenery that nothing moves: the renderer merges its meshes per material at load.
    for o in objects:
        if o["name"] in STATIC_ROOTS:
            o["static"] = True
    day_objects = [o for o in objects if o["name"] == "DayObjects"]
    night_objects = [o for o in objects if o["name"] == "NightObjects"]
    location = game_location(
        [ref(f"Location/DayObjects/{o['name']}") for o in day_objects[0]["children"]],
        [ref(f"Location/NightObjects/{o['name']}") for o in night_objects[0]["children"]]
        + [ref("Location/CarRoad/Car/Headlights")],
        grass=ref("Location/Grass"))
    scene = {"objects": [node("Location", comps=[location], children=objects)]}
    write_json(SCENE, scene)
    write_assets(materials)
    count = [0]

    def walk(o):
        count[0] += 1
        for c in o.get("children", []):
            walk(c)

    walk(scene["objects"][0])
    print(f"{SCENE}: {count[0]} objects, {len(meshes_written)} meshes, {len(materials)} materials")


if __name__ == "__main__":
    build()
