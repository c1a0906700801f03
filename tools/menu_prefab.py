"""Shared pieces of the menu page generators (make_menu_pages.py, make_shop_pages.py): rectangles,
images, texts, buttons and objects of the prefab format, in the gameplay page's colours.
Standard library only."""

PANEL = "sprites/ui/panel.sprite.json"
ROUND = "sprites/ui/button_round.png"
DARK = [0.08, 0.1, 0.18, 0.62]
BUTTON = [0.16, 0.2, 0.32, 0.92]
PRESS = [1.0, 0.56, 0.16, 1.0]
WHITE = [1, 1, 1, 1]


def rect(pos, size, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(inset=(0, 0, 0, 0)):
    left, bottom, right, top = inset
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [(left - right) / 2, (bottom - top) / 2], "sizeDelta": [-(left + right), -(bottom + top)]}


def image(sprite=None, color=WHITE, raycast=None, preserve=False):
    c = {"type": "Image", "color": list(color)}
    if sprite:
        c["sprite"] = sprite
    if raycast is not None:
        c["raycastTarget"] = raycast
    if preserve:
        c["preserveAspect"] = True
    return c


def text(value, size, color=WHITE, alignment="MiddleCenter", bold=True):
    c = {"type": "Text", "text": value, "fontSize": size, "alignment": alignment, "color": list(color),
         "raycastTarget": False}
    if bold:
        c["fontStyle"] = "Bold"
    return c


def touch(path, component, event, op, arg=None, key=None, target=".", tint=True, press=PRESS):
    """A button bound to a page operation. `tint` darkens it while pressed; buttons whose colour the
    page sets take no tint, since the tint's end would put back the colour from before the press."""
    binding = {"target": target, "component": component, "op": op}
    if isinstance(arg, bool):
        binding["bool"] = arg
    elif arg is not None:
        binding["int"] = arg
    listener = {"type": "TouchListener", event: [binding]}
    if tint:
        listener["targetImages"] = [{"targetGraphic": {"ref": path}, "pressColor": press}]
    comps = [listener]
    if key:
        comps.append({"type": "KeyboardShortcut", "key": key})
    return comps


def obj(name, components, children=None, active=None):
    o = {"name": name, "components": components}
    if children:
        o["children"] = children
    if active is not None:
        o["active"] = active
    return o


def icon(sprite, size, pos=(0, 0), name="Icon", color=WHITE):
    return obj(name, [rect(pos, [size, size]), image(sprite, color, raycast=False, preserve=True)])


def ui_sound(sounds):
    """The page's own interface sound source; `sounds` are (clip, volume) pairs in slot order."""
    return obj("UiSound", [{"type": "AudioSource", "volume": 1.0},
                           {"type": "SoundSourceController", "_targetAudioSource": {"ref": "UiSound"},
                            "_sounds": [{"Clip": clip, "Volume": volume} for clip, volume in sounds]}])
