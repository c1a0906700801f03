#pragma once
// The desktop side of the platform: an SDL2 window with an OpenGL 3.3 core context, its events and
// its buffer swap. Open also adds the Renderer system to the runtime.
//
// Per frame: PollEvents (step 1) turns window events into the game's: the drawable size becomes the
// Device's screen size; the left mouse button and each finger become UI pointers of their own (mouse
// MOUSE_POINTER_ID, fingers 0, 1, ...); a key bound by a KeyboardShortcut presses its button through
// the same routing; losing the focus pauses the application (cancels every held pointer and
// suspends the runtime's frames), getting it back resumes it; closing the window asks the runtime to quit. EndFrame writes a requested
// screenshot and swaps, after vertical sync as the Device sets it.
#include <cstdint>
#include <functional>
#include <thread>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/math/Math.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/WindowOptions.h"

struct SDL_Window;
union SDL_Event;

namespace salto {

class Renderer;
class UISystem;

class DesktopPlatform : public EngineSystem {
public:
    static constexpr int MOUSE_POINTER_ID = -1;
    // Keys press with ids of their own, above touches and below scripted presses.
    static constexpr int FIRST_KEY_POINTER_ID = 1 << 19;
    static constexpr const char* NO_DISPLAY_MESSAGE = "no display available (set DISPLAY or run with --headless)";

    explicit DesktopPlatform(Runtime* runtime = nullptr);
    ~DesktopPlatform() override;
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    // Opens the window and context and adds the Renderer. False with a one-line reason otherwise;
    // without a display the reason is NO_DISPLAY_MESSAGE. The same as BeginOpen, then FinishOpen.
    bool Open(const WindowOptions& options, std::string* error);
    // Open in two halves, so the caller can load content while the GL driver loads: BeginOpen
    // connects to the display and starts loading the GL library on a thread of its own (a software
    // driver takes a good part of start-up there); FinishOpen waits for it, then makes the window,
    // the context and the Renderer. Nothing may call SDL's video functions in between.
    bool BeginOpen(const WindowOptions& options, std::string* error);
    bool FinishOpen(std::string* error);
    bool isOpen() const { return _window != nullptr; }
    Renderer* renderer() const { return _renderer; }

    // F11 toggles it.
    void SetFullscreen(bool fullscreen);
    bool fullscreen() const { return _fullscreen; }
    // Where the window is, or was before it went full screen.
    WindowPlacement placement() const;

    // Writes the back buffer as a PNG after the frame-th frame since Open (1 = the first frame).
    void RequestScreenshot(std::string path, int frame);
    bool screenshotPending() const { return !_screenshotPath.empty(); }
    // "" until a screenshot failed, then why.
    const std::string& screenshotError() const { return _screenshotError; }
    int framesPresented() const { return _frames; }
    // Called with every drawn frame before it is shown (exports read the pixels here); empty: none.
    void SetFrameCapture(std::function<void(const Renderer&)> capture) { _frameCapture = std::move(capture); }

    // Sleeps to the Device's target frame rate when vsync is off; returns the real frame time. Out
    // of focus it first waits for an event, up to PAUSED_WAIT_MILLISECONDS.
    static constexpr int PAUSED_WAIT_MILLISECONDS = 100;
    double PaceFrame();

    // What PollEvents does with each event (tests and tools feed their own).
    void HandleEvent(const SDL_Event& event);
    // A shortcut key went down or up: press or release its button (see KeyboardShortcut.h). True
    // when a button was pressed or released.
    bool HandleKey(std::string_view key, bool down);

    // Game controllers stand in for the keys: each button and direction presses the first of its
    // keys that a shown button is bound to (the jump button's or, on a result page, the next one).
    struct ControllerBinding {
        int button;              // SDL_GameControllerButton
        const char* keys[2];     // tried in order; null ends the list
    };
    static const std::vector<ControllerBinding>& controllerBindings();
    // A controller button (or stick direction, as the pad's) went down or up.
    void HandleControllerButton(int button, bool down);
    int controllersOpen() const { return static_cast<int>(_controllers.size()); }

    void PollEvents() override;
    void EndFrame() override;

private:
    struct HeldPointer {
        int id;
        Vector2 position;
        std::int64_t finger;  // SDL finger id; 0 for the mouse and keys
        std::string key;      // for keys
    };
    UISystem* ui() const;
    void UpdateScreenSize();
    void ApplyVSync();
    Vector2 WindowToScreen(float x, float y) const;
    // Drawable pixels from the top-left (fingers: fractions of the drawable) to screen points.
    static Vector2 DrawableToScreen(float x, float y);
    static Vector2 FingerToScreen(float x, float y);
    void PointerDown(int id, const Vector2& p, std::int64_t finger, std::string_view key);
    void PointerUp(int id, Vector2 p);  // by value: callers pass positions of held pointers
    void ReleaseAll();
    void RememberWindowedPlacement();
    void OpenController(int deviceIndex);
    void CloseController(int instanceId);
    void HandleStick(int axis, int value);
    HeldPointer* Held(int id);
    int FingerPointer(std::int64_t finger) const;
    int FreeFingerId() const;

    Runtime* _runtime;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    Renderer* _renderer = nullptr;
    bool _videoInit = false;
    WindowOptions _options;
    std::thread _glLoader;       // between BeginOpen and FinishOpen
    std::string _glLoadError;    // written by _glLoader, read after it is joined
    bool _glLoaded = false;      // likewise
    bool _fullscreen = false;
    float _minAspectRatio = 0;
    bool _paused = false;
    int _appliedVSync = -1;
    int _frames = 0;
    std::string _screenshotPath;
    int _screenshotFrame = 0;
    std::string _screenshotError;
    std::function<void(const Renderer&)> _frameCapture;
    std::vector<HeldPointer> _held;
    FramePacer _pacer;
    WindowPlacement _windowed;
    bool _controllerInit = false;
    std::vector<void*> _controllers;  // SDL_GameController*
    // The key each controller button pressed, released with it ("" when none).
    std::vector<std::pair<int, std::string>> _controllerHeld;
    int _stickX = 0, _stickY = 0;  // the left stick as a pad direction: -1, 0, 1
};

}  // namespace salto
