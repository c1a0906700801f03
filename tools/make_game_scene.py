#!/usr/bin/env python3
"""Writes content/scenes/game.json, the start scene: under its Root, the objects that live for the
whole run beside the locations — level coordinator, character, camera, flags, coin, effects, sound
sources, recorder, game pages, menu, ads, the interface manager with its fade canvas, and the scene
flow (coordinator, start-up sequence, logo and consent panels). The Root makes each of them a
persistent top-level object when it loads.
Generated because the recorder lists every bone of the character twice (model and ragdoll); rerun
after changing the character prefab's skeleton. Standard library only."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
CONTENT = os.path.join(ROOT, "content")

# Recorded body parts, in the same order on the animated model and on the ragdoll.
BONES = [
    "Pelvis", "Pelvis/Spine", "Pelvis/Spine/Chest", "Pelvis/Spine/Chest/Neck", "Pelvis/Spine/Chest/Neck/Head",
    "Pelvis/Spine/Chest/UpperArm.L", "Pelvis/Spine/Chest/UpperArm.L/LowerArm.L",
    "Pelvis/Spine/Chest/UpperArm.L/LowerArm.L/Hand.L",
    "Pelvis/Spine/Chest/UpperArm.R", "Pelvis/Spine/Chest/UpperArm.R/LowerArm.R",
    "Pelvis/Spine/Chest/UpperArm.R/LowerArm.R/Hand.R",
    "Pelvis/Thigh.L", "Pelvis/Thigh.L/Shin.L", "Pelvis/Thigh.L/Shin.L/Foot.L", "Pelvis/Thigh.L/Shin.L/Foot.L/Toes.L",
    "Pelvis/Thigh.R", "Pelvis/Thigh.R/Shin.R", "Pelvis/Thigh.R/Shin.R/Foot.R", "Pelvis/Thigh.R/Shin.R/Foot.R/Toes.R",
]

# Slots of the level's first effect source: take-off, fall, landing, landing in the zone, end of a
# lost level, a classic level completed. Every clip is levelled when made, so all play at full volume.
GAMEPLAY_SOUNDS_0 = [("audio/takeoff.json", 1.0), ("audio/fall.json", 1.0), ("audio/landing.json", 1.0),
                     ("audio/landing_zone.json", 1.0), ("audio/level_end.json", 1.0), ("audio/level_completed.json", 1.0)]
GAMEPLAY_SOUNDS_1 = [("audio/coin.json", 1.0)]

# Above the pages (gameplay 10, results 20) and the ad break (900); a shown ad (30000) stays on top.
FADE_CANVAS_SORTING_ORDER = 1000
# The start-up panels sit beside the game objects under the Root (their own canvases, below the fade).
START_PANELS = "/Root/"


def sound_source(name, sounds):
    return {"name": name, "components": [
        {"type": "AudioSource", "volume": 1.0},
        {"type": "SoundSourceController", "_targetAudioSource": {"ref": "/Root/Game/Audio/" + name},
         "_sounds": [{"Clip": c, "Volume": v} for c, v in sounds]}]}


def flow(g, fl, interface):
    """The scene flow and the start-up sequence: coordinator, initializer, logo and consent managers."""
    return {"name": "Flow", "components": [
        {"type": "Coordinator",
         "_userInterfaceManager": {"ref": interface},
         "_gameLevelCoordinator": {"ref": g[:-1]},
         "_musicSourceController": {"ref": g + "Audio/Music"},
         "_characterStyleManager": {"ref": g + "Character"},
         "_cameraController": {"ref": g + "GameCamera"},
         "_adsManager": {"ref": g + "AdsManager"},
         "_jumpRecorder": {"ref": g + "JumpRecorder"}},
        {"type": "Initializer",
         "_gameDatabaseData": "data/GameDatabase.json",
         "_audioManager": {"ref": g + "Audio"},
         "_gameLoadingPanelManager": {"ref": fl + "GameLogo"},
         "_privacyConfirmationManager": {"ref": fl + "PrivacyConfirmation"},
         "_userInterfaceManager": {"ref": interface},
         "_gameCoordinator": {"ref": fl[:-1]},
         "_adsManager": {"ref": g + "AdsManager"}}],
        "children": [
            {"name": "GameLogo", "components": [
                {"type": "GameLogoPanelManager", "_userInterfaceManager": {"ref": interface},
                 "_gameLogoPanel": {"ref": START_PANELS + "GameLogoPanel"}}]},
            {"name": "PrivacyConfirmation", "components": [
                {"type": "PrivacyConfirmationManager", "_gameLogoPanelManager": {"ref": fl + "GameLogo"},
                 "_userInterfaceManager": {"ref": interface},
                 "_privacyAcceptPanel": {"ref": START_PANELS + "PrivacyAcceptPanel"}}]},
        ]}


def main():
    g = "/Root/Game/"
    fl = "/Root/Flow/"
    audio = {"name": "Audio", "components": [
        {"type": "AudioManager",
         "_musicSourceControllers": [{"ref": g + "Audio/Music"}],
         "_soundSourceControllers": [{"ref": g + "Audio/" + n} for n in
                                     ("Gameplay0", "Gameplay1", "Replay0", "Replay1")]}],
        "children": [
            {"name": "Music", "components": [
                {"type": "AudioSource", "loop": True, "volume": 0},
                {"type": "MusicSourceController", "_targetAudioSource": {"ref": g + "Audio/Music"},
                 "_volumeTransitionSpeed": 0.8}]},
            sound_source("Gameplay0", GAMEPLAY_SOUNDS_0),
            sound_source("Gameplay1", GAMEPLAY_SOUNDS_1),
            # The replay plays the recorded slots again on sources of its own.
            sound_source("Replay0", GAMEPLAY_SOUNDS_0),
            sound_source("Replay1", GAMEPLAY_SOUNDS_1),
        ]}
    flags = [{"prefab": "prefabs/flag.json", "name": "Flag%d" % i} for i in range(4)]
    recorder = {"name": "JumpRecorder", "components": [{
        "type": "JumpRecorder",
        "_characterTransformParts": [{"ref": g + "Character/Model/" + b} for b in BONES],
        "_characterRagdollTransformParts": [{"ref": g + "Character/Ragdoll/" + b} for b in BONES],
        "_gameplaySoundSources": [{"ref": g + "Audio/Replay0"}, {"ref": g + "Audio/Replay1"}],
        "_landingEffect": {"ref": g + "ReplaySmoke"}}]}
    coordinator = {
        "type": "GameLevelCoordinator",
        "_soundSourceGameplay0": {"ref": g + "Audio/Gameplay0"},
        "_soundSourceGameplay1": {"ref": g + "Audio/Gameplay1"},
        "_character": {"ref": g + "Character"},
        "_coin": {"ref": g + "Coin"},
        "_coinCollectedAnimationSystem": {"ref": g + "CoinCollectedEffect"},
        "_smokeAnimationSystem": {"ref": g + "Smoke"},
        "_flags": [{"ref": g + "Flag%d" % i} for i in range(4)],
        "_cameraController": {"ref": g + "GameCamera"},
        "_jumpRecorder": {"ref": g + "JumpRecorder"},
        "_resultPageCompleted": {"ref": g + "GamePages/ResultPageCompleted"},
        "_resultPageFailed": {"ref": g + "GamePages/ResultPageFailed"},
        "_gameplayPage": {"ref": g + "GamePages/GameplayPage"},
        "_tutorialPage": {"ref": g + "GamePages/TutorialPage"},
        "_jumpDirectionArrow": {"ref": g + "JumpDirectionArrow"},
        "_gameCoordinator": {"ref": fl[:-1]},
    }
    ads = {"ref": g + "AdsManager"}
    # The game pages hang under one parent, so the interface manager shows and hides them together.
    game_pages = {"name": "GamePages", "children": [
        {"prefab": "prefabs/gameplay_page.json", "name": "GameplayPage"},
        # Over the gameplay page while the tutorial runs; the level coordinator shows it.
        {"prefab": "prefabs/tutorial_page.json", "name": "TutorialPage", "active": False},
        {"prefab": "prefabs/result_page_completed.json", "name": "ResultPageCompleted",
         "overrides": [{"type": "ResultPageCompleted", "_adsManager": ads}]},
        {"prefab": "prefabs/result_page_failed.json", "name": "ResultPageFailed",
         "overrides": [{"type": "ResultPageFailed", "_adsManager": ads}]},
    ]}
    # Above every page and the ad break, below a shown ad. Hidden until the interface manager covers
    # the screen, so a level started without it (tests, tools) is not covered.
    fade_canvas = {"name": "FadeCanvas", "active": False, "components": [
        {"type": "Canvas", "sortingOrder": FADE_CANVAS_SORTING_ORDER},
        {"type": "CanvasScaler", "referenceResolution": [1920, 1080]},
        {"type": "RectTransform"}],
        "children": [{"name": "ObstructionPanel", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "Image", "color": [0.02, 0.03, 0.06, 0.0]}]}]}
    canvases = [g + "GamePages/GameplayPage", g + "GamePages/TutorialPage", g + "GamePages/ResultPageCompleted",
                g + "GamePages/ResultPageFailed", g + "Menu", g + "AdsManager/AdsBreakCanvas", g + "FadeCanvas",
                START_PANELS + "GameLogoPanel", START_PANELS + "PrivacyAcceptPanel"]
    interface = {"name": "Interface", "components": [{
        "type": "UserInterfaceManager",
        "_childCanvasScalers": [{"ref": c} for c in canvases],
        "_gamePageManager": {"ref": g + "GamePages"},
        "_menuPageManager": {"ref": g + "Menu"},
        "_fadeCanvas": {"ref": g + "FadeCanvas"},
        "_obstructionPanel": {"ref": g + "FadeCanvas/ObstructionPanel"}}]}
    game = {
        "name": "Game",
        "components": [coordinator],
        "children": [
            {"prefab": "prefabs/character.json", "name": "Character"},
            {"prefab": "prefabs/game_camera.json", "name": "GameCamera"},
            {"prefab": "prefabs/coin.json", "name": "Coin", "active": False},
            *flags,
            {"prefab": "prefabs/effects/smoke_effect.json", "name": "Smoke", "active": False},
            {"prefab": "prefabs/effects/smoke_effect.json", "name": "ReplaySmoke", "active": False},
            {"prefab": "prefabs/effects/coin_collected_effect.json", "name": "CoinCollectedEffect", "active": False},
            {"name": "JumpDirectionArrow", "active": False},
            audio,
            recorder,
            {"prefab": "prefabs/ads_manager.json", "name": "AdsManager"},
            interface,
            game_pages,
            {"prefab": "prefabs/menu.json", "name": "Menu", "active": False,
             "overrides": [{"type": "NavigationBar", "object": "NavigationBar", "_adsManager": ads},
                           # Back to the level the in-level menu button paused.
                           {"type": "TouchListener", "object": "NavigationBar/BackButton",
                            "OnClick": [{"target": fl[:-1], "component": "Coordinator", "op": "ResumeLevel"}]},
                           # The clothes page's character preview puts the painted background aside.
                           {"type": "MenuCharacterPreview", "object": "Pages/ClothesPage",
                            "_menuBackground": {"ref": g + "Menu/Background"}},
                           # The bar's "+ 25" button plays a rewarded video when one is ready.
                           {"type": "TouchListener", "object": "AdRewardVideoButton",
                            "OnClick": [{"target": g + "Menu/NavigationBar", "component": "NavigationBar",
                                         "op": "AdRewardButtonClick"}]}]},
            fade_canvas,
        ]}
    scene = {"objects": [{"name": "Root", "components": [{"type": "Root"}], "children": [
        game,
        flow(g, fl, g + "Interface"),
        {"prefab": "prefabs/game_logo_panel.json", "name": "GameLogoPanel"},
        {"prefab": "prefabs/privacy_accept_panel.json", "name": "PrivacyAcceptPanel"},
    ]}]}
    with open(os.path.join(CONTENT, "scenes", "game.json"), "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
