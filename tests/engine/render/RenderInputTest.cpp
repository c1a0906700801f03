// Window input reaching UI buttons through the UI's routing: mouse, fingers, shortcut keys, focus.
#include <SDL2/SDL.h>

#include "RenderTestWindow.h"
#include "engine/platform/KeyboardShortcut.h"
#include "engine/ui/UITestScene.h"

using namespace salto;
using namespace salto::test;
using Log = std::vector<std::string>;

namespace {

class PauseRecorder : public Component {
public:
    std::vector<bool> pauses;
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

class RenderInput : public RenderWindowTest {
protected:
    void SetUp() override {
        RenderWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        canvas = rt().CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>()->SetReferenceResolution({WIDTH / 2.0f, HEIGHT / 2.0f});
        canvas->AddComponent<RectTransform>();
        left = MakeButton("Left", {-40, 0});
        right = MakeButton("Right", {40, 0});
    }
    Object* MakeButton(const std::string& name, Vector2 at) {
        Object* o = rt().CreateObject(name, canvas);
        auto* r = o->AddComponent<RectTransform>();
        r->SetAnchoredPosition(at);
        r->SetSizeDelta({40, 40});
        o->AddComponent<Image>();
        o->AddComponent<PointerRecorder>()->log = &log;
        return o;
    }
    // Window coordinates (points from the top-left) of a button's centre.
    SDL_Point WindowCentre(Object* o) {
        Vector2 c[4];
        o->GetComponent<RectTransform>()->GetScreenCorners(c);
        Vector2 mid = (c[0] + c[2]) * 0.5f;
        return {static_cast<int>(mid.x), HEIGHT - static_cast<int>(mid.y)};
    }
    void Mouse(Uint32 type, SDL_Point at) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = 0;
        e.button.x = at.x;
        e.button.y = at.y;
        SDL_PushEvent(&e);
    }
    void Finger(Uint32 type, SDL_FingerID finger, SDL_Point at) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = finger;
        e.tfinger.x = static_cast<float>(at.x) / WIDTH;
        e.tfinger.y = static_cast<float>(at.y) / HEIGHT;
        SDL_PushEvent(&e);
    }
    void Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
    void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        SDL_PushEvent(&e);
    }
    Log TakeLog() { return std::exchange(log, {}); }

    Object* canvas = nullptr;
    Object* left = nullptr;
    Object* right = nullptr;
    Log log;
};

TEST_F(RenderInput, AMouseClickAtAButtonReachesThatButton) {
    Mouse(SDL_MOUSEBUTTONDOWN, WindowCentre(right));
    harness->Step();
    EXPECT_EQ(TakeLog(), (Log{"down Right #-1"}));
    Mouse(SDL_MOUSEBUTTONUP, WindowCentre(right));
    harness->Step();
    EXPECT_EQ(TakeLog(), (Log{"up Right #-1", "click Right #-1"}));
    // Other buttons of the mouse are not pointers.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = WindowCentre(left).x;
    e.button.y = WindowCentre(left).y;
    SDL_PushEvent(&e);
    harness->Step();
    EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(RenderInput, TwoFingersHoldTwoButtonsAtOnceAsPointersOfTheirOwn) {
    Finger(SDL_FINGERDOWN, 77, WindowCentre(left));
    Finger(SDL_FINGERDOWN, 12345, WindowCentre(right));
    harness->Step();
    EXPECT_EQ(TakeLog(), (Log{"down Left #0", "down Right #1"}));
    Finger(SDL_FINGERUP, 77, WindowCentre(left));
    harness->Step();
    EXPECT_EQ(TakeLog(), (Log{"up Left #0", "click Left #0"}));
    // The freed id is reused by the next touch; the other finger still holds its button.
    Finger(SDL_FINGERDOWN, 5, WindowCentre(left));
    Finger(SDL_FINGERUP, 12345, WindowCentre(right));
    harness->Step();
    EXPECT_EQ(TakeLog(), (Log{"down Left #0", "up Right #1", "click Right #1"}));
}

TEST_F(RenderInput, ShortcutKeysPressTheirButtonThroughTheRouting) {
    right->AddComponent<KeyboardShortcut>()->SetKey("space");
    left->AddComponent<KeyboardShortcut>()->SetKey("1");
    harness->Step();
    Key(SDL_KEYDOWN, SDLK_SPACE);
    Key(SDL_KEYDOWN, SDLK_1);
    harness->Step();
    const std::string space = "#" + std::to_string(DesktopPlatform::FIRST_KEY_POINTER_ID);
    const std::string one = "#" + std::to_string(DesktopPlatform::FIRST_KEY_POINTER_ID + 1);
    EXPECT_EQ(TakeLog(), (Log{"down Right " + space, "down Left " + one}));
    // Held keys repeat; repeats press nothing more.
    SDL_Event repeat{};
    repeat.type = SDL_KEYDOWN;
    repeat.key.repeat = 1;
    repeat.key.keysym.sym = SDLK_SPACE;
    SDL_PushEvent(&repeat);
    harness->Step();
    EXPECT_EQ(TakeLog(), Log{});
    Key(SDL_KEYUP, SDLK_SPACE);
    harness->Step();
    EXPECT_EQ(TakeLog(), (Log{"up Right " + space, "click Right " + space}));

    // A button covered by another element gives the press to what covers it, as a finger would.
    Object* cover = MakeButton("Cover", {40, 0});
    Key(SDL_KEYDOWN, SDLK_SPACE);
    Key(SDL_KEYUP, SDLK_SPACE);
    harness->Step();
    EXPECT_EQ(TakeLog(), (Log{"down Cover " + space, "up Cover " + space, "click Cover " + space}));
    cover->SetActive(false);

    // A hidden button's key does nothing; keys nobody binds do nothing.
    right->SetActive(false);
    Key(SDL_KEYDOWN, SDLK_SPACE);
    Key(SDL_KEYDOWN, SDLK_2);
    harness->Step();
    EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(RenderInput, FocusLossPausesAndLiftsHeldPointersFocusGainResumes) {
    auto* pause = rt().CreateObject("Listener")->AddComponent<PauseRecorder>();
    harness->Step();
    Mouse(SDL_MOUSEBUTTONDOWN, WindowCentre(left));
    harness->Step();
    EXPECT_EQ(TakeLog(), (Log{"down Left #-1"}));
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    const double time = Time::time();
    harness->Step(10);
    EXPECT_EQ(pause->pauses, (std::vector<bool>{true}));
    // Out of focus the game stands still: no time passes and no input is dispatched.
    EXPECT_TRUE(rt().suspended());
    EXPECT_EQ(Time::time(), time);
    EXPECT_EQ(TakeLog(), Log{});
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    harness->Step();
    EXPECT_EQ(pause->pauses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(rt().suspended());
    EXPECT_EQ(Time::time(), time);
    // Play goes on with the lift: without a click, leaving the window is no tap.
    harness->Step();
    EXPECT_EQ(TakeLog(), (Log{"up Left #-1"}));
    // The button's release after the focus came back lifts nothing more.
    Mouse(SDL_MOUSEBUTTONUP, WindowCentre(left));
    harness->Step();
    EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(RenderInput, ClosingTheWindowAsksTheRuntimeToQuit) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_FALSE(rt().quitRequested());
    harness->Step();
    EXPECT_TRUE(rt().quitRequested());
}

}  // namespace

// Full screen needs a window that is shown: a hidden one is never mapped, so nothing changes size.
class RenderInputShown : public RenderInput {
protected:
    void Configure(WindowOptions& options) override { options.hidden = false; }
};

TEST_F(RenderInputShown, F11TogglesFullScreenAndThePlaceToGoBackToIsKept) {
    const WindowPlacement before = platform->placement();
    EXPECT_EQ(before.width, WIDTH);
    EXPECT_EQ(before.height, HEIGHT);
    EXPECT_FALSE(before.fullscreen);
    // F11 is the window's own key: a button bound to it would never see it.
    right->AddComponent<KeyboardShortcut>()->SetKey("f11");
    harness->Step();
    Key(SDL_KEYDOWN, SDLK_F11);
    Key(SDL_KEYUP, SDLK_F11);
    harness->Step();
    EXPECT_EQ(TakeLog(), Log{});
    EXPECT_TRUE(platform->fullscreen());
    const WindowPlacement full = platform->placement();
    EXPECT_TRUE(full.fullscreen);
    EXPECT_EQ(full.width, WIDTH);
    EXPECT_EQ(full.height, HEIGHT);
    Key(SDL_KEYDOWN, SDLK_F11);
    harness->Step();
    EXPECT_FALSE(platform->fullscreen());
    // The game draws for the window it is back in, not for the screen it filled.
    EXPECT_EQ(Device::screenWidth(), WIDTH);
    EXPECT_EQ(Device::screenHeight(), HEIGHT);
}
