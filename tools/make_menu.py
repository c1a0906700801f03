#!/usr/bin/env python3
"""Writes content/prefabs/menu.json: the menu canvas with its sliding background, its navigation bar, the leaderboard button,
the rewarded-video button and the five page slots (levels, skills, tricks, clothes, settings). Each
page is a prefab of its own in content/prefabs/menu/, written by hand, so a page grows there without
touching the frame. Standard library only.

    python3 tools/make_menu.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
CONTENT = os.path.join(ROOT, "content")

# Page slots in navigation order: (object name, prefab, button name, icon).
PAGES = [
    ("LevelsPage", "prefabs/menu/levels_page.json", "LevelsButton", "sprites/ui/menu_levels.png"),
    ("SkillsPage", "prefabs/menu/skills_page.json", "SkillsButton", "sprites/ui/menu_skills.png"),
    ("TricksPage", "prefabs/menu/tricks_page.json", "TricksButton", "sprites/ui/menu_tricks.png"),
    ("ClothesPage", "prefabs/menu/clothes_page.json", "ClothesButton", "sprites/ui/menu_clothes.png"),
    ("SettingsPage", "prefabs/menu/settings_page.json", "SettingsButton", "sprites/ui/menu_settings.png"),
]
# Which buttons carry a notification circle, in the bar's circle order: tricks, then skills.
CIRCLE_BUTTONS = ["TricksButton", "SkillsButton"]

BAR_HEIGHT = 170
# Close enough that the five buttons clear the coin panel on a 4:3 screen (1800 units wide).
NAV_BUTTON_SPACING = 160
NAV_BUTTON_SIZE = [150, 130]
BUTTON_COLOR = [0.16, 0.2, 0.32, 0.92]
BUTTON_PRESS_COLOR = [1.0, 0.56, 0.16, 1.0]
BAR_COLOR = [0.05, 0.07, 0.13, 0.78]
PANEL = "sprites/ui/panel.sprite.json"


def rect(anchor_min, anchor_max, pivot, pos, size):
    return {"type": "RectTransform", "anchorMin": anchor_min, "anchorMax": anchor_max, "pivot": pivot,
            "anchoredPosition": pos, "sizeDelta": size}


def centered(pos, size):
    return rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], pos, size)


def image(sprite=None, color=(1, 1, 1, 1), raycast=None):
    c = {"type": "Image", "color": list(color)}
    if sprite:
        c["sprite"] = sprite
    if raycast is not None:
        c["raycastTarget"] = raycast
    return c


def text(value, size, color=(1, 1, 1, 1), alignment="MiddleCenter", bold=False):
    c = {"type": "Text", "text": value, "fontSize": size, "alignment": alignment, "color": list(color)}
    if bold:
        c["fontStyle"] = "Bold"
    return c


def touch(path, bindings_key=None, bindings=None):
    """A button tinted while pressed; `path` is the button's own path from the menu root."""
    c = {"type": "TouchListener", "targetImages": [{"targetGraphic": {"ref": path}, "pressColor": BUTTON_PRESS_COLOR}]}
    if bindings_key:
        c[bindings_key] = bindings
    return c


def icon(sprite, size):
    return {"name": "Icon", "components": [centered([0, 0], [size, size]), image(sprite, raycast=False)]}


def nav_button(index, name, sprite):
    children = [icon(sprite, 104)]
    if name in CIRCLE_BUTTONS:
        children.append({"name": "NotificationCircle", "components": [
            rect([1, 1], [1, 1], [0.5, 0.5], [-14, -14], [40, 40]),
            image("sprites/ui/menu_notification.png", raycast=False)]})
    x = (index - (len(PAGES) - 1) / 2.0) * NAV_BUTTON_SPACING
    return {"name": name, "components": [
        centered([x, 0], NAV_BUTTON_SIZE),
        image(PANEL, BUTTON_COLOR),
        touch("NavigationBar/Buttons/" + name,
              "OnClick", [{"target": ".", "component": "MenuPageManager", "op": "OpenPage", "int": index}]),
    ], "children": children}


def main():
    bar_path = "NavigationBar/"
    buttons = [nav_button(i, p[2], p[3]) for i, p in enumerate(PAGES)]
    bar = {"name": "NavigationBar", "components": [
        rect([0, 1], [1, 1], [0.5, 1], [0, 0], [0, BAR_HEIGHT]),
        image(PANEL, BAR_COLOR),
        {"type": "NavigationBar",
         "_backButton": {"ref": bar_path + "BackButton"},
         "_backButtonText": {"ref": bar_path + "BackButton/Label"},
         "_separatorRectT": {"ref": bar_path + "Separator"},
         "_separatorImage": {"ref": bar_path + "Separator"},
         "_navButtons": [{"ref": bar_path + "Buttons/" + p[2]} for p in PAGES],
         "_navNotificationCircles": [{"ref": bar_path + "Buttons/" + b + "/NotificationCircle"} for b in CIRCLE_BUTTONS],
         "_coinCountText": {"ref": bar_path + "CoinPanel/CoinText"},
         "_adRewardVideoButton": {"ref": "AdRewardVideoButton"},
         "_adRewardCoinBonusText": {"ref": "AdRewardVideoButton/Label"}},
    ], "children": [
        # The back button's touch returns to the paused level; the scene flow connects it. Esc, which
        # opened this menu from the level, goes back too.
        {"name": "BackButton", "components": [
            rect([0, 0.5], [0, 0.5], [0, 0.5], [24, 0], [250, 110]),
            image(PANEL, BUTTON_COLOR),
            touch(bar_path + "BackButton"),
            {"type": "KeyboardShortcut", "key": "escape"},
        ], "children": [
            {"name": "Icon", "components": [rect([0, 0.5], [0, 0.5], [0.5, 0.5], [52, 0], [70, 70]),
                                             image("sprites/ui/menu_back.png", raycast=False)]},
            {"name": "Label", "components": [rect([0, 0], [1, 1], [0.5, 0.5], [44, 0], [-96, 0]),
                                              text("BACK", 40, bold=True)]},
        ]},
        {"name": "Separator", "components": [rect([0, 0.5], [0, 0.5], [0.5, 0.5], [304.8, 0], [6, 110]),
                                              image(color=(1, 1, 1, 0.45), raycast=False)]},
        {"name": "Buttons", "components": [rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [0, 0])],
         "children": buttons},
        {"name": "CoinPanel", "components": [rect([1, 0.5], [1, 0.5], [1, 0.5], [-190, 0], [300, 110]),
                                              image(PANEL, (0.08, 0.1, 0.18, 0.8), raycast=False)],
         "children": [
             # Room for six digits right of the icon: the balance stops at 99999, with one to spare.
             {"name": "CoinIcon", "components": [rect([0, 0.5], [0, 0.5], [0.5, 0.5], [52, 0], [72, 72]),
                                                  image("sprites/ui/coin.png", raycast=False)]},
             {"name": "CoinText", "components": [rect([0, 0], [1, 1], [0.5, 0.5], [41, 0], [-106, 0]),
                                                  text("0", 52, (1, 0.9, 0.5, 1), "MiddleRight", True)]},
         ]},
        {"name": "LeaderboardButton", "components": [
            rect([1, 0.5], [1, 0.5], [1, 0.5], [-30, 0], [130, 130]),
            image(PANEL, BUTTON_COLOR),
            touch(bar_path + "LeaderboardButton",
                  "OnClick", [{"target": ".", "component": "MenuPageManager", "op": "ShowLeaderboard"}]),
        ], "children": [icon("sprites/ui/menu_leaderboard.png", 96)]},
    ]}
    reward = {"name": "AdRewardVideoButton", "active": False, "components": [
        rect([1, 1], [1, 1], [1, 1], [-30, -(BAR_HEIGHT + 20)], [260, 110]),
        image(PANEL, (0.25, 0.75, 0.42, 0.95)),
        touch("AdRewardVideoButton"),
    ], "children": [
        {"name": "PlayIcon", "components": [rect([0, 0.5], [0, 0.5], [0.5, 0.5], [60, 0], [72, 72]),
                                             image("sprites/ui/play_ad.png", raycast=False)]},
        {"name": "Label", "components": [rect([0, 0], [1, 1], [0.5, 0.5], [45, 0], [-110, 0]),
                                          text("+ 25", 48, bold=True)]},
    ]}
    # The sliding landscape behind the pages (tools/gen_menu_background.py).
    background = {"prefab": "prefabs/menu_background.json", "name": "Background"}
    pages = {"name": "Pages", "components": [rect([0, 0], [1, 1], [0.5, 0], [0, 0], [0, -BAR_HEIGHT])],
             "children": [{"prefab": p[1], "name": p[0], "active": False} for p in PAGES]}
    menu = {"root": {"name": "Menu", "components": [
        {"type": "Canvas", "sortingOrder": 5},
        {"type": "CanvasScaler", "referenceResolution": [1920, 1080]},
        {"type": "RectTransform"},
        {"type": "MenuPageManager",
         "_navigationBar": {"ref": "NavigationBar"},
         "_menuPages": [{"ref": "Pages/" + p[0]} for p in PAGES]},
    ], "children": [background, pages, bar, reward]}}
    with open(os.path.join(CONTENT, "prefabs", "menu.json"), "w") as f:
        json.dump(menu, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
