#!/usr/bin/env python3
"""Writes the levels page and the settings page of the menu (content/prefabs/menu/levels_page.json and
settings_page.json) on the menu canvas (1920 x 1080 reference, the page below the navigation bar),
in the look of the gameplay page: dark translucent panels, white words, orange for what is chosen.
Standard library only.

    python3 tools/make_menu_pages.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from menu_prefab import BUTTON, DARK, PANEL, ROUND, WHITE, icon, image, obj, rect, stretch, text, touch, ui_sound  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
MENU = os.path.join(ROOT, "content", "prefabs", "menu")

ACTIVE = [1.0, 0.56, 0.16, 1.0]
INACTIVE = [0.16, 0.2, 0.32, 0.92]

# The levels page: two rows of four views.
VIEW_SIZE = [330, 230]
VIEW_COLUMNS = 4
VIEW_ROWS = 2
VIEW_SPACING = [380, 270]
# Below the two rows along the top: the day/night switch (the bar's rewarded-video button stands at
# the other end of that row), then the mode buttons, which grow with their words to nearly the width of
# a 4:3 screen.
VIEWS_CENTRE_Y = -80
# The paging arrows stay inside a 4:3 screen (1800 units wide).
PAGING_X = 825


def levels_page():
    views = []
    for k in range(VIEW_COLUMNS * VIEW_ROWS):
        col, row = k % VIEW_COLUMNS, k // VIEW_COLUMNS
        x = (col - (VIEW_COLUMNS - 1) / 2) * VIEW_SPACING[0]
        y = VIEWS_CENTRE_Y + ((VIEW_ROWS - 1) / 2 - row) * VIEW_SPACING[1]
        path = "Views/View%d" % k
        views.append(obj("View%d" % k, [
            rect([x, y], VIEW_SIZE),
            image(PANEL, [0.1, 0.12, 0.2, 1]),
            *touch(path, "GameLevelsPage", "touchDown", "LevelViewDown", k),
            {"type": "GameLevelView",
             "_viewBackgroundImage": {"ref": path + "/Icon"},
             "_textGradientImage": {"ref": path + "/Gradient"},
             "_levelNumberText": {"ref": path + "/Gradient/Number"},
             "_backgroundImageColorUnlocked": [1, 1, 1, 1],
             "_backgroundImageColorLocked": [0.55, 0.58, 0.66, 0.9],
             "_textGradientColorUnlocked": [1, 1, 1, 0.85],
             "_textGradientColorLocked": [1, 1, 1, 0.5],
             "_levelNumberTextColorUnlocked": [1, 1, 1, 1],
             "_levelNumberTextColorLocked": [0.75, 0.77, 0.82, 1]},
        ], [
            obj("Icon", [stretch((10, 10, 10, 10)), image(None, WHITE, raycast=False, preserve=True)]),
            obj("Gradient", [rect([0, 10], [VIEW_SIZE[0] - 20, 90], (0.5, 0), (0.5, 0)),
                             image("sprites/ui/page_gradient.png", WHITE, raycast=False)],
                [obj("Number", [stretch(), text("1", 64)])]),
        ]))
    # Enter plays the highlighted (last played) level: the key presses the view under the highlight,
    # which is shown only on the page that holds that level.
    highlight = obj("Highlight", [rect([0, 0], [VIEW_SIZE[0] + 26, VIEW_SIZE[1] + 26]), image(PANEL, ACTIVE, raycast=False),
                                  {"type": "KeyboardShortcut", "key": "return"}])
    # The buttons' inner edges sit at -x and +x (the page moves them by the length of the words), so
    # the pair never overlaps.
    mode_button = lambda name, x, pivot_x: obj(name, [
        rect([x, 0], [456.84, 100], pivot=(pivot_x, 0.5)), image(PANEL, INACTIVE), *touch("ModePanel/" + name, "GameLevelsPage", "touchDown", "ChangeGameMode", tint=False),
    ], [obj("Gradient", [stretch((6, 6, 6, 6)), image(PANEL, [0, 0, 0, 0], raycast=False)]),
        obj("Label", [stretch(), text("", 48)])])
    mode_panel = obj("ModePanel", [
        rect([0, -195], [0, 0], (0.5, 1), (0.5, 0.5)),
        {"type": "GameModeSelectionPanel",
         "_standardModeButtonText": {"ref": "ModePanel/ClassicButton/Label"},
         "_freedomModeButtonText": {"ref": "ModePanel/FreedomButton/Label"},
         "_standardModeButtonRectT": {"ref": "ModePanel/ClassicButton"},
         "_freedomModeButtonRectT": {"ref": "ModePanel/FreedomButton"},
         "_standardModeButtonGradient": {"ref": "ModePanel/ClassicButton/Gradient"},
         "_standardModeButtonImage": {"ref": "ModePanel/ClassicButton"},
         "_freedomModeButtonGradient": {"ref": "ModePanel/FreedomButton/Gradient"},
         "_freedomModeButtonImage": {"ref": "ModePanel/FreedomButton"},
         "_activeModeButtonColorGradient": [1.0, 0.72, 0.35, 0.55],
         "_activeModeButtonColor": ACTIVE,
         "_inactiveModeButtonColor": INACTIVE},
    ], [mode_button("ClassicButton", -122.6222, 1.0), mode_button("FreedomButton", 122.6222, 0.0)])
    day_night = obj("DayTime", [rect([195, -70], [0, 0], (0, 1))], [
        obj("DayButton", [rect([-115, 0], [100, 100]), image(ROUND, INACTIVE),
                          *touch("DayTime/DayButton", "GameLevelsPage", "touchDown", "ChangeDayTime", tint=False)],
            [icon("sprites/ui/page_sun.png", 70)]),
        obj("NightButton", [rect([0, 0], [100, 100]), image(ROUND, INACTIVE),
                            *touch("DayTime/NightButton", "GameLevelsPage", "touchDown", "ChangeDayTime", tint=False)],
            [icon("sprites/ui/page_moon.png", 64)]),
    ])
    paging = lambda name, x, is_next, sprite, key: obj(name, [
        rect([x, VIEWS_CENTRE_Y], [130, 130]), image(ROUND, DARK),
        *touch(name, "GameLevelsPage", "touchDown", "ChangePageIndex", is_next, key)],
        [icon(sprite, 84)])
    status = obj("PageStatusBar", [
        rect([0, 55], [0, 0], (0.5, 0)),
        {"type": "PageStatusBar", "_pageCellDefault": {"ref": "PageStatusBar/PageCell0"}, "_cellOffsetX": 60,
         "_pageCellColorActive": ACTIVE, "_pageCellColorInactive": [1, 1, 1, 0.55]},
    ], [obj("PageCell0", [rect([0, 0], [34, 34]), image(ROUND, WHITE, raycast=False)])])
    return {"root": obj("Page", [
        stretch(),
        {"type": "GameLevelsPage",
         "_uiSoundSourceController": {"ref": "UiSound"},
         "_viewSelectedBackgroundRectT": {"ref": "Views/Highlight"},
         "_levelViewLockedBackgroundSprite": "sprites/ui/page_lock.png",
         "_gameLevelViews": [{"ref": "Views/View%d" % k} for k in range(VIEW_COLUMNS * VIEW_ROWS)],
         "_prevLevelButton": {"ref": "PrevButton"},
         "_nextLevelButton": {"ref": "NextButton"},
         "_pageStatusBar": {"ref": "PageStatusBar"},
         "_gameModeSelectionPanel": {"ref": "ModePanel"},
         "_dayTimeBackDayImage": {"ref": "DayTime/DayButton"},
         "_dayTimeBackNightImage": {"ref": "DayTime/NightButton"},
         "_activeDayTimeButtonColor": ACTIVE,
         "_inactiveDayTimeButtonColor": INACTIVE},
    ], [
        ui_sound([("audio/ui_select.json", 0.8)]),
        mode_panel,
        day_night,
        obj("Views", [rect([0, 0], [0, 0])], [highlight] + views),
        paging("PrevButton", -PAGING_X, False, "sprites/ui/icon_prev.png", "left"),
        paging("NextButton", PAGING_X, True, "sprites/ui/icon_next.png", "right"),
        status,
    ])}


def switch(name, y, op, icon_sprite, header_word):
    path = "Content/" + name
    knob = path + "/Switch/Knob"
    return obj(name, [rect([0, y], [1100, 120], (0.5, 1), (0.5, 0.5)), image(PANEL, DARK, raycast=False)], [
        icon(icon_sprite, 80, (-470, 0), "Icon"),
        # Up to the switch: the longest name ("ВЫСОКАЯ ДЕТАЛИЗАЦИЯ") needs about 640.
        obj("Header", [rect([-420, 0], [700, 100], (0.5, 0.5), (0, 0.5)), text(header_word, 50, alignment="MiddleLeft")]),
        obj("Switch", [
            rect([400, 0], [190, 90]), image(PANEL, INACTIVE),
            *touch(path + "/Switch", "SettingsPage", "touchDown", op, tint=False),
            {"type": "SettingsTriggerButton",
             "_buttonBackgroundColorTrueState": [0.25, 0.75, 0.42, 0.95],
             "_buttonBackgroundColorFalseState": [0.3, 0.32, 0.4, 0.9],
             "_buttonCarretColorTrueState": [1, 1, 1, 1],
             "_buttonCarretColorFalseState": [0.82, 0.84, 0.88, 1],
             "_buttonCarretIconColorTrueState": [0.25, 0.75, 0.42, 1],
             "_buttonCarretIconColorFalseState": [0.5, 0.52, 0.58, 1],
             "_buttonBackgroundImage": {"ref": path + "/Switch"},
             "_buttonCarretGradientImage": {"ref": knob},
             "_buttonCarretImage": {"ref": knob + "/Cap"},
             "_buttonCarretIconImage": {"ref": knob + "/Cap/Mark"},
             "_buttonCarretGradientRectT": {"ref": knob},
             "_buttonCarretIconRectT": {"ref": knob + "/Cap/Mark"}},
        ], [obj("Knob", [rect([47, 0], [86, 86]), image(ROUND, WHITE, raycast=False)], [
            obj("Cap", [rect([0, 0], [70, 70]), image(ROUND, WHITE, raycast=False)], [
                obj("Mark", [rect([0, 0], [12, 40]), image(None, WHITE, raycast=False)])])])]),
    ])


def wide_button(name, y, width, event, op, icon_sprite, header_word):
    # The page sets the width by language; the icon sits outside, left of the button, so the whole
    # width is the label's.
    path = "Content/" + name
    return obj(name, [rect([0, y], [width, 100], (0.5, 1)), image(PANEL, BUTTON),
                      *touch(path, "SettingsPage", event, op)], [
        obj("Icon", [rect([-16, 0], [72, 72], (0, 0.5), (1, 0.5)), image(icon_sprite, raycast=False, preserve=True)]),
        obj("Label", [stretch((12, 0, 12, 0)), text(header_word, 36)]),
    ])


def settings_page():
    languages = ["ENGLISH", "РУССКИЙ", "PORTUGUÊS", "ESPAÑOL", "ITALIANO", "FRANÇAIS", "DEUTSCH"]
    lang_buttons = []
    for i, name in enumerate(languages):
        col, row = i % 2, i // 2
        x = -250 + 500 * col if i < 6 else 0
        y = 170 - row * 125
        path = "LanguagePanel/Card/Languages/Language%d" % i
        lang_buttons.append(obj("Language%d" % i, [
            rect([x, y], [460, 105]), image(PANEL, INACTIVE),
            *touch(path, "LanguageSelectionPanel", "touchDown", "ChangeGameLanguage", i, target="LanguagePanel",
                   tint=False)],
            [obj("Label", [stretch(), text(name, 44)])]))
    close = obj("CloseButton", [rect([0, 60], [236.5, 100], (0.5, 0)), image(PANEL, BUTTON),
                                *touch("LanguagePanel/Card/CloseButton", "LanguageSelectionPanel", "touchUp", "ClosePanel", key="escape",
                                       target="LanguagePanel")], [
        icon("sprites/ui/menu_close.png", 44, (-57.60005, 0)),
        obj("Label", [rect([19.79991, 0], [150, 90]), text("BACK", 36)]),
    ])
    panel = obj("LanguagePanel", [
        stretch(), image(None, [0, 0, 0, 0.55]),
        {"type": "LanguageSelectionPanel",
         "_panelTitleText": {"ref": "LanguagePanel/Card/Title"},
         "_languageButtonColorSelected": ACTIVE,
         "_languageButtonColorDeselected": INACTIVE,
         "_languageButtonImages": [{"ref": "LanguagePanel/Card/Languages/Language%d" % i} for i in range(7)],
         "_closePanelButtonText": {"ref": "LanguagePanel/Card/CloseButton/Label"},
         "_closePanelButtonRectT": {"ref": "LanguagePanel/Card/CloseButton"},
         "_closePanelButtonTextRectT": {"ref": "LanguagePanel/Card/CloseButton/Label"},
         "_closePanelButtonIconRectT": {"ref": "LanguagePanel/Card/CloseButton/Icon"}},
    ], [obj("Card", [rect([0, 0], [1100, 800]), image(PANEL, [0.05, 0.07, 0.13, 1])], [
        obj("Title", [rect([0, -70], [900, 90], (0.5, 1)), text("LANGUAGE", 58)]),
        obj("Languages", [rect([0, 20], [0, 0])], lang_buttons),
        close,
    ])], active=False)
    content = obj("Content", [rect([0, -30], [1200, 806.9036], (0.5, 1), (0.5, 1))], [
        switch("Sounds", -80, "SoundsTriggerButtonDown", "sprites/ui/page_sounds.png", "SOUNDS"),
        switch("Music", -210, "MusicTriggerButtonDown", "sprites/ui/page_music.png", "MUSIC"),
        switch("HighDetail", -340, "HighDetailButtonDown", "sprites/ui/page_detail.png", "HIGH DETAIL"),
        obj("Language", [rect([0, -470], [1100, 120], (0.5, 1)), image(PANEL, DARK, raycast=False)], [
            icon("sprites/ui/page_language.png", 80, (-470, 0)),
            obj("Header", [rect([-420, 0], [460, 100], (0.5, 0.5), (0, 0.5)), text("LANGUAGE", 50, alignment="MiddleLeft")]),
            obj("Button", [rect([300, 0], [420, 96]), image(PANEL, BUTTON),
                           *touch("Content/Language/Button", "SettingsPage", "touchUp", "ChangeLanguageButtonUp")],
                [obj("Label", [stretch(), text("ENGLISH", 44, ACTIVE)])]),
        ]),
        wide_button("ReplayTutorialButton", -600, 417.1, "touchUp", "ReplayTutorialButtonUp",
                    "sprites/ui/page_tutorial.png", "REPLAY TUTORIAL"),
        wide_button("PrivacyPolicyButton", -725.0967, 394.2, "touchDown", "PrivacyPolicyButtonDown",
                    "sprites/ui/page_policy.png", "PRIVACY POLICY"),
    ])
    return {"root": obj("Page", [
        stretch(),
        {"type": "SettingsPage",
         "_languageSelectionPanel": {"ref": "LanguagePanel"},
         "_soundsTriggerButton": {"ref": "Content/Sounds/Switch"},
         "_musicTriggerButton": {"ref": "Content/Music/Switch"},
         "_highDetailTriggerButton": {"ref": "Content/HighDetail/Switch"},
         "_headerSoundsText": {"ref": "Content/Sounds/Header"},
         "_headerMusicText": {"ref": "Content/Music/Header"},
         "_headerHighDetailText": {"ref": "Content/HighDetail/Header"},
         "_headerTutorialText": {"ref": "Content/ReplayTutorialButton/Label"},
         "_headerLanguageText": {"ref": "Content/Language/Header"},
         "_headerCurrentLanguageText": {"ref": "Content/Language/Button/Label"},
         "_headerPrivacyPolicyText": {"ref": "Content/PrivacyPolicyButton/Label"},
         "_buttonReplayTutorialRectT": {"ref": "Content/ReplayTutorialButton"},
         "_buttonPrivacyPolicyRectT": {"ref": "Content/PrivacyPolicyButton"},
         "_scrollViewContentRectT": {"ref": "Content"}},
    ], [content, panel])}


def main():
    for name, page in (("levels_page.json", levels_page()), ("settings_page.json", settings_page())):
        with open(os.path.join(MENU, name), "w", encoding="utf-8") as f:
            json.dump(page, f, indent=1, ensure_ascii=False)
            f.write("\n")
        print("wrote", os.path.relpath(os.path.join(MENU, name), ROOT))


if __name__ == "__main__":
    main()
