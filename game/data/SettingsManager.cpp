#include "game/data/SettingsManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "game/core/Math.h"
#include "game/data/GameDatabase.h"
#include "game/data/Localization.h"

namespace salto {

namespace {

constexpr const char* IS_HIGH_DETAIL_KEY = "IsHighDetail";
constexpr const char* IS_SOUNDS_MUTE_KEY = "IsSoundsMute";
constexpr const char* IS_MUSIC_MUTE_KEY = "IsMusicMute";
constexpr const char* SETUP_AFTER_INSTALL_KEY = "SetupAfterInstall";
constexpr const char* IMPORT_PREVIOUS_VERSION_KEY = "ImportPreviousVersionData_v3";

constexpr int HIGH_DETAIL_MIN_SCREEN_WIDTH = 1700;
constexpr int FULL_RESOLUTION_MAX_SCREEN_WIDTH = 1000;
constexpr float RENDER_RESOLUTION_FACTOR = 0.85f;
constexpr int TARGET_FRAME_RATE = 60;
// The previous version had six tricks; its third became the new third and fourth.
constexpr int PREVIOUS_VERSION_TRICK_COUNT = 6;

struct State {
    IAudioSettingsTarget* audioManager = nullptr;
    ScreenAspectRatio screenAspectRatio = ScreenAspectRatio::r19_5_9;
    bool isHighDetailOn = false;
    bool isSoundsMute = false;
    bool isMusicMute = false;
    bool isInit = false;
    SubscriptionId screenSizeSubscription = 0;
};

State& S() {
    static State state;
    return state;
}

// Row of the word table for the system's language code; English for a language the game lacks.
int LanguageRowFor(const std::string& language) { return std::max(0, Localization::RowForLanguageCode(language)); }

bool IsOne(const char* key) { return Preferences::GetInt(key, 0) == 1; }

}  // namespace

void SettingsManager::Init(IAudioSettingsTarget* audioManager) {
    State& s = S();
    if (s.isInit) return;
    s.isInit = true;
    s.audioManager = audioManager;

    Device::SetVSyncCount(0);
    Device::SetTargetFrameRate(TARGET_FRAME_RATE);

    GetSavedData();
    if (!IsOne(SETUP_AFTER_INSTALL_KEY)) {
        SetupAfterInstall();
        Preferences::SetInt(SETUP_AFTER_INSTALL_KEY, 1);
    }
    if (!IsOne(IMPORT_PREVIOUS_VERSION_KEY)) {
        ImportPreviousVersionData();
        Preferences::SetInt(IMPORT_PREVIOUS_VERSION_KEY, 1);
    }

    DefineScreenAspectRatio();
    SetupScreenResolution();
    ResetAudioManager();
    s.screenSizeSubscription = Device::ScreenSizeChanged += [] { _device_ScreenSizeChanged(); };
}

void SettingsManager::_device_ScreenSizeChanged() {
    DefineScreenAspectRatio();
    // The factor applies to the size the screen has now; a size at or below the limit renders at
    // full size again rather than keeping a resolution made for a larger window.
    if (!Device::renderResolutionFromCommandLine()) {
        if (Device::screenWidth() <= FULL_RESOLUTION_MAX_SCREEN_WIDTH) Device::SetRenderResolution(0, 0);
        else SetupScreenResolution();
    }
    ScreenChanged.Raise();
}

void SettingsManager::GetSavedData() {
    S().isHighDetailOn = IsOne(IS_HIGH_DETAIL_KEY);
    S().isSoundsMute = IsOne(IS_SOUNDS_MUTE_KEY);
    S().isMusicMute = IsOne(IS_MUSIC_MUTE_KEY);
}

void SettingsManager::SetupAfterInstall() {
    GameDatabase::SetLanguageIndex(LanguageRowFor(Device::systemLanguage()));
    // The native width, read before the render resolution is lowered.
    SetHighDetailOnState(Device::screenWidth() >= HIGH_DETAIL_MIN_SCREEN_WIDTH);
}

void SettingsManager::ImportPreviousVersionData() {
    int highestTrick = 0;
    for (int i = 1; i <= PREVIOUS_VERSION_TRICK_COUNT; ++i)
        if (Preferences::GetInt("Tricks" + std::to_string(i) + "Unlocked", 0) == 1) highestTrick = i;
    // Up to the old third trick the numbers match; from there on one more, for the split trick.
    const int unlockUpTo = highestTrick <= 2 ? highestTrick : highestTrick + 1;
    for (int t = 1; t <= unlockUpTo; ++t) GameDatabase::UnlockTrick(t);

    int highestLevel = 0;
    const int classicLevelCount = static_cast<int>(GameDatabase::gameLevels().size());
    for (int i = 1; i <= classicLevelCount - 1; ++i)
        if (Preferences::GetInt("GameLevels" + std::to_string(i) + "Unlocked", 0) == 1) highestLevel = i;
    if (highestLevel > 0) GameDatabase::SetLevelCompletedCount(highestLevel + 1);
}

void SettingsManager::DefineScreenAspectRatio() {
    const float r = static_cast<float>(Device::screenHeight()) / static_cast<float>(Device::screenWidth());
    // The intervals do not overlap; a ratio in none of them keeps the class it had.
    State& s = S();
    if (Korvel::Math::InRange(r, 0.44f, 0.494f)) s.screenAspectRatio = ScreenAspectRatio::r19_5_9;
    if (Korvel::Math::InRange(r, 0.39f, 0.44f)) s.screenAspectRatio = ScreenAspectRatio::r19_5_8;
    if (Korvel::Math::InRange(r, 0.495f, 0.59f)) s.screenAspectRatio = ScreenAspectRatio::r16_9;
    if (Korvel::Math::InRange(r, 0.595f, 0.83f)) s.screenAspectRatio = ScreenAspectRatio::r4_3;
}

void SettingsManager::SetupScreenResolution() {
    const int width = Device::screenWidth();
    const int height = Device::screenHeight();
    if (width <= FULL_RESOLUTION_MAX_SCREEN_WIDTH) return;
    // A render resolution asked for on the command line stays as asked.
    if (Device::renderResolutionFromCommandLine()) return;
    // nearbyint in the default rounding mode sends halves to the even neighbour.
    const float w = static_cast<float>(width) * RENDER_RESOLUTION_FACTOR;
    const float h = static_cast<float>(height) * RENDER_RESOLUTION_FACTOR;
    Device::SetRenderResolution(static_cast<int>(std::nearbyint(w)), static_cast<int>(std::nearbyint(h)));
}

void SettingsManager::SetHighDetailOnState(bool state) {
    S().isHighDetailOn = state;
    Preferences::SetInt(IS_HIGH_DETAIL_KEY, state ? 1 : 0);
}

void SettingsManager::SetSoundsMuteState(bool state) {
    S().isSoundsMute = state;
    Preferences::SetInt(IS_SOUNDS_MUTE_KEY, state ? 1 : 0);
    ResetAudioManager();
}

void SettingsManager::SetMusicMuteState(bool state) {
    S().isMusicMute = state;
    Preferences::SetInt(IS_MUSIC_MUTE_KEY, state ? 1 : 0);
    ResetAudioManager();
}

void SettingsManager::ResetAudioManager() {
    IAudioSettingsTarget* audio = S().audioManager;
    if (!audio) return;
    audio->SetSoundMuteState(S().isSoundsMute);
    audio->SetMusicMuteState(S().isMusicMute);
}

ScreenAspectRatio SettingsManager::screenAspectRatio() { return S().screenAspectRatio; }
bool SettingsManager::IsHighDetailOn() { return S().isHighDetailOn; }
bool SettingsManager::IsSoundsMute() { return S().isSoundsMute; }
bool SettingsManager::IsMusicMute() { return S().isMusicMute; }

void SettingsManager::ResetForTests() {
    Device::ScreenSizeChanged.Unsubscribe(S().screenSizeSubscription);
    ScreenChanged.Clear();
    S() = State{};
}

}  // namespace salto
