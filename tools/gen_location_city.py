#!/usr/bin/env python3
"""Builds the City location scene (content/scenes/location_city.json) with its meshes
(content/meshes/location_city/) and materials (content/materials/location_city/): a row of town
blocks whose flat roofs the jumps go between, a road in front with a car now and then, and towers
behind under a far skyline.

    python3 tools/gen_location_city.py [content_dir]

The box, window, lamp, cloud and bar helpers are the Hills generator's (tools/gen_location_hills.py),
pointed at this location's folders. As there, the course in COURSE is laid out by hand under the
start points and landing zones of the levels set here, and LocationSceneTest checks the written scene
against the level data. The pictures of this location come from tools/gen_location_city_art.py; the
sky, clouds, moon and the plaster, stone and roof textures are the Hills'.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_location_hills as h  # noqa: E402

R = h.use_location("city", 20240702)
SCENE = "scenes/location_city.json"
CITY_SPRITES = "sprites/location_city"

node, tbox, stbox, cbox, scbox, solid, ref, vec = h.node, h.tbox, h.stbox, h.cbox, h.scbox, h.solid, h.ref, h.vec
M = h.M

# Day look of the location data, so the scene shows right before the location styles it.
DAY = {
    "fog": [0.74, 0.8, 0.88, 1],
    "light": [1, 0.95, 0.86, 1],
    "light_intensity": 1.1,
    "skyline": [0.62, 0.68, 0.78, 1],
}

X_MIN, X_MAX = -40.0, 480.0  # the course and a margin on both sides
BLOCK_BACK = 5.0  # course blocks reach from z = -DEPTH to here
FLOOR_HEIGHT = 3.0
ROAD_NEAR, ROAD_FAR = -8.6, -2.6  # z of the road's edges; the car drives in the far lane
CAR_LANE_Z = -4.1
CAR_Y = 0.55  # the body's centre above the road


def city_material(name, color=(1, 1, 1, 1), texture=None, repeat=None, unlit=False):
    """A material with a texture of this location's own."""
    path = h.material(name, color, None, repeat, unlit)
    if texture:
        h.materials[name]["texture"] = f"{CITY_SPRITES}/{texture}"
    return path


def define_materials():
    h.define_materials()
    M["brick"] = city_material("brick", texture="tex_brick.png", repeat=4)
    M["brick_dark"] = city_material("brick_dark", (0.72, 0.7, 0.74, 1), "tex_brick.png", repeat=4)
    M["concrete"] = city_material("concrete", texture="tex_concrete.png", repeat=5)
    M["pavement"] = city_material("pavement", (0.9, 0.88, 0.84, 1), "tex_concrete.png", repeat=2)
    M["asphalt"] = city_material("asphalt", texture="tex_asphalt.png", repeat=8)
    M["facade"] = city_material("facade", texture="tex_facade_day.png", repeat=6)
    M["facade_warm"] = city_material("facade_warm", (1.0, 0.9, 0.78, 1), "tex_facade_day.png", repeat=6)
    M["facade_night"] = city_material("facade_night", texture="tex_facade_night.png", repeat=6, unlit=True)
    M["car_paints"] = [city_material(f"car_{n}", c) for n, c in
                       [("red", (0.8, 0.12, 0.1, 1)), ("blue", (0.15, 0.3, 0.75, 1)),
                        ("yellow", (0.95, 0.75, 0.15, 1)), ("white", (0.92, 0.92, 0.9, 1))]]


AWNINGS = [(0.75, 0.2, 0.18, 1), (0.18, 0.45, 0.35, 1), (0.2, 0.3, 0.6, 1), (0.9, 0.65, 0.2, 1)]
METAL = (0.55, 0.57, 0.6, 1)


# ------------------------------------------------------------------------------ course structures


def block(name, x0, x1, top, wall, shop=True, props=True):
    """A flat-roofed town block whose roof is a start or a landing: window rows on its front, a shop
    with an awning on the ground floor, and roof furniture at the back, clear of the jumps."""
    z0, z1 = -h.DEPTH, BLOCK_BACK
    w, d = x1 - x0, z1 - z0
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    roof_t = 0.3
    kids = [
        tbox("Walls", (0, (top - roof_t) / 2, 0), (w - 0.2, top - roof_t, d - 0.2), wall),
        tbox("Roof", (0, top - roof_t / 2, 0), (w, roof_t, d), M["roof_flat"]),
        tbox("Cornice", (0, top - roof_t - 0.1, 0), (w + 0.1, 0.2, d + 0.1), M["stone_warm"]),
        # The parapet stands along the back only: a jump takes off and lands across the front.
        stbox("Parapet", (0, top + 0.3, d / 2 - 0.15), (w, 0.6, 0.3), M["stone_warm"]),
    ]
    front = -d / 2 + 0.1
    n_before = len(h.night_lights)
    parts = []
    first_floor = 0
    if shop and top > 4.5:
        first_floor = 1
        colour = R.choice(AWNINGS)
        parts += [
            cbox("ShopWindow", (0, 1.5, front - 0.04), (w - 2.4, 2.2, 0.04), h.GLASS, shadows=False),
            scbox("Awning", (0, 2.9, front - 0.6), (w - 1.8, 0.12, 1.2), colour, rot=(-12, 0, 0)),
            cbox("Sign", (0, 3.4, front - 0.05), (w - 3, 0.5, 0.06), (0.95, 0.93, 0.88, 1), shadows=False),
        ]
        h.night_lights.append(node(name + "ShopLight", (cx, 1.5, cz + front - 0.07),
                                   comps=[h.renderer(M["window_light"], shape="quad", size=[w - 2.6, 2.0, 0],
                                                     shadows=False)]))
    bays = max(1, int((w - 1.2) / 2.0))
    for f in range(first_floor, 20):
        y = 1.7 + f * FLOOR_HEIGHT
        if y + 0.9 > top - roof_t - 0.3:
            break
        for b in range(bays):
            wx = -w / 2 + (b + 0.5) * w / bays
            parts += h.window(f"{name}Window{f + 1}{b + 1}", wx, y, front, None, w=0.9, h=1.3,
                              light=R.random() < 0.6)
    # The night lights were built relative to the block; place them in the world.
    for lamp in h.night_lights[n_before:]:
        if lamp["name"].endswith("ShopLight"):
            continue
        p = lamp["position"]
        lamp["position"] = vec(p[0] + cx, p[1], p[2] + cz)
    kids += parts
    if props and w > 4:
        # Behind the zones: a jump's room reaches 1.2 m behind the line of jumps at most.
        kind = R.choice(("tank", "vents", "antenna"))
        px = R.uniform(-w / 2 + 1.2, w / 2 - 1.2)
        if kind == "tank":
            kids += [stbox("TankLegs", (px, top + 0.5, 3.2), (1.4, 1.0, 1.4), M["wood_dark"]),
                     node("Tank", (px, top + 1.8, 3.2), tag="Untagged", layer=h.LEVEL_LAYER,
                          comps=[h.renderer(M["wood_grey"], shape="cylinder", radius=0.9, height=1.6),
                                 h.collider((1.8, 1.6, 1.8))])]
        elif kind == "vents":
            kids += [stbox("Vent1", (px, top + 0.45, 2.9), (1.2, 0.9, 1.0), M["concrete"]),
                     stbox("Vent2", (px + (1.0 if px < 0 else -1.0), top + 0.3, 3.1), (0.7, 0.6, 0.7), M["concrete"])]
        else:
            kids += [stbox("AntennaMast", (px, top + 1.5, 3.3), (0.08, 3.0, 0.08), M["wood_dark"]),
                     cbox("AntennaBar", (px, top + 2.6, 3.3), (1.4, 0.05, 0.05), METAL, shadows=False)]
    return solid(name, x0, x1, top, z0, z1, kids)


# The course: where each start point and landing zone of the levels set in this location stands.
#   level 1: x -5..45, level 2: x 64..142, level 3: x 164..251, level 4: x 256..341, level 5: x 346..452
#   (the city's classic levels 6 to 10). Blocks between them fill the street; none stands on the
#   side a jump takes off to.
def build_course():
    walls = [M["brick"], M["plaster_cream"], M["brick_dark"], M["plaster_rose"], M["concrete"], M["plaster_sky"]]
    k = [0]

    def wall():
        k[0] += 1
        return walls[k[0] % len(walls)]

    c = [
        block("Filler-16", -16, -5.3, 9, wall()),
        # Level 1
        block("Start0", -4.9, 0.6, 6, wall()),
        block("Landing5", 3.5, 9.5, 3, wall()),
        block("Filler10", 10, 14, 5, wall()),
        block("Start20", 14.4, 20.6, 7, wall()),
        block("Landing25", 24, 30, 3.5, wall()),
        block("Landing34", 31, 36.2, 4, wall()),
        block("Start40", 39.4, 45.4, 7, wall()),
        block("Filler46", 46, 54, 11, wall()),
        block("Filler55", 54.5, 63.9, 6, wall()),
        # Level 2
        block("Start70", 64.4, 70.6, 9, wall()),
        block("Landing76", 74.5, 80, 4.5, wall()),
        block("Filler81", 80.5, 86.3, 2.5, wall(), shop=False),
        h.bar_frame("HorizontalBar90", 90, 8, base_top=3.5, base_mat=M["brick_dark"]),
        block("Landing95", 93.5, 99, 5, wall()),
        block("Filler100", 99.5, 105.1, 8, wall()),
        # Straight jumps come down where they took off: the block is wide enough to land on.
        block("Start110", 105.6, 110.6, 5, wall()),
        block("Filler112", 111.5, 123.9, 4, wall()),
        block("Start130", 124.4, 130.6, 10, wall()),
        block("Landing137", 135.5, 142, 3, wall()),
        block("Filler143", 142.5, 156, 7, wall()),
        block("Filler157", 156.5, 163.9, 5, wall()),
        # Level 8
        block("Start170", 164.4, 170.6, 9, wall()),
        block("Landing177", 174, 180, 4, wall()),
        block("Filler181", 180.5, 186.3, 3, wall(), shop=False),
        h.bar_frame("HorizontalBar190", 190, 9, base_top=4, base_mat=M["brick_dark"]),
        block("Landing195", 193.5, 199, 5.5, wall()),
        block("Landing205", 199.5, 206.8, 5, wall()),
        block("Start212", 211.4, 217.6, 10, wall()),
        block("Start225", 218.2, 225.6, 7, wall()),
        block("Filler230", 226.1, 233.9, 4, wall()),
        block("Start240", 234.4, 240.6, 11, wall()),
        block("Landing248", 245, 251, 3, wall()),
        # Level 9
        block("Start262", 256.4, 262.6, 10, wall()),
        block("Landing268", 266, 272, 5, wall()),
        block("Landing278", 275.5, 281, 3.5, wall()),
        block("Start285", 284.4, 290.6, 8, wall()),
        h.bar_frame("HorizontalBar300", 300, 10, base_top=5, base_mat=M["brick_dark"]),
        block("Landing305", 303, 309, 6, wall()),
        block("Start315", 309.5, 315.6, 8, wall()),
        block("Filler320", 316.1, 323.9, 5, wall()),
        block("Start330", 324.4, 330.6, 12, wall()),
        block("Landing338", 335, 341, 4, wall()),
        # Level 10
        block("Start352", 346.4, 352.6, 11, wall()),
        block("Landing358", 356, 362, 5, wall()),
        h.bar_frame("HorizontalBar370", 370, 11, base_top=6, base_mat=M["brick_dark"]),
        block("Landing375", 373, 379, 7, wall()),
        block("Landing385", 379.5, 387.5, 6, wall()),
        block("Start392", 391.4, 397.6, 12, wall()),
        block("Start405", 400.6, 405.6, 9, wall()),
        block("Landing417", 413, 420, 3, wall()),
        block("Start425", 424.4, 430.6, 10, wall()),
        block("Start440", 434.4, 440.6, 13, wall()),
        block("Landing449", 446, 452, 4, wall()),
        block("Filler453", 452.5, 462, 8, wall()),
    ]
    return node("Course", children=c)


# ------------------------------------------------------------------------------------- the street


def street():
    """Pavement, kerb, road and its markings, and street lamps on the far pavement."""
    length = X_MAX - X_MIN + 200
    cx = (X_MIN + X_MAX) / 2
    road_w = ROAD_FAR - ROAD_NEAR
    kids = [
        node("Pavement", (cx, 0.01, (ROAD_FAR + 60) / 2),
             comps=[h.renderer(M["pavement"], h.box_mesh(length, 0.02, 60 - ROAD_FAR), shadows=False)]),
        node("Asphalt", (cx, 0.005, (ROAD_NEAR + ROAD_FAR) / 2 - 2),
             comps=[h.renderer(M["asphalt"], h.box_mesh(length, 0.02, road_w + 4), shadows=False)]),
        cbox("Kerb", (cx, 0.06, ROAD_FAR), (length, 0.12, 0.25), (0.75, 0.74, 0.7, 1), shadows=False),
    ]
    x = X_MIN - 100
    i = 0
    while x < X_MAX + 100:
        i += 1
        kids.append(cbox(f"Dash{i:03d}", (x, 0.02, (ROAD_NEAR + ROAD_FAR) / 2), (3.0, 0.01, 0.15),
                         (0.95, 0.95, 0.9, 1), shadows=False))
        x += 6
    return node("Street", children=kids)


def lamps(blocks):
    """Street lamps in front of the gaps between blocks, where they hide no jump."""
    out = []
    k = 0
    for (a0, a1), (b0, _) in zip(blocks, blocks[1:]):
        if b0 - a1 > 0.3 and R.random() < 0.6:
            k += 1
            out.append(h.lamp_post(f"Lamp{k:02d}", (a1 + b0) / 2, -h.DEPTH - 0.4))
    return out


def car_road():
    """A car, hidden until the CarRoadManager sends it along the far lane."""
    car = node("Car", (X_MIN - 30, CAR_Y, CAR_LANE_Z), active=False,
               comps=[h.renderer(M["car_paints"][0], h.box_mesh(4.2, 0.7, 1.8))],
               children=[
                   cbox("Cabin", (0.2, 0.6, 0), (2.2, 0.55, 1.6), (0.2, 0.26, 0.32, 1)),
                   cbox("Bumper", (0, -0.25, 0), (4.4, 0.2, 1.7), (0.2, 0.2, 0.22, 1)),
               ] + [node(f"Wheel{i + 1}", (wx, -0.25, wz), (90, 0, 0),
                         comps=[h.renderer((0.1, 0.1, 0.1, 1), shape="cylinder", radius=0.33, height=0.25)])
                    for i, (wx, wz) in enumerate([(-1.3, -0.85), (1.3, -0.85), (-1.3, 0.85), (1.3, 0.85)])])
    manager = {
        "type": "CarRoadManager",
        "_carTransform": ref("Location/CarRoad/Car"),
        "_carMeshRenderer": ref("Location/CarRoad/Car"),
        "_carMaterials": [p for p in M["car_paints"]],
        "_carSpeed": 11.0,
        # Driving right the car's right axis points to -x (turned half round), driving left to +x.
        "_carStartPositionLeft": vec(X_MIN - 30, CAR_Y, CAR_LANE_Z),
        "_carStartPositionLeftQuaternion": [0, 1, 0, 0],
        "_carStartPositionRight": vec(X_MAX + 30, CAR_Y, CAR_LANE_Z),
        "_carStartPositionRightQuaternion": [0, 0, 0, 1],
        "_minSecondsForStartMoving": 6.0,
        "_maxSecondsForStartMoving": 14.0,
    }
    return node("CarRoad", comps=[manager], children=[car])


def towers():
    """Tall blocks behind the course; by night a lit-window face stands just in front of each."""
    out, night = [], []
    x = X_MIN - 60
    k = 0
    while x < X_MAX + 60:
        k += 1
        w = R.uniform(10, 22)
        d = R.uniform(10, 18)
        top = R.uniform(16, 54)
        z = R.uniform(22, 48)
        mat = R.choice((M["facade"], M["facade_warm"], M["facade"], M["concrete"]))
        out.append(tbox(f"Tower{k:02d}", (x + w / 2, top / 2, z + d / 2), (w, top, d), mat))
        out.append(tbox(f"Tower{k:02d}Roof", (x + w / 2, top + 0.3, z + d / 2), (w + 0.4, 0.6, d + 0.4),
                        M["stone_warm"]))
        if mat is not M["concrete"]:
            night.append(tbox(f"Tower{k:02d}Lights", (x + w / 2, top / 2 + 1, z - 0.06), (w - 0.4, top - 2, 0.02),
                              M["facade_night"], shadows=False))
        x += w + R.uniform(2, 9)
    return node("Towers", children=out), night


def street_trees():
    """Plane trees along the back street, between the course and the towers: their crowns show over
    the low blocks and are what the wind moves here. None stands in front, where the jumps are seen."""
    out = []
    x = X_MIN - 20
    k = 0
    while x < X_MAX + 20:
        if R.random() < 0.8:
            k += 1
            out.append(h.round_tree(f"StreetTree{k:02d}", x + R.uniform(-2, 2), R.uniform(8.5, 11.5), R.uniform(1.4, 1.8)))
        x += R.uniform(9, 15)
    return out


def course_blocks(course):
    blocks = []
    for o in course["children"]:
        xs = []
        h.collect_x(o, 0, xs)
        if xs:
            blocks.append((min(xs), max(xs)))
    return sorted(blocks)


def build():
    define_materials()
    course = build_course()
    blocks = course_blocks(course)
    tower_row, tower_lights = towers()
    objects = [
        *h.sky_and_weather(DAY, (X_MIN + X_MAX) / 2, fog=(35, 420), ambient=[0.4, 0.42, 0.48, 1], sun_rot=(45, 35, 0),
                           shadow_strength=0.7, wind_at=(70, 10, 0), wind=(0.6, 0.4, 0.3),
                           far=(f"{CITY_SPRITES}/skyline_day.png", (110, 680), (2800, 350), DAY["skyline"])),
        h.clouds(),
        node("DayObjects", children=[]),
        node("Ground", ((X_MIN + X_MAX) / 2, -1, -5), tag=h.LANDABLE, layer=h.LEVEL_LAYER,
             comps=[h.collider((X_MAX - X_MIN + 160, 2, 90))], children=[]),
        street(),
        car_road(),
        course,
        node("Lamps", children=lamps(blocks)),
        # Merged into one batch: the renderer bends merged leaves by the wind as it does apart.
        dict(node("Scenery", children=street_trees()), static=True),
        tower_row,
    ]
    night = [node("Moon", (300, 260, 900), comps=[{
        "type": "SpriteRenderer", "sprite": f"{h.SPRITES}/moon.png", "size": [110, 110], "sortingOrder": -25}])]
    night += h.night_lights + tower_lights
    for o in night:
        o["active"] = False
    objects.append(node("NightObjects", children=night))
    h.write_location(SCENE, objects, night)


if __name__ == "__main__":
    build()
