/*
 * Builds the ad card, counts it down and reports how it ended through a callback. Create wires the
 * objects together and registers the overlay as the current one; Update then lowers the remaining
 * time until the ad counts as watched. Close, Dismiss and OnDestroy all end in Finish, and the
 * finished flag keeps a later one of them from reporting again.
 */
#include "engine/platform/ads/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/KeyboardShortcut.h"
#include "engine/platform/ads/AdOverlayCloseButton.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuild.h"

namespace salto {

namespace {

const Vector2 REFERENCE_RESOLUTION{1920.0f, 1080.0f};
const Vector2 CENTER{0.5f, 0.5f};
const Color INK{0.12f, 0.12f, 0.16f, 1.0f};
const Color MUTED{0.42f, 0.42f, 0.48f, 1.0f};

}  // namespace

AdOverlay* AdOverlay::Create(Runtime& rt, const AdOverlayOptions& options, std::function<void(bool)> onClosed) {
    const bool rewarded = options.format == AdFormat::Rewarded;

    // Survives a scene load under a playing ad; nothing of the game underneath can be touched.
    Object* root = UIBuild::OverlayCanvas(rt, OBJECT_NAME, SORTING_ORDER, REFERENCE_RESOLUTION, {0.0f, 0.0f, 0.0f, 0.82f});

    Object* card = UIBuild::Rect(rt, "Card", root, CENTER, CENTER, CENTER, {0, 0}, {960, 600});
    card->AddComponent<Image>()->SetColor({0.97f, 0.97f, 0.99f, 1.0f});

    Object* badge = UIBuild::Rect(rt, "Badge", card, {0, 1}, {0, 1}, {0, 1}, {28, -24}, {640, 40});
    auto* badgeText = badge->AddComponent<Text>();
    badgeText->SetText("Ad \xC2\xB7 " + options.network);
    badgeText->SetFontSize(26);
    badgeText->SetAlignment(TextAnchor::MiddleLeft);
    badgeText->SetColor(MUTED);

    UIBuild::Label(rt, "Title", card, {0, 120}, {880, 80}, rewarded ? "Rewarded video" : "Advertisement", 56, INK,
             FontStyle::Bold);
    UIBuild::Label(rt, "Unit", card, {0, 30}, {880, 40}, options.unitId, 28, MUTED);
    UIBuild::Label(rt, "Note", card, {0, -20}, {880, 40}, options.note, 24, MUTED);
    Text* countdown = UIBuild::Label(rt, "Countdown", card, {0, -150}, {880, 60}, "", 40, INK);

    Object* close = UIBuild::CloseButton(rt, card);
    auto* closeButton = close->AddComponent<AdOverlayCloseButton>();
    // Keyboard players close it as they leave any page: Esc, or Enter to go on.
    for (const char* key : {"escape", "return"}) close->AddComponent<KeyboardShortcut>()->SetKey(key);

    auto* overlay = root->AddComponent<AdOverlay>();
    overlay->_options = options;
    overlay->_onClosed = std::move(onClosed);
    overlay->_remaining = std::max(0.0f, options.seconds);
    // A duration of zero or less counts as watched from the start, so even an interstitial gets
    // its close button at once.
    overlay->_watched = overlay->_remaining <= 0.0f;
    overlay->_countdownText = countdown;
    overlay->_closeButton = close;
    closeButton->SetOverlay(overlay);
    // A rewarded video may be left early, at the cost of its reward.
    close->SetActive(rewarded || overlay->_watched);
    // The last shown count starts at -1, so this first call sets the text whatever the duration.
    overlay->RefreshCountdown();
    _current = overlay;
    return overlay;
}

// A 15 second rewarded video can be closed after 3 seconds and then reports false; an interstitial
// has to wait for its countdown.
bool AdOverlay::canClose() const { return !_finished && (_options.format == AdFormat::Rewarded || _watched); }

void AdOverlay::Update() {
    if (_finished || _watched) return;
    _remaining = std::max(0.0f, _remaining - Time::unscaledDeltaTime());
    if (_remaining <= 0.0f) {
        _watched = true;
        _closeButton->SetActive(true);
    }
    RefreshCountdown();
}

void AdOverlay::RefreshCountdown() {
    // Rounding up keeps 0 for the real end: 4.2 seconds left shows 5, 0.1 shows 1. The text is set
    // only when the whole number changes, not on each frame.
    const int seconds = static_cast<int>(std::ceil(_remaining));
    if (seconds == _shownSeconds) return;
    _shownSeconds = seconds;
    const bool rewarded = _options.format == AdFormat::Rewarded;
    if (seconds > 0)
        _countdownText->SetText((rewarded ? "Reward in " : "You can close this ad in ") + std::to_string(seconds));
    else
        _countdownText->SetText(rewarded ? "Reward earned" : "Close the ad to continue");
}

void AdOverlay::Close() {
    // Also stops a second press that arrives before the object is gone, since Finish has set the
    // flag by then.
    if (!canClose()) return;
    Finish(_watched);
    gameObject()->SetActive(false);
    runtime().Destroy(gameObject());
}

void AdOverlay::Dismiss() {
    if (_finished) return;
    // Dropped before Finish, so an owner that is going away is not called back.
    _onClosed = nullptr;
    Finish(false);
    gameObject()->SetActive(false);
    runtime().Destroy(gameObject());
}

void AdOverlay::Finish(bool watched) {
    _finished = true;
    if (_current == this) _current = nullptr;
    // The callback is moved to a local after the current overlay is cleared. Code it calls
    // therefore finds no ad on screen, and whatever it captured is released when this function
    // returns.
    auto onClosed = std::move(_onClosed);
    _onClosed = nullptr;
    if (onClosed) onClosed(watched);
}

void AdOverlay::OnDestroy() {
    // Reached unfinished only when something other than Close or Dismiss destroyed the object. It
    // reports false even if the countdown had ended.
    if (!_finished) Finish(false);
    if (_current == this) _current = nullptr;
}

}  // namespace salto
