#!/usr/bin/env python3
"""Writes the start-up screens' prefabs: the logo panel (prefabs/game_logo_panel.json) and the
privacy-consent panel (prefabs/privacy_accept_panel.json). Both are full-screen canvases drawn
under the interface manager's fade cover; their words come from data/PrivacyConsent.json at run
time. Standard library only."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
PREFABS = os.path.join(ROOT, "content", "prefabs")

BACKGROUND = "#16213a"
CARD = "#22304dee"
READ_POLICY = "#4a90e2"
READ_POLICY_PRESSED = "#3570b5"
ACCEPT = "#3fbf6a"
ACCEPT_PRESSED = "#2e9450"
# Under the fade cover and the ad overlay, over every page.
LOGO_SORTING_ORDER = 800
CONSENT_SORTING_ORDER = 810


def rect(x=0, y=0, w=0, h=0, stretch=False):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}
    return {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
            "anchoredPosition": [x, y], "sizeDelta": [w, h]}


def image(color, sprite=None, raycast=False, preserve=False):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    if preserve:
        c["preserveAspect"] = True
    return c


def text(value, size, color="#ffffff", bold=False):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": "MiddleCenter"}
    if bold:
        c["fontStyle"] = "Bold"
    return c


def canvas(name, order):
    return [{"type": "Canvas", "sortingOrder": order},
            {"type": "CanvasScaler", "referenceResolution": [1920, 1080]},
            {"type": "RectTransform"}]


def button(name, path, x, color, pressed, op, key=None):
    comps = [rect(x, -205, 520, 104), image(color, "sprites/ui/panel.sprite.json", raycast=True),
             {"type": "TouchListener", "targetImages": [{"targetGraphic": path, "pressColor": pressed}],
              "OnClick": [{"target": ".", "component": "PrivacyAcceptPanel", "op": op}]}]
    if key:
        comps.append({"type": "KeyboardShortcut", "key": key})
    return {"name": name, "components": comps,
        "children": [{"name": "Label", "components": [rect(0, 0, 500, 96), text("", 34, bold=True)]}]}


def logo_panel():
    return {"root": {"name": "GameLogoPanel", "active": False,
                     "components": canvas("GameLogoPanel", LOGO_SORTING_ORDER),
                     "children": [
                         {"name": "Background", "components": [rect(stretch=True), image(BACKGROUND, raycast=True)]},
                         {"name": "Logo", "components": [rect(0, 20, 1200, 600),
                                                         image("#ffffff", "sprites/ui/logo.png", preserve=True)]}]}}


def consent_panel():
    card = "Card/"
    return {"root": {"name": "PrivacyAcceptPanel", "active": False,
                     "components": canvas("PrivacyAcceptPanel", CONSENT_SORTING_ORDER) + [{
                         "type": "PrivacyAcceptPanel",
                         "_consentData": "data/PrivacyConsent.json",
                         "_consentText": card + "ConsentText",
                         "_readPolicyButtonText": card + "ReadPolicyButton/Label",
                         "_acceptButtonText": card + "AcceptButton/Label"}],
                     "children": [
                         {"name": "Background", "components": [rect(stretch=True), image(BACKGROUND, raycast=True)]},
                         {"name": "Logo", "components": [rect(0, 370, 560, 280),
                                                         image("#ffffff", "sprites/ui/logo.png", preserve=True)]},
                         {"name": "Card", "components": [rect(0, -110, 1240, 620),
                                                         image(CARD, "sprites/ui/panel.sprite.json")],
                          "children": [
                              {"name": "ConsentText", "components": [rect(0, 85, 1120, 330), text("", 40)]},
                              button("ReadPolicyButton", card + "ReadPolicyButton", -290, READ_POLICY,
                                     READ_POLICY_PRESSED, "ReadPrivacyPolicyButtonClick"),
                              # Enter accepts, so the game can be started from the keyboard alone.
                              button("AcceptButton", card + "AcceptButton", 290, ACCEPT, ACCEPT_PRESSED,
                                     "PrivacyAcceptButtonClick", key="return")]}]}}


def main():
    for name, prefab in (("game_logo_panel.json", logo_panel()), ("privacy_accept_panel.json", consent_panel())):
        with open(os.path.join(PREFABS, name), "w") as f:
            json.dump(prefab, f, indent=1, ensure_ascii=False)
            f.write("\n")


if __name__ == "__main__":
    main()
