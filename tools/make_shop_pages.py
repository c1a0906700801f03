#!/usr/bin/env python3
"""Writes the skills, tricks and clothes pages of the menu (content/prefabs/menu/skills_page.json,
tricks_page.json and clothes_page.json) on the menu canvas (1920 x 1080 reference, the page below
the navigation bar), in the look of the gameplay page: dark translucent panels, white words, orange
for what is chosen, green price tags the coins cover and red ones they do not. Icons come from
make_shop_icons.py. Standard library only.

    python3 tools/make_shop_pages.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_character as character  # noqa: E402
from menu_prefab import BUTTON, DARK, PANEL, ROUND, WHITE, icon, image, obj, rect, stretch, text, touch, ui_sound  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
CONTENT = os.path.join(ROOT, "content")
MENU = os.path.join(CONTENT, "prefabs", "menu")

COIN = "sprites/ui/coin.png"
FRAME = "sprites/ui/shop_frame.png"
CHOSEN = [1.0, 0.56, 0.16, 1.0]
AFFORDABLE = [0.22, 0.66, 0.36, 0.95]
UNAFFORDABLE = [0.72, 0.2, 0.2, 0.95]

# The page area's centre below the 170-unit navigation bar. A 16:9 screen shows about 1010 units of
# height (the canvas matches the width), so the pages keep within 330 above and 500 below the middle.
PAGE_CENTRE_Y = -85

SKILL_LEVELS = 6
TRICK_COLUMNS, TRICK_ROWS = 4, 2
CLOTH_CELLS = 3
# Colour cells in the order of the character's skin and hair materials.
SKIN_MATERIALS = [character.skin_material(i) for i in range(len(character.SKIN_COLOURS))]
HAIR_MATERIALS = [character.hair_material(i) for i in range(len(character.HAIR_COLOURS))]


def price_tag(name, pos, size, font):
    """A coin and a price on a panel; the page sets the panel's colour or the button's state."""
    return [icon(COIN, size[1] - 30, (-size[0] / 2 + size[1] / 2, 0), "Coin"),
            obj("Price", [rect((size[1] / 2 - 10, 0), (size[0] - size[1], size[1])), text("0", font)])]


# The pages' sound slots: select, then purchase.
SHOP_SOUNDS = [("audio/ui_select.json", 0.8), ("audio/purchase.json", 0.9)]


# ---------------------------------------------------------------------------------------------
# Skills page


SKILL_CELL = [112, 64]
SKILL_CELL_SPACING = 130
SKILL_ROW = [1360, 320]
SKILL_ROWS = {"FlipSpeed": ("SPIN", "sprites/ui/shop_spin.png", PAGE_CENTRE_Y + 170, -85.1,
                            [0.35, 0.78, 1.0, 1.0], [0.35, 0.78, 1.0, 0.75]),
              "JumpPower": ("JUMP POWER", "sprites/ui/shop_power.png", PAGE_CENTRE_Y - 170, -157.0,
                            [1.0, 0.56, 0.16, 1.0], [1.0, 0.56, 0.16, 0.75])}
LOCKED_CELL = [1, 1, 1, 0.22]


def skill_row(skill):
    word, icon_sprite, y, icon_x, _, _ = SKILL_ROWS[skill]
    path = skill
    cells = [obj("Cell%d" % k, [rect(((k - (SKILL_LEVELS - 1) / 2) * SKILL_CELL_SPACING, -35), SKILL_CELL),
                                image("sprites/ui/shop_cell_empty.png", LOCKED_CELL, raycast=False)])
             for k in range(SKILL_LEVELS)]
    side_x = SKILL_ROW[0] / 2 - 110
    # Minus and plus act on the release, the purchase on the press, as on the gameplay page.
    minus = obj("Minus", [rect((-side_x, -35), (130, 130)), image(ROUND, BUTTON),
                          *touch(path + "/Minus", "SkillPage", "touchUp", "Minus%sButtonUp" % skill)],
                [icon("sprites/ui/shop_minus.png", 80)])
    plus = obj("Plus", [rect((side_x, -35), (130, 130)), image(ROUND, BUTTON),
                        *touch(path + "/Plus", "SkillPage", "touchUp", "Plus%sButtonUp" % skill)],
               [icon("sprites/ui/shop_plus.png", 80)])
    # The price tag is the purchase button, at the row's end clear of the last cell: green, and red
    # (the inactive button's tint) when the coins do not cover it.
    upgrade_size = (230, 100)
    upgrade_x = SKILL_ROW[0] / 2 - 25 - upgrade_size[0] / 2
    assert upgrade_x - upgrade_size[0] / 2 - (SKILL_CELL_SPACING * (SKILL_LEVELS - 1) / 2 + SKILL_CELL[0] / 2) >= 30, \
        "the price tag must stand clear of the last level cell"
    upgrade = obj("Upgrade", [rect((upgrade_x, -35), upgrade_size), image(PANEL, AFFORDABLE),
                              *touch(path + "/Upgrade", "SkillPage", "touchDown", "PurchaseUpgrade%s" % skill,
                                     press=UNAFFORDABLE)],
                  price_tag("Upgrade", (0, 0), upgrade_size, 48))
    # The icon's right edge sits at its x, which the page sets for the width of the centred name.
    header = obj("Header", [rect((0, 95), (0, 0))], [
        obj("Icon", [rect((icon_x, 0), (76, 76), pivot=(1, 0.5)), image(icon_sprite, WHITE, raycast=False, preserve=True)]),
        obj("Name", [rect((0, 0), (700, 90)), text(word, 50)]),
    ])
    return obj(skill, [rect((0, y), SKILL_ROW), image(PANEL, DARK, raycast=False)],
               [header] + cells + [minus, plus, upgrade])


def skills_page():
    def row_colours(skill):
        current, available = SKILL_ROWS[skill][4], SKILL_ROWS[skill][5]
        return {"_current%sCellColor" % skill: current, "_available%sCellColor" % skill: available,
                "_locked%sCellColor" % skill: LOCKED_CELL}

    page = {"type": "SkillPage",
            "_uiSoundSourceController": {"ref": "UiSound"},
            "_cellSprites": ["sprites/ui/shop_cell_filled.png", "sprites/ui/shop_cell_empty.png"],
            **row_colours("FlipSpeed"), **row_colours("JumpPower"),
            "_speedAttributeText": {"ref": "FlipSpeed/Header/Name"},
            "_powerAttributeText": {"ref": "JumpPower/Header/Name"},
            "_speedAttributeIconRectT": {"ref": "FlipSpeed/Header/Icon"},
            "_powerAttributeIconRectT": {"ref": "JumpPower/Header/Icon"}}
    for skill in SKILL_ROWS:
        page["_minus%sButton" % skill] = {"ref": skill + "/Minus"}
        page["_plus%sButton" % skill] = {"ref": skill + "/Plus"}
        page["_upgrade%sButton" % skill] = {"ref": skill + "/Upgrade"}
        page["_upgrade%sButtonText" % skill] = {"ref": skill + "/Upgrade/Price"}
    page["_flipSpeedImageCells"] = [{"ref": "FlipSpeed/Cell%d" % k} for k in range(SKILL_LEVELS)]
    page["_jumpPowerImageCells"] = [{"ref": "JumpPower/Cell%d" % k} for k in range(SKILL_LEVELS)]
    return {"root": obj("Page", [stretch(), page], [ui_sound(SHOP_SOUNDS), skill_row("FlipSpeed"), skill_row("JumpPower")])}


# ---------------------------------------------------------------------------------------------
# Tricks page


TRICK_VIEW = [320, 300]
TRICK_SPACING = [370, 350]


def tricks_page():
    views = []
    for k in range(TRICK_COLUMNS * TRICK_ROWS):
        col, row = k % TRICK_COLUMNS, k // TRICK_COLUMNS
        x = (col - (TRICK_COLUMNS - 1) / 2) * TRICK_SPACING[0]
        y = PAGE_CENTRE_Y + ((TRICK_ROWS - 1) / 2 - row) * TRICK_SPACING[1]
        path = "Views/View%d" % k
        tag_size = (220, 80)
        views.append(obj("View%d" % k, [
            rect((x, y), TRICK_VIEW),
            image(PANEL, DARK),
            *touch(path, "TrickPage", "touchDown", "TrickViewTouchDown", k, tint=False),
            {"type": "TrickView",
             "_backgroundImage": {"ref": path},
             "_iconImage": {"ref": path + "/Icon"},
             "_pricePanel": {"ref": path + "/PriceTag"},
             "_pricePanelBackground": {"ref": path + "/PriceTag"},
             "_priceText": {"ref": path + "/PriceTag/Price"},
             "_backgroundColorUnlocked": [0.16, 0.2, 0.32, 0.92],
             "_backgroundColorLocked": [0.06, 0.07, 0.12, 0.7],
             "_pricePanelBackgroundColorUnlocked": AFFORDABLE,
             "_pricePanelBackgroundColorLocked": UNAFFORDABLE},
        ], [
            icon(None, 190, (0, 40), "Icon"),
            obj("PriceTag", [rect((0, -100), tag_size), image(PANEL, AFFORDABLE, raycast=False)],
                price_tag("PriceTag", (0, 0), tag_size, 46)),
        ]))
    return {"root": obj("Page", [
        stretch(),
        {"type": "TrickPage", "_uiSoundSourceController": {"ref": "UiSound"},
         "_trickViews": [{"ref": "Views/View%d" % k} for k in range(TRICK_COLUMNS * TRICK_ROWS)]},
    ], [ui_sound(SHOP_SOUNDS), obj("Views", [rect((0, 0), (0, 0))], views)])}


# ---------------------------------------------------------------------------------------------
# Clothes page: the character stands on the left half, the choices on the right.


# The panels keep to the page's right edge (90 units in), so a narrower screen (4:3) narrows the
# character's side, not theirs; on 16:9 their centre is 420 right of the middle.
PANEL_RIGHT_X = -540
RIGHT = (1, 0.5)
PANEL_WIDTH = 900
CLOTH_CELL = [196, 196]
CLOTH_SPACING = 222
# The paging arrows sit inside the panel's ends, clear of the outer cells.
PAGING_BUTTON = 84
PAGING_MARGIN = 18
PAGING_X = PANEL_WIDTH / 2 - PAGING_MARGIN - PAGING_BUTTON / 2
assert PAGING_X - PAGING_BUTTON / 2 - (CLOTH_SPACING * (CLOTH_CELLS - 1) / 2 + CLOTH_CELL[0] / 2) >= 24, \
    "the paging arrows must stand clear of the outer cloth cells"
COLOUR_CELL = 110
COLOUR_SPACING = 140


def material_colour(path):
    with open(os.path.join(CONTENT, path)) as f:
        value = json.load(f)["color"].lstrip("#")
    return [int(value[i:i + 2], 16) / 255.0 for i in (0, 2, 4)] + [1.0]


def colour_section(name, y, op, materials, title):
    """A titled row of colour cells with the frame that marks the chosen one."""
    cells = []
    for i, material in enumerate(materials):
        x = (i - (len(materials) - 1) / 2) * COLOUR_SPACING
        cells.append(obj("Cell%d" % i, [rect((x, -32), (COLOUR_CELL, COLOUR_CELL)),
                                         image(PANEL, material_colour(material)),
                                         *touch("%s/Cells/Cell%d" % (name, i), "ClothesPage", "touchDown", op, i,
                                                tint=False)]))
    frame = obj("Frame", [rect((0, -32), (COLOUR_CELL + 26, COLOUR_CELL + 26)), image(FRAME, CHOSEN, raycast=False)])
    return obj(name, [rect((PANEL_RIGHT_X, y), (PANEL_WIDTH, 210), anchor=RIGHT), image(PANEL, DARK, raycast=False)], [
        obj("Title", [rect((0, 62), (PANEL_WIDTH - 40, 64)), text(title, 44)]),
        obj("Cells", [rect((0, 0), (0, 0))], [frame] + cells),
    ])


def clothes_page():
    cells = []
    for i in range(CLOTH_CELLS):
        path = "Clothes/Cells/Cell%d" % i
        tag_size = (172, 62)
        cells.append(obj("Cell%d" % i, [
            rect(((i - (CLOTH_CELLS - 1) / 2) * CLOTH_SPACING, -30), CLOTH_CELL),
            image(PANEL, BUTTON),
            # A released touch chooses, as the page buys on the release; the worn cell and cells the
            # coins do not cover are switched inactive and show the grey press tint.
            {"type": "TouchListener", "touchUp": [{"target": ".", "component": "ClothesPage", "op": "ClothCellTouchUp", "int": i}],
             # The tag turns red with the grey icon when the cell is inactive: the coins do not cover it.
             "targetImages": [{"targetGraphic": {"ref": path + "/Icon"}, "pressColor": [0.6, 0.6, 0.66, 1.0]},
                              {"targetGraphic": {"ref": path + "/PriceTag"}, "pressColor": UNAFFORDABLE}]},
            {"type": "ClothView",
             "touchListener": {"ref": path},
             "cellRectT": {"ref": path},
             "backgroundImage": {"ref": path},
             "clothIconImage": {"ref": path + "/Icon"},
             "clothPricePanel": {"ref": path + "/PriceTag"},
             "clothPriceText": {"ref": path + "/PriceTag/Price"}},
        ], [
            icon(None, 148, (0, 12), "Icon"),
            obj("PriceTag", [rect((0, -76), tag_size), image(PANEL, AFFORDABLE, raycast=False)],
                price_tag("PriceTag", (0, 0), tag_size, 38)),
        ]))
    worn_frame = obj("Frame", [rect((0, -30), (CLOTH_CELL[0] + 28, CLOTH_CELL[1] + 28)), image(FRAME, CHOSEN, raycast=False)])
    paging = lambda name, x, is_next, sprite, key: obj(name, [
        rect((x, -30), (PAGING_BUTTON, PAGING_BUTTON)), image(ROUND, BUTTON),
        *touch("Clothes/" + name, "ClothesPage", "touchDown", "NavigationButtonDown", is_next, key)],
        [icon(sprite, 56)])
    clothes = obj("Clothes", [rect((PANEL_RIGHT_X, PAGE_CENTRE_Y + 245), (PANEL_WIDTH, 340), anchor=RIGHT), image(PANEL, DARK, raycast=False)], [
        obj("Title", [rect((-PANEL_WIDTH / 2 + 40, 132), (500, 70), pivot=(0, 0.5)), text("CLOTHES", 46, alignment="MiddleLeft")]),
        obj("PageNumber", [rect((PANEL_WIDTH / 2 - 40, 132), (200, 70), pivot=(1, 0.5)), text("1/1", 42, alignment="MiddleRight")]),
        obj("Cells", [rect((0, 0), (0, 0))], [worn_frame] + cells),
        paging("PrevButton", -PAGING_X, False, "sprites/ui/icon_prev.png", "left"),
        paging("NextButton", PAGING_X, True, "sprites/ui/icon_next.png", "right"),
    ])
    page = {"type": "ClothesPage",
            "_uiSoundSourceController": {"ref": "UiSound"},
            "_clothesPanelTitleText": {"ref": "Clothes/Title"},
            "_skinPanelTitleText": {"ref": "Skin/Title"},
            "_hairPanelTitleText": {"ref": "Hair/Title"},
            "_clothPageNumberText": {"ref": "Clothes/PageNumber"},
            "_clothViews": [{"ref": "Clothes/Cells/Cell%d" % i} for i in range(CLOTH_CELLS)],
            "_selectedCellBorderRectT": {"ref": "Clothes/Cells/Frame"},
            "_selectedCellBackgroundColor": [0.3, 0.22, 0.14, 0.95],
            "_availableCellBackgroundColor": BUTTON,
            "_notAvailableCellBackgroundColor": [0.06, 0.07, 0.12, 0.7],
            "_navigationButtons": [{"ref": "Clothes/PrevButton"}, {"ref": "Clothes/NextButton"}],
            "_skinSelectedCellBorderRectT": {"ref": "Skin/Cells/Frame"},
            "_skinCellRectT": [{"ref": "Skin/Cells/Cell%d" % i} for i in range(len(SKIN_MATERIALS))],
            "_hairSelectedCellBorderRectT": {"ref": "Hair/Cells/Frame"},
            "_hairCellRectT": [{"ref": "Hair/Cells/Cell%d" % i} for i in range(len(HAIR_MATERIALS))]}
    # The character stands in the left half, turned by the preview while the page is open.
    return {"root": obj("Page", [stretch(), page, {"type": "MenuCharacterPreview"}], [
        ui_sound(SHOP_SOUNDS),
        clothes,
        colour_section("Skin", PAGE_CENTRE_Y - 40, "SkinCellTouchDown", SKIN_MATERIALS, "SKIN COLOR"),
        colour_section("Hair", PAGE_CENTRE_Y - 260, "HairCellTouchDown", HAIR_MATERIALS, "HAIR COLOR"),
    ])}


def main():
    for name, page in (("skills_page.json", skills_page()), ("tricks_page.json", tricks_page()),
                       ("clothes_page.json", clothes_page())):
        path = os.path.join(MENU, name)
        with open(path, "w") as f:
            json.dump(page, f, indent=1)
            f.write("\n")
        print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
