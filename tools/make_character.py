#!/usr/bin/env python3
"""Generates the character prefab, its animator controller, its clothes (a body mesh, a material
and a data asset each, listed in the game database) and its skin and hair colours.

Model frame: the character object's own space, y up, facing +z, root at shoulder height, soles at
y = -2.20075. Every bone shares the pelvis's frame at rest: x towards the back, y towards the feet
(down the limbs), z to the model's right. Flexing a hip, shoulder or elbow forward is +z rotation,
a knee -z; a forward bend of the spine -z; toes up +z on the ankle.
"""
import json, os, copy

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
SOLE = -2.20075

# name, parent, rest position in the model frame (x, y, z)
BONES = [
    ("Pelvis", None, (0.0, -0.90, 0.0)),
    ("Spine", "Pelvis", (0.0, -0.55, 0.0)),
    ("Chest", "Spine", (0.0, -0.25, 0.0)),
    ("Neck", "Chest", (0.0, 0.05, 0.0)),
    ("Head", "Neck", (0.0, 0.12, 0.0)),
    ("UpperArm.L", "Chest", (0.32, -0.05, 0.0)),
    ("LowerArm.L", "UpperArm.L", (0.32, -0.60, 0.0)),
    ("Hand.L", "LowerArm.L", (0.32, -1.10, 0.0)),
    ("UpperArm.R", "Chest", (-0.32, -0.05, 0.0)),
    ("LowerArm.R", "UpperArm.R", (-0.32, -0.60, 0.0)),
    ("Hand.R", "LowerArm.R", (-0.32, -1.10, 0.0)),
    ("Thigh.L", "Pelvis", (0.17, -0.95, 0.0)),
    ("Shin.L", "Thigh.L", (0.17, -1.55, 0.0)),
    ("Foot.L", "Shin.L", (0.17, SOLE + 0.05, -0.05)),
    ("Toes.L", "Foot.L", (0.17, SOLE + 0.03, 0.27)),
    ("Thigh.R", "Pelvis", (-0.17, -0.95, 0.0)),
    ("Shin.R", "Thigh.R", (-0.17, -1.55, 0.0)),
    ("Foot.R", "Shin.R", (-0.17, SOLE + 0.05, -0.05)),
    ("Toes.R", "Foot.R", (-0.17, SOLE + 0.03, 0.27)),
]
BONE = {b[0]: b for b in BONES}
ANIMATED = [b[0] for b in BONES if b[0] != "Pelvis"]
PELVIS_ROTATION = [0, -90, 180]  # y down, x back, z to the right


def r4(v):
    return round(v + 0.0, 5)


def local_offset(name):
    _, parent, p = BONE[name]
    if parent is None:
        return [r4(p[0]), r4(p[1]), r4(p[2])]
    q = BONE[parent][2]
    dx, dy, dz = p[0] - q[0], p[1] - q[1], p[2] - q[2]
    return [r4(-dz), r4(-dy), r4(-dx)]


def path(name):
    parts = []
    n = name
    while n is not None:
        parts.append(n)
        n = BONE[n][1]
    return "/".join(reversed(parts))


def rel_path(name):
    # Below the pelvis, for mesh parts.
    p = path(name)
    return "" if name == "Pelvis" else p[len("Pelvis/"):]


# ---------------------------------------------------------------------------------------------
# Poses: bone -> [x, y, z] Euler degrees. Unlisted bones are zero.

def pose(**kw):
    out = {b: [0, 0, 0] for b in ANIMATED}
    for k, v in kw.items():
        out[k.replace("_L", ".L").replace("_R", ".R")] = v
    return out


def sym(d, **kw):
    """Sets a left/right pair: key 'UpperArm' -> (L, R) with x (abduction) mirrored."""
    for k, v in kw.items():
        x, y, z = v
        d[k + ".L"] = [-x, -y, z]
        d[k + ".R"] = [x, y, z]
    return d


def P(**kw):
    d = pose()
    for k, v in kw.items():
        if k in ("Spine", "Chest", "Neck", "Head"):
            d[k] = v
        elif k.endswith("_L") or k.endswith("_R"):
            d[k[:-2] + "." + k[-1]] = v
        else:
            sym(d, **{k: v})
    return d


STAY = P(UpperArm=[6, 0, 0], LowerArm=[0, 0, 8])
POSES = {
    "Stay": STAY,
    "HorizontalBarStay": P(UpperArm=[4, 0, 180], Foot=[0, 0, -25]),
    # Arms leaning back from overhead so the palms sit behind the shoulder line, wrists bent flat.
    "Handstand": P(UpperArm=[6, 0, 191], Hand=[0, 0, -101], Foot=[0, 0, -35], Head=[0, 0, 20]),
    "HandstandLean": P(UpperArm=[6, 0, 191], Hand=[0, 0, -101], Thigh=[0, 0, -12], Foot=[0, 0, -45],
                       Head=[0, 0, 25]),
    "HandstandPush": P(UpperArm=[6, 0, 184], Hand=[0, 0, -70], Thigh=[0, 0, 15], Foot=[0, 0, -45]),
    "PrepareCrouch": P(Spine=[0, 0, -18], Chest=[0, 0, -8], Head=[0, 0, 10], UpperArm=[8, 0, -55],
                       LowerArm=[0, 0, 20], Thigh=[0, 0, 62], Shin=[0, 0, -104], Foot=[0, 0, 42]),
    "PrepareFrontCrouch": P(Spine=[0, 0, -22], Chest=[0, 0, -8], UpperArm=[10, 0, 150], LowerArm=[0, 0, 10],
                            Thigh=[0, 0, 62], Shin=[0, 0, -104], Foot=[0, 0, 42]),
    "PushOff": P(Spine=[0, 0, 8], Head=[0, 0, 10], UpperArm=[10, 0, 170], Thigh=[0, 0, -4], Foot=[0, 0, -30],
                 Toes=[0, 0, 20]),
    "BarSwingArch": P(UpperArm=[4, 0, 180], Thigh=[0, 0, -18], Shin=[0, 0, -25], Foot=[0, 0, -30]),
    "BarSwingPike": P(UpperArm=[4, 0, 180], Thigh=[0, 0, 55], Foot=[0, 0, -30]),
    "BarRelease": P(UpperArm=[12, 0, 165], Thigh=[0, 0, 30], Shin=[0, 0, -20], Foot=[0, 0, -30]),
    "Fly": P(UpperArm=[35, 0, 60], LowerArm=[0, 0, 25], Thigh=[0, 0, 20], Shin=[0, 0, -30], Foot=[0, 0, -15]),
    # Tuck.
    "Flip1": P(Spine=[0, 0, -35], Chest=[0, 0, -15], Head=[0, 0, -20], UpperArm=[12, 0, 70],
               LowerArm=[0, 0, 100], Thigh=[0, 0, 135], Shin=[0, 0, -150], Foot=[0, 0, -20]),
    "Flip1Mirror": P(Spine=[0, 0, -35], Chest=[0, 0, -15], Head=[0, 0, -25], UpperArm=[16, 0, 50],
                     LowerArm=[0, 0, 120], Thigh=[0, 0, 135], Shin=[0, 0, -150], Foot=[0, 0, -20]),
    # Pike.
    "Flip2": P(Spine=[0, 0, -32], Chest=[0, 0, -10], Head=[0, 0, -15], UpperArm=[6, 0, 115],
               Thigh=[0, 0, 118], Foot=[0, 0, -30]),
    "Flip2Mirror": P(Spine=[0, 0, -32], Chest=[0, 0, -10], Head=[0, 0, -15], UpperArm=[30, 0, 95],
                     LowerArm=[0, 0, 20], Thigh=[0, 0, 118], Foot=[0, 0, -30]),
    # Layout.
    "Flip3": P(Spine=[0, 0, 10], Chest=[0, 0, 5], UpperArm=[12, 0, 0], Thigh=[0, 0, -6], Foot=[0, 0, -30]),
    "Flip3Mirror": P(Spine=[0, 0, 6], UpperArm=[12, 0, 170], Thigh=[0, 0, -4], Foot=[0, 0, -30]),
    # Side flip: arms out, legs apart.
    "Flip4": P(UpperArm=[85, 0, 0], Thigh=[28, 0, 20], Shin=[0, 0, -10], Foot=[0, 0, -30]),
    "Flip4Mirror": P(UpperArm=[80, 0, 15], Thigh=[28, 0, 20], Shin=[0, 0, -10], Foot=[0, 0, -30]),
    # Open tuck, knees apart.
    "Flip5": P(Spine=[0, 0, -20], UpperArm=[40, 0, 60], LowerArm=[0, 0, 70], Thigh=[32, 0, 110],
               Shin=[0, 0, -125], Foot=[0, 0, -20]),
    "Flip5Mirror": P(Spine=[0, 0, -20], UpperArm=[55, 0, 40], LowerArm=[0, 0, 80], Thigh=[32, 0, 110],
                     Shin=[0, 0, -125], Foot=[0, 0, -20]),
    # Kick-out: one leg tucked, one stretched.
    "Flip6": P(Spine=[0, 0, -15], UpperArm=[45, 0, 90], Thigh_L=[0, 0, 115], Shin_L=[0, 0, -135],
               Thigh_R=[0, 0, 70], Foot=[0, 0, -30]),
    "Flip6Mirror": P(Spine=[0, 0, -15], UpperArm=[45, 0, 90], Thigh_R=[0, 0, 115], Shin_R=[0, 0, -135],
                     Thigh_L=[0, 0, 70], Foot=[0, 0, -30]),
    # Twists: arms folded on the chest, body straight. The mirror is the same pose: the facing flips
    # at every half turn and must not make the body jump.
    "Flip7": P(UpperArm=[-25, 0, 45], LowerArm=[0, 0, 125], Thigh=[0, 0, 4], Foot=[0, 0, -35]),
    "Flip7Mirror": P(UpperArm=[-25, 0, 45], LowerArm=[0, 0, 125], Thigh=[0, 0, 4], Foot=[0, 0, -35]),
    "Flip8": P(UpperArm=[-30, 0, 25], LowerArm=[0, 0, 145], Foot=[0, 0, -40]),
    "Flip8Mirror": P(UpperArm=[-30, 0, 25], LowerArm=[0, 0, 145], Foot=[0, 0, -40]),
    "LandingCrouch": P(Spine=[0, 0, -25], Chest=[0, 0, -8], UpperArm=[25, 0, 80], LowerArm=[0, 0, 15],
                       Thigh=[0, 0, 70], Shin=[0, 0, -110], Foot=[0, 0, 40]),
}


def clip_static(pose_, length=0.3):
    return {"length": length, "tracks": [
        {"path": "Model/" + path(b), "property": "localRotation", "keys": [{"time": 0, "value": pose_[b]}]}
        for b in ANIMATED]}


def clip_blend(a, b, length, hold=0.0):
    tracks = []
    for bone in ANIMATED:
        keys = [{"time": 0, "value": a[bone]}]
        if hold > 0:
            keys.append({"time": hold, "value": a[bone]})
        keys.append({"time": length, "value": b[bone]})
        tracks.append({"path": "Model/" + path(bone), "property": "localRotation", "keys": keys})
    return {"length": length, "tracks": tracks}


def controller():
    params = [
        {"name": "JumpPrepareStep", "type": "int", "default": 0},
        {"name": "LandingTransition", "type": "bool", "default": False},
        {"name": "Flip", "type": "int", "default": 0},
        {"name": "FromFlipTransition", "type": "int", "default": 0},
    ]
    states = []

    def state(name, clip, loop=False):
        states.append({"name": name, "clip": clip, "loop": loop})

    for name in ["Stay", "HorizontalBarStay", "Handstand", "PrepareCrouch", "PrepareFrontCrouch",
                 "BarSwingArch", "BarSwingPike", "HandstandLean", "Fly"]:
        state(name, clip_static(POSES[name]))
    state("PushOff", clip_static(POSES["PushOff"], 0.2))
    state("BarRelease", clip_static(POSES["BarRelease"], 0.25))
    state("HandstandPush", clip_static(POSES["HandstandPush"], 0.2))
    for n in range(1, 9):
        state(f"Flip{n}", clip_static(POSES[f"Flip{n}"]))
        state(f"Flip{n}Mirror", clip_static(POSES[f"Flip{n}Mirror"]))
    # Knees take the landing, then the body straightens.
    state("Landing", clip_blend(POSES["LandingCrouch"], STAY, 0.9, hold=0.12))

    def cond(p, mode, value=None):
        c = {"parameter": p, "mode": mode}
        if value is not None:
            c["value"] = value
        return c

    t = []
    # Any-state transitions, tried first, in this order.
    t.append({"from": "*", "to": "Landing", "conditions": [cond("LandingTransition", "True")], "duration": 0.08})
    for n in range(1, 9):
        for mirror in (0, 1):
            t.append({"from": "*", "to": f"Flip{n}" + ("Mirror" if mirror else ""),
                      "conditions": [cond("Flip", "Equals", n), cond("FromFlipTransition", "Equals", mirror),
                                     cond("LandingTransition", "False")],
                      "duration": 0.12})
    jps = lambda v: [cond("JumpPrepareStep", "Equals", v)]
    t += [
        {"from": "Stay", "to": "PrepareCrouch", "conditions": jps(1), "duration": 0.3},
        {"from": "Stay", "to": "PrepareFrontCrouch", "conditions": jps(2), "duration": 0.3},
        {"from": "Stay", "to": "PushOff", "conditions": jps(3), "duration": 0.06},
        {"from": "PrepareCrouch", "to": "PushOff", "conditions": jps(3), "duration": 0.06},
        {"from": "PrepareFrontCrouch", "to": "PushOff", "conditions": jps(3), "duration": 0.06},
        {"from": "PushOff", "to": "Fly", "exitTime": 1.0, "duration": 0.15},
        {"from": "HorizontalBarStay", "to": "BarSwingArch", "conditions": jps(1), "duration": 0.3},
        {"from": "HorizontalBarStay", "to": "BarRelease", "conditions": jps(3), "duration": 0.08},
        {"from": "BarSwingArch", "to": "BarSwingPike", "conditions": jps(2), "duration": 0.35},
        {"from": "BarSwingPike", "to": "BarSwingArch", "conditions": jps(1), "duration": 0.35},
        {"from": "BarSwingArch", "to": "BarRelease", "conditions": jps(3), "duration": 0.08},
        {"from": "BarSwingPike", "to": "BarRelease", "conditions": jps(3), "duration": 0.08},
        {"from": "BarRelease", "to": "Fly", "exitTime": 1.0, "duration": 0.15},
        {"from": "Handstand", "to": "HandstandLean", "conditions": jps(1), "duration": 0.3},
        {"from": "Handstand", "to": "HandstandLean", "conditions": jps(2), "duration": 0.3},
        {"from": "Handstand", "to": "HandstandPush", "conditions": jps(3), "duration": 0.06},
        {"from": "HandstandLean", "to": "HandstandPush", "conditions": jps(3), "duration": 0.06},
        {"from": "HandstandPush", "to": "Fly", "exitTime": 1.0, "duration": 0.15},
    ]
    for n in range(1, 9):
        for suffix in ("", "Mirror"):
            t.append({"from": f"Flip{n}{suffix}", "to": "Fly", "conditions": [cond("Flip", "Equals", 0)],
                      "duration": 0.2})
    return {"parameters": params, "defaultState": "Stay", "states": states, "transitions": t}


# ---------------------------------------------------------------------------------------------
# Colliders (shared by the model and the ragdoll), in bone space.

def box(center, size):
    return {"type": "BoxCollider", "center": center, "size": size}


def capsule(center, radius, height):
    return {"type": "CapsuleCollider", "center": center, "radius": radius, "height": height, "direction": 1}


def sphere(center, radius):
    return {"type": "SphereCollider", "center": center, "radius": radius}


def side_name(base, bone):
    return base + "." + bone[-1]


COLLIDERS = {
    "Pelvis": ("PelvisCollider", box([0, -0.08, 0], [0.3, 0.34, 0.42])),
    "Spine": ("SpineCollider", box([0, -0.15, 0], [0.28, 0.38, 0.4])),
    "Chest": ("ChestCollider", box([0, -0.13, 0], [0.3, 0.34, 0.54])),
    "Head": ("HeadCollider", sphere([0, -0.18, 0], 0.2)),
}
for s in "LR":
    COLLIDERS[f"UpperArm.{s}"] = (f"UpperArmCollider.{s}", capsule([0, 0.275, 0], 0.075, 0.55))
    COLLIDERS[f"LowerArm.{s}"] = (f"LowerArmCollider.{s}", capsule([0, 0.25, 0], 0.065, 0.5))
    COLLIDERS[f"Hand.{s}"] = (f"HandCollider.{s}", box([0, 0.1, 0], [0.1, 0.2, 0.06]))
    COLLIDERS[f"Thigh.{s}"] = (f"ThighCollider.{s}", capsule([0, 0.3, 0], 0.1, 0.6))
    # The lower leg counts as part of the foot for landings.
    COLLIDERS[f"Shin.{s}"] = ("leftKnee" if s == "L" else "rightKnee", capsule([0, 0.3, 0], 0.08, 0.62))
    COLLIDERS[f"Foot.{s}"] = ("LeftFootCollider" if s == "L" else "RightFootColllider",
                              box([-0.16, 0.01, 0], [0.58, 0.08, 0.14]))
FOOT_TAGGED = {"Shin.L", "Shin.R", "Foot.L", "Foot.R"}
# Pass-through during the wind-up: everything that may touch the start point, the bar or the
# ground under the hands. The torso stays solid.
JUMP_PARTS = [b for b in COLLIDERS if b not in ("Pelvis", "Spine", "Chest")]

CHARACTER_LAYER = 8


def rot_of(name):
    if name == "Pelvis":
        return PELVIS_ROTATION
    return STAY[name]


def model_bone(name):
    children = [b[0] for b in BONES if b[1] == name]
    obj = {"name": name, "position": local_offset(name), "rotation": rot_of(name), "layer": CHARACTER_LAYER}
    kids = []
    if name in COLLIDERS:
        cname, comp = COLLIDERS[name]
        c = {"name": cname, "layer": CHARACTER_LAYER, "components": [copy.deepcopy(comp)]}
        if name in FOOT_TAGGED:
            c["tag"] = "Foot"
        kids.append(c)
    kids += [model_bone(c) for c in children]
    if name == "Pelvis":
        obj["components"] = [
            {"type": "Rigidbody", "mass": 8.0, "drag": 0.0, "angularDrag": 0.05, "isKinematic": True,
             "centerOfMass": [0, -0.15, 0], "inertiaTensor": [2.7, 0.5, 2.7], "maxAngularVelocity": 50},
            {"type": "CollisionController",
             "_leftFoot": {"ref": "Model/" + path("Foot.L")}, "_leftFingers": {"ref": "Model/" + path("Toes.L")},
             "_rightFoot": {"ref": "Model/" + path("Foot.R")}, "_rightFingers": {"ref": "Model/" + path("Toes.R")}},
        ]
    if kids:
        obj["children"] = kids
    return obj


RAGDOLL_MASS = {"Pelvis": 1.4, "Spine": 0.9, "Chest": 1.2, "Head": 0.5, "UpperArm.L": 0.25, "UpperArm.R": 0.25,
                "LowerArm.L": 0.2, "LowerArm.R": 0.2, "Thigh.L": 0.8, "Thigh.R": 0.8, "Shin.L": 0.5, "Shin.R": 0.5}
# Joint of each body to the body of its parent: type and limits.
RAGDOLL_JOINT = {
    "Spine": ("cone", "Pelvis", 25, 20, 15),
    "Chest": ("cone", "Spine", 20, 15, 15),
    "Head": ("cone", "Chest", 40, 35, 45),
    # Shoulders swing at most 82 degrees: the physics' cone limit grows unstable as a span nears
    # 90. At 89 or 100 an arm lying pressed against the ground or the torso shook at over 100 rad/s
    # and poked its hand into the scenery; at 80 a figure lying on its arms had the limit press a
    # hand into the ground.
    "UpperArm.L": ("cone", "Chest", 82, 82, 40),
    "UpperArm.R": ("cone", "Chest", 82, 82, 40),
    # Hinges about the lateral axis: hips and elbows bend forward (+), knees back (-). The hips are
    # hinges so the tuck's deep flexion is inside the limits.
    "Thigh.L": ("hinge", "Pelvis", -40, 140),
    "Thigh.R": ("hinge", "Pelvis", -40, 140),
    "LowerArm.L": ("hinge", "UpperArm.L", 0, 140),
    "LowerArm.R": ("hinge", "UpperArm.R", 0, 140),
    "Shin.L": ("hinge", "Thigh.L", -140, 0),
    "Shin.R": ("hinge", "Thigh.R", -140, 0),
}


def ragdoll_path(name):
    return "Ragdoll/" + path(name)


def ragdoll_bone(name):
    children = [b[0] for b in BONES if b[1] == name]
    obj = {"name": name, "position": local_offset(name), "rotation": rot_of(name), "layer": CHARACTER_LAYER}
    comps = []
    if name in RAGDOLL_MASS:
        # Continuous: a hand or a head hitting the ground at the speed of a high fall must not sink in.
        comps.append({"type": "Rigidbody", "mass": RAGDOLL_MASS[name], "drag": 0.05, "angularDrag": 0.6,
                      "isKinematic": True, "collisionDetectionMode": 1})
    if name in COLLIDERS:
        comps.append(copy.deepcopy(COLLIDERS[name][1]))
    if name in RAGDOLL_JOINT:
        j = RAGDOLL_JOINT[name]
        if j[0] == "cone":
            comps.append({"type": "ConeTwistJoint", "connectedBody": {"ref": ragdoll_path(j[1])},
                          "anchor": [0, 0, 0], "axis": [0, 1, 0], "swingAxis": [0, 0, 1],
                          "swingSpan1": j[2], "swingSpan2": j[3], "twistSpan": j[4]})
        else:
            comps.append({"type": "HingeJoint", "connectedBody": {"ref": ragdoll_path(j[1])},
                          "anchor": [0, 0, 0], "axis": [0, 0, 1], "useLimits": True,
                          "limits": {"min": j[2], "max": j[3]}})
    if comps:
        obj["components"] = comps
    if children:
        obj["children"] = [ragdoll_bone(c) for c in children]
    return obj


BONE_LIST = [b[0] for b in BONES]  # parents before children


def prefab():
    ref = lambda p: {"ref": p}
    model_paths = ["Model/" + path(b) for b in BONE_LIST]
    ragdoll_paths = [ragdoll_path(b) for b in BONE_LIST]
    skins = [skin_material(i) for i in range(len(SKIN_COLOURS))]
    hairs = [hair_material(i) for i in range(len(HAIR_COLOURS))]
    default_materials = [skins[0], hairs[0], "materials/character/cloth_01.json"]
    character = {
        "type": "Character",
        "_characterAnimator": ref("."),
        "_mainRigidbody": ref("Model/Pelvis"),
        "_mesh": ref("Model"),
        "_collisionController": ref("Model/Pelvis"),
        "_ragdollController": ref("."),
        "_characterBoneController": ref("."),
        "_ragdollObject": ref("Ragdoll"),
        "_mainPelvisTransform": ref("Model/Pelvis"),
        "_bodyMidTransform": ref("Model/Pelvis/Spine"),
        "_ragdollPelvisTransform": ref("Ragdoll/Pelvis"),
        "_leftFoot": ref("Model/" + path("Foot.L")),
        "_leftFingers": ref("Model/" + path("Toes.L")),
        "_rightFoot": ref("Model/" + path("Foot.R")),
        "_rightFingers": ref("Model/" + path("Toes.R")),
        "_jumpTransformPart": [ref("Model/" + path(b) + "/" + COLLIDERS[b][0]) for b in JUMP_PARTS],
    }
    root = {
        "name": "Character",
        "layer": CHARACTER_LAYER,
        "components": [
            character,
            {"type": "Animator", "controller": "animation/character/character.controller.json"},
            {"type": "CharacterBoneController", "_characterBoneTransforms": [ref(p) for p in model_paths],
             "_characterRagdollBoneTransforms": [ref(p) for p in ragdoll_paths]},
            {"type": "RagdollController", "_characterBoneTransforms": [ref(p) for p in model_paths],
             "_characterRagdollBoneTransforms": [ref(p) for p in ragdoll_paths],
             "_characterRagdollBoneRigidbodies": [ref(ragdoll_path(b)) for b in BONE_LIST if b in RAGDOLL_MASS]},
            {"type": "CharacterStyleManager", "_mainMeshRenderer": ref("Model/Body"),
             "_ragdollMeshRenderer": ref("Ragdoll/Body"), "_skinMaterials": skins, "_hairMaterials": hairs},
        ],
        "children": [
            {"name": "Model", "layer": CHARACTER_LAYER, "children": [
                {"name": "Body", "components": [
                    {"type": "SkinnedMeshRenderer", "sharedMesh": "meshes/character/body_01.json",
                     "materials": default_materials, "rootBone": ref("Model/Pelvis")}]},
                model_bone("Pelvis"),
            ]},
            {"name": "Ragdoll", "layer": CHARACTER_LAYER, "children": [
                {"name": "Body", "components": [
                    {"type": "SkinnedMeshRenderer", "sharedMesh": "meshes/character/body_01.json",
                     "materials": default_materials, "rootBone": ref("Ragdoll/Pelvis")}]},
                ragdoll_bone("Pelvis"),
            ]},
        ],
    }
    return {"root": root}


# ---------------------------------------------------------------------------------------------
# Body meshes: slot 0 skin, 1 hair, 2 cloth.

SKIN, HAIR, CLOTH = 0, 1, 2


def part(bone, shape, slot, position, **kw):
    p = {"bone": rel_path(bone), "shape": shape, "position": position, "slot": slot}
    p.update(kw)
    return p


def body(top, legs, extras=()):
    """top: 'tee' | 'tank' | 'long' | 'hoodie'; legs: 'shorts' | 'long' | 'capri' | 'briefs' | 'baggy';
    extras: any of 'cap', 'headband', 'gloves', 'boots'."""
    parts = [
        # The torso's three boxes overlap a little, so it reads as one piece when the spine bends.
        part("Pelvis", "box", CLOTH, [0, -0.09, 0], size=[0.32, 0.38, 0.44]),
        part("Spine", "box", CLOTH, [0, -0.12, 0], size=[0.3, 0.46, 0.42]),
        part("Chest", "box", CLOTH, [0, -0.14, 0], size=[0.32, 0.36, 0.56]),
        part("Neck", "cylinder", SKIN, [0, -0.035, 0], radius=0.07, height=0.16),
        part("Head", "sphere", SKIN, [0, -0.18, 0], radius=0.2),
        # Hair: a cap over the back and top of the head.
        part("Head", "sphere", HAIR, [0.03, -0.235, 0], radius=0.205, scale=[1.02, 0.8, 1.05]),
        # Nose, so the facing reads at a distance.
        part("Head", "box", SKIN, [-0.2, -0.17, 0], size=[0.06, 0.07, 0.05]),
    ]
    if top == "hoodie":
        # The hood, down: a roll behind the neck on the top of the back.
        parts.append(part("Chest", "sphere", CLOTH, [0.15, -0.31, 0], radius=0.16, scale=[0.6, 0.55, 1.25]))
    if "cap" in extras:
        # A dome over the hair and a visor over the face.
        parts.append(part("Head", "sphere", CLOTH, [0.01, -0.29, 0], radius=0.215, scale=[1.04, 0.6, 1.07]))
        parts.append(part("Head", "box", CLOTH, [-0.21, -0.25, 0], size=[0.16, 0.025, 0.3]))
    if "headband" in extras:
        parts.append(part("Head", "cylinder", CLOTH, [0.01, -0.27, 0], radius=0.218, height=0.055))
    for s in "LR":
        if top == "tank":
            parts.append(part(f"UpperArm.{s}", "capsule", SKIN, [0, 0.275, 0], radius=0.075, height=0.55))
        elif top == "tee":
            parts.append(part(f"UpperArm.{s}", "cylinder", CLOTH, [0, 0.1, 0], radius=0.088, height=0.22))
            parts.append(part(f"UpperArm.{s}", "capsule", SKIN, [0, 0.3, 0], radius=0.072, height=0.5))
        else:
            parts.append(part(f"UpperArm.{s}", "capsule", CLOTH, [0, 0.275, 0], radius=0.08, height=0.57))
        lower_slot = CLOTH if top in ("long", "hoodie") else SKIN
        parts.append(part(f"LowerArm.{s}", "capsule", lower_slot, [0, 0.25, 0], radius=0.066, height=0.5))
        if "gloves" in extras:
            parts.append(part(f"Hand.{s}", "box", CLOTH, [0, 0.1, 0], size=[0.11, 0.21, 0.07]))
        else:
            parts.append(part(f"Hand.{s}", "box", SKIN, [0, 0.1, 0], size=[0.1, 0.2, 0.06]))
        if legs == "shorts":
            parts.append(part(f"Thigh.{s}", "cylinder", CLOTH, [0, 0.16, 0], radius=0.115, height=0.32))
            parts.append(part(f"Thigh.{s}", "capsule", SKIN, [0, 0.32, 0], radius=0.095, height=0.56))
        elif legs == "briefs":
            # A leotard's leg opening, high on the thigh.
            parts.append(part(f"Thigh.{s}", "cylinder", CLOTH, [0, 0.05, 0], radius=0.112, height=0.1))
            parts.append(part(f"Thigh.{s}", "capsule", SKIN, [0, 0.3, 0], radius=0.095, height=0.6))
        elif legs == "baggy":
            parts.append(part(f"Thigh.{s}", "capsule", CLOTH, [0, 0.3, 0], radius=0.125, height=0.64))
        else:
            parts.append(part(f"Thigh.{s}", "capsule", CLOTH, [0, 0.3, 0], radius=0.105, height=0.62))
        if legs in ("shorts", "briefs"):
            parts.append(part(f"Shin.{s}", "capsule", SKIN, [0, 0.3, 0], radius=0.08, height=0.62))
        elif legs == "capri":
            # Trousers that end below the knee.
            parts.append(part(f"Shin.{s}", "cylinder", CLOTH, [0, 0.13, 0], radius=0.09, height=0.26))
            parts.append(part(f"Shin.{s}", "capsule", SKIN, [0, 0.32, 0], radius=0.078, height=0.56))
        elif legs == "baggy":
            parts.append(part(f"Shin.{s}", "capsule", CLOTH, [0, 0.3, 0], radius=0.105, height=0.62))
        else:
            parts.append(part(f"Shin.{s}", "capsule", CLOTH, [0, 0.3, 0], radius=0.085, height=0.62))
        if "boots" in extras:
            parts.append(part(f"Shin.{s}", "cylinder", CLOTH, [0, 0.47, 0], radius=0.095, height=0.26))
        # Shoes in the cloth's colour: heel to the toe joint, then the toes.
        parts.append(part(f"Foot.{s}", "box", CLOTH, [-0.1, 0.0, 0], size=[0.47, 0.1, 0.15]))
        parts.append(part(f"Toes.{s}", "box", CLOTH, [-0.06, 0.0, 0], size=[0.16, 0.06, 0.15]))
    return {"parts": parts}


def dump(rel, data, indent=1):
    full = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=indent)
        f.write("\n")


# ---------------------------------------------------------------------------------------------
# Colours and clothes. The skin and hair lists are the clothes page's colour cells, in order: a
# stored choice is an index into them, so new colours go at the end. The same holds for the clothes,
# whose stored purchases are indices too; prices rise along the list, as the page shows them.

SKIN_COLOURS = ["#f3cfb0", "#e2ae84", "#c68a5c", "#8e5b3c", "#5b3a27", "#3f281c"]
# Natural colours from dark to white, then one dyed.
HAIR_COLOURS = ["#2a1d16", "#6b4424", "#d8b15c", "#a4432a", "#e6e1d6", "#3a66c9"]

# top, legs, extras, colour, price
CLOTHES = [
    ("tee", "shorts", (), "#d83a34", 0),
    ("tank", "long", (), "#2f62c9", 50),
    ("long", "shorts", (), "#2f9a52", 80),
    ("long", "long", (), "#2b2b33", 120),
    ("tee", "capri", ("headband",), "#ee8a2b", 160),
    ("tank", "briefs", (), "#a23fb8", 200),
    ("hoodie", "long", (), "#8c929c", 250),
    ("tee", "shorts", ("cap", "boots"), "#e6c229", 300),
    ("tank", "shorts", ("headband",), "#1fa59b", 350),
    ("long", "baggy", ("cap",), "#6f7f35", 400),
    ("hoodie", "shorts", (), "#e26b98", 500),
    ("long", "long", ("gloves", "boots"), "#e9e8e2", 600),
]


def skin_material(i):
    return f"materials/character/skin_{i}.json"


def hair_material(i):
    return f"materials/character/hair_{i}.json"


def cloth_number(i):
    return f"{i + 1:02d}"


def cloth_files(i):
    n = cloth_number(i)
    return {"mesh": f"meshes/character/body_{n}.json", "material": f"materials/character/cloth_{n}.json",
            "data": f"data/clothes/Cloth{n}.json", "icon": f"data/icons/cloth{n}.png"}


def write_database_clothes():
    """The game database's cloth list; the rest of the file stays as it is."""
    path = os.path.join(ROOT, "data", "GameDatabase.json")
    with open(path) as f:
        database = json.load(f)
    database["_clothData"] = [cloth_files(i)["data"] for i in range(len(CLOTHES))]
    with open(path, "w") as f:
        json.dump(database, f, indent=2)
        f.write("\n")


def main():
    dump("prefabs/character.json", prefab())
    dump("animation/character/character.controller.json", controller())
    for i, colour in enumerate(SKIN_COLOURS):
        dump(skin_material(i), {"color": colour}, indent=None)
    for i, colour in enumerate(HAIR_COLOURS):
        dump(hair_material(i), {"color": colour}, indent=None)
    for i, (top, legs, extras, colour, price) in enumerate(CLOTHES):
        files = cloth_files(i)
        dump(files["mesh"], body(top, legs, extras))
        dump(files["material"], {"color": colour}, indent=None)
        dump(files["data"], {"_coinPrice": price, "_mesh": files["mesh"], "_material": files["material"],
                             "_shopIcon": files["icon"]}, indent=2)
    write_database_clothes()
    print("ok")


if __name__ == "__main__":
    main()
