#include "game/ui/UserInterfaceManager.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "game/data/GameDatabase.h"
#include "game/data/MenuSettingsData.h"
#include "game/data/SettingsManager.h"
#include "game/ui/MenuPageManager.h"

namespace salto {

SALTO_REGISTER_COMPONENT(UserInterfaceManager);

namespace {
constexpr float OPAQUE = 1.0f;
constexpr float TRANSPARENT = 0.0f;
constexpr float COVER = 1.0f;
constexpr float UNCOVER = -1.0f;
// The layout the canvases were drawn for when the aspect class is not one of the four.
constexpr float FALLBACK_REFERENCE_WIDTH = 2200.0f;
}  // namespace

float UserInterfaceManager::ReferenceWidth(ScreenAspectRatio ratio) {
    switch (ratio) {
        case ScreenAspectRatio::r19_5_9: return 2200.0f;
        case ScreenAspectRatio::r19_5_8: return 2350.0f;
        case ScreenAspectRatio::r16_9: return 1920.0f;
        case ScreenAspectRatio::r4_3: return 1800.0f;
    }
    return FALLBACK_REFERENCE_WIDTH;
}

void UserInterfaceManager::Reflect(Reflector& r) {
    r.Required("_childCanvasScalers", _childCanvasScalers);
    r.Required("_gamePageManager", _gamePageManager);
    r.Required("_menuPageManager", _menuPageManager);
    r.Required("_fadeCanvas", _fadeCanvas);
    r.Required("_obstructionPanel", _obstructionPanel);
    r.Field("_visibleTransitionSpeed", _visibleTransitionSpeed);
}

void UserInterfaceManager::Init() {
    if (_isInit) return;
    _isInit = true;
    ApplyReferenceResolution();
    // A resized window may put the screen into another aspect class.
    _screenChangedSubscription = SettingsManager::ScreenChanged += [this] { ApplyReferenceResolution(); };
    if (const auto& menuSettings = GameDatabase::menuSettingsData())
        _visibleTransitionSpeed = menuSettings->obstructionPanelFadeSpeed();
    _menuPageManager->gameObject()->SetActive(false);
    _gamePageManager->SetActive(false);
    _fadeCanvas->SetActive(true);
    SetObstructionAlpha(OPAQUE);
}

void UserInterfaceManager::ApplyReferenceResolution() {
    const Vector2 resolution{ReferenceWidth(SettingsManager::screenAspectRatio()), REFERENCE_HEIGHT};
    for (CanvasScaler* scaler : _childCanvasScalers)
        if (scaler) scaler->SetReferenceResolution(resolution);
}

float UserInterfaceManager::obstructionAlpha() const { return _obstructionPanel->color().a; }

void UserInterfaceManager::SetObstructionAlpha(float alpha) {
    Color c = _obstructionPanel->color();
    c.a = alpha;
    _obstructionPanel->SetColor(c);
}

void UserInterfaceManager::StepAlpha(float direction) {
    SetObstructionAlpha(obstructionAlpha() + direction * _visibleTransitionSpeed * Time::deltaTime());
}

void UserInterfaceManager::StopFade() {
    if (_fade != 0) StopRoutine(_fade);
    _fade = 0;
}

// The first step of each fade runs here, inside the call, so that a panel already at its target
// answers at once. Only the later steps are a routine; its id is known before any event is raised,
// so a subscriber that starts the other fade from the event stops the right one.
void UserInterfaceManager::HideAll() {
    _fadeCanvas->SetActive(true);
    StopFade();
    // Keys pressed while a page goes away are not for the one that comes next.
    _obstructionPanel->SetPassesKeys(false);
    if (obstructionAlpha() >= OPAQUE) {
        FinishCover();
        return;
    }
    StepAlpha(COVER);
    _fade = StartRoutine(CoverFade());
}

void UserInterfaceManager::ShowAll() {
    StopFade();
    if (obstructionAlpha() <= TRANSPARENT) {
        FinishUncover();
        return;
    }
    // The page coming in takes its keys while it fades in: a player who sees it means it.
    _obstructionPanel->SetPassesKeys(true);
    StepAlpha(UNCOVER);
    _fade = StartRoutine(UncoverFade());
}

Routine UserInterfaceManager::CoverFade() {
    for (;;) {
        co_await NextFrame{};
        if (obstructionAlpha() >= OPAQUE) break;
        StepAlpha(COVER);
    }
    _fade = 0;
    FinishCover();
}

Routine UserInterfaceManager::UncoverFade() {
    for (;;) {
        co_await NextFrame{};
        if (obstructionAlpha() <= TRANSPARENT) break;
        StepAlpha(UNCOVER);
    }
    _fade = 0;
    FinishUncover();
}

void UserInterfaceManager::FinishCover() { AllHided.Raise(); }

void UserInterfaceManager::FinishUncover() {
    _fadeCanvas->SetActive(false);
    AllShowed.Raise();
}

void UserInterfaceManager::OnDestroy() { SettingsManager::ScreenChanged.Unsubscribe(_screenChangedSubscription); }

void UserInterfaceManager::OnDisable() {
    // Deactivation ends the routines of this object's components.
    _fade = 0;
}

void UserInterfaceManager::EnableMenuPage(bool backButtonVisible) {
    _gamePageManager->SetActive(false);
    _menuPageManager->IsNavBarBackButtonHidden = !backButtonVisible;
    _menuPageManager->gameObject()->SetActive(true);
    _menuPageManager->OpenPage(_menuPageManager->currentPage());
}

void UserInterfaceManager::EnableGamePage() {
    _menuPageManager->gameObject()->SetActive(false);
    _gamePageManager->SetActive(true);
}

}  // namespace salto
