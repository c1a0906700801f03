#pragma once
// Owns the interface canvases: scales them to the screen's aspect class, covers and uncovers the
// whole screen with the obstruction panel (every scene change, the logo and the consent screen go
// through these fades), and switches between the two page groups, the game pages (gameplay,
// results, tutorial) and the menu.
//
// The fades run on scaled frame time, so they follow the global time scale and stand still at 0.
// The panel's alpha is not clamped: a fade can end slightly past 0 or 1 and the next one starts from
// there. Starting a fade stops the one running without raising its event. The panel stops touches;
// keys pass it while it uncovers (the page coming in takes them) and stop at it while it covers.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/data/ScreenAspectRatio.h"

namespace salto {

class CanvasScaler;
class Image;
class MenuPageManager;

using VisibleChangedDelegate = Event<>;

class UserInterfaceManager : public Component {
public:
    // Every canvas is laid out for this height; the width follows the aspect class.
    static constexpr float REFERENCE_HEIGHT = 1080.0f;
    // The layout width of the canvases for a screen of that aspect class.
    static float ReferenceWidth(ScreenAspectRatio ratio);

    // Raised when the obstruction panel has become opaque.
    VisibleChangedDelegate AllHided;
    // Raised when the obstruction panel has become transparent and its canvas is hidden.
    VisibleChangedDelegate AllShowed;

    // Once: scales the canvases, takes the fade speed from the menu settings, hides both page groups
    // and covers the screen (alpha 1). Needs the progress store and the settings first.
    void Init();
    bool isInit() const { return _isInit; }

    // Sets every canvas scaler to (reference width of the current aspect class, 1080). Init does
    // it, and again on every SettingsManager::ScreenChanged.
    void ApplyReferenceResolution();

    // Cover fade; AllHided follows once the panel is opaque (inside the call when it already is).
    void HideAll();
    // Uncover fade; AllShowed follows once the panel is transparent (inside the call when it already is).
    void ShowAll();

    // Hides the game pages and shows the menu on the page that was open last.
    void EnableMenuPage(bool backButtonVisible);
    // Hides the menu and shows the game pages.
    void EnableGamePage();

    void Reflect(Reflector& r) override;

    // Read by the scene flow's checks and by tests.
    float obstructionAlpha() const;
    bool isFading() const { return _fade != 0; }
    float visibleTransitionSpeed() const { return _visibleTransitionSpeed; }
    Object* fadeCanvas() const { return _fadeCanvas; }
    Object* gamePageManager() const { return _gamePageManager; }
    MenuPageManager* menuPageManager() const { return _menuPageManager; }
    const std::vector<CanvasScaler*>& childCanvasScalers() const { return _childCanvasScalers; }

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    Routine CoverFade();
    Routine UncoverFade();
    // One step of a fade: adds speed × scaled frame time × direction to the alpha.
    void StepAlpha(float direction);
    void SetObstructionAlpha(float alpha);
    void StopFade();
    void FinishCover();
    void FinishUncover();

    std::vector<CanvasScaler*> _childCanvasScalers;
    Object* _gamePageManager = nullptr;
    MenuPageManager* _menuPageManager = nullptr;
    Object* _fadeCanvas = nullptr;
    Image* _obstructionPanel = nullptr;
    float _visibleTransitionSpeed = 1.0f;
    bool _isInit = false;
    RoutineId _fade = 0;
    SubscriptionId _screenChangedSubscription = 0;
};

}  // namespace salto
