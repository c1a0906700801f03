#pragma once
// A shown ad: a full-screen canvas above everything else with a dimmed backdrop that swallows
// presses, and a card with the ad, a countdown and a close button. It runs on real (unscaled) time,
// since the game may be paused under it. An interstitial can be closed once its countdown ends; a
// rewarded video can be closed at any time but is only "watched" when its countdown ends. Built in
// code, so it needs nothing from content and works headless; tests press its close button with
// UITestInput at "AdOverlay/Card/CloseButton". Esc and Enter press the close button too.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/platform/ads/AdKitTypes.h"

namespace salto {

class Runtime;
class Text;

struct AdOverlayOptions {
    AdFormat format = AdFormat::Interstitial;
    float seconds = 5.0f;
    std::string network;  // shown on the card, so a player can tell the kits apart
    std::string unitId;
    std::string note;     // a line under the unit, e.g. the consent the kit was given
};

class AdOverlay : public Component {
public:
    // Above every game canvas.
    static constexpr int SORTING_ORDER = 30000;
    static constexpr const char* OBJECT_NAME = "AdOverlay";

    // Builds the overlay as a new root object that survives scene loads. `onClosed(watchedToEnd)`
    // runs once on the main thread when the overlay goes away: by its close button, by Dismiss, or
    // by being destroyed in any other way (then as not watched).
    static AdOverlay* Create(Runtime& runtime, const AdOverlayOptions& options,
                             std::function<void(bool watchedToEnd)> onClosed);
    // The overlay on screen, or null (main thread).
    static AdOverlay* current() { return _current; }

    AdFormat format() const { return _options.format; }
    float remainingSeconds() const { return _remaining; }
    bool watchedToEnd() const { return _watched; }
    bool canClose() const;

    // The close button: ignored while an interstitial's countdown runs.
    void Close();
    // Takes the overlay away without asking the ad (its owner went away).
    void Dismiss();

    void Update() override;
    void OnDestroy() override;

private:
    void Finish(bool watched);
    void RefreshCountdown();

    static inline AdOverlay* _current = nullptr;
    AdOverlayOptions _options;
    std::function<void(bool)> _onClosed;
    float _remaining = 0;
    bool _watched = false;
    bool _finished = false;
    int _shownSeconds = -1;
    Text* _countdownText = nullptr;
    Object* _closeButton = nullptr;
};

}  // namespace salto
