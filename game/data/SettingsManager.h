#pragma once
// Device and audio settings: the screen's aspect-ratio class, the reduced render resolution, the
// frame rate, the high-detail switch and the two mute switches. Also runs the one-time first-start
// setup and the one-time import of the previous version's progress. A window can change its size
// while the game runs: the settings then classify the new screen and size the render resolution
// for it again, and raise ScreenChanged for the interface to follow.
#include "engine/core/Event.h"
#include "game/data/IAudioSettingsTarget.h"
#include "game/data/ScreenAspectRatio.h"

namespace salto {

class SettingsManager {
public:
    SettingsManager() = delete;

    // Once per process; later calls do nothing. Needs GameDatabase initialised first. The audio
    // manager is not owned and must outlive the settings' use of it.
    static void Init(IAudioSettingsTarget* audioManager);

    // The narrowest screen shape (width / height) the pages are laid out for, that of class r4_3:
    // the game is landscape, and a narrower window shows it letterboxed at this shape.
    static constexpr float NARROWEST_SCREEN_ASPECT = 4.0f / 3.0f;
    // Screens wider than 1000 px render at 0.85 of their native size.
    static void SetupScreenResolution();

    // Raised after a change of the screen's size has re-chosen the aspect class and the render
    // resolution (the interface manager scales its canvases again).
    static inline Event<> ScreenChanged;

    static void SetHighDetailOnState(bool state);
    // Both persist the switch and apply both switches to the audio manager.
    static void SetSoundsMuteState(bool state);
    static void SetMusicMuteState(bool state);

    static ScreenAspectRatio screenAspectRatio();
    static bool IsHighDetailOn();
    static bool IsSoundsMute();
    static bool IsMusicMute();

    // Back to the uninitialised state. Tests only.
    static void ResetForTests();

private:
    static void GetSavedData();
    static void SetupAfterInstall();
    static void ImportPreviousVersionData();
    static void DefineScreenAspectRatio();
    static void _device_ScreenSizeChanged();
    static void ResetAudioManager();
};

}  // namespace salto
