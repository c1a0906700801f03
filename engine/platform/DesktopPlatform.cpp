#include "engine/platform/DesktopPlatform.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "engine/core/StartupTrace.h"
#include "engine/platform/Device.h"
#include "engine/platform/KeyboardShortcut.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace salto {

namespace {

// At least this much of a window must lie on a display for it to open where it was.
constexpr int MIN_VISIBLE = 64;

bool OnSomeDisplay(int x, int y, int w, int h) {
    const int displays = SDL_GetNumVideoDisplays();
    for (int i = 0; i < displays; ++i) {
        SDL_Rect d;
        if (SDL_GetDisplayBounds(i, &d) != 0) continue;
        const int ix = std::min(x + w, d.x + d.w) - std::max(x, d.x);
        const int iy = std::min(y + h, d.y + d.h) - std::max(y, d.y);
        if (ix >= MIN_VISIBLE && iy >= MIN_VISIBLE) return true;
    }
    return false;
}

// The shortcut name of a key, or "" for keys shortcuts cannot name. Writes into `out` (at least 8
// characters) so a key press allocates nothing.
const char* KeyName(SDL_Keycode k, char (&out)[8]) {
    switch (k) {
        case SDLK_SPACE: return "space";
        case SDLK_ESCAPE: return "escape";
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return "return";
        case SDLK_BACKSPACE: return "backspace";
        case SDLK_TAB: return "tab";
        case SDLK_LEFT: return "left";
        case SDLK_RIGHT: return "right";
        case SDLK_UP: return "up";
        case SDLK_DOWN: return "down";
        default: break;
    }
    if ((k >= SDLK_0 && k <= SDLK_9) || (k >= SDLK_a && k <= SDLK_z)) {
        out[0] = static_cast<char>(k);
        out[1] = '\0';
        return out;
    }
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) {
        out[0] = static_cast<char>('1' + (k - SDLK_KP_1));
        out[1] = '\0';
        return out;
    }
    if (k == SDLK_KP_0) return "0";
    if (k >= SDLK_F1 && k <= SDLK_F12) {
        std::snprintf(out, sizeof out, "f%d", static_cast<int>(k - SDLK_F1) + 1);
        return out;
    }
    return "";
}

}  // namespace

DesktopPlatform::DesktopPlatform(Runtime* runtime) : _runtime(runtime ? runtime : &Runtime::Current()) {
    _held.reserve(16);
}

const std::vector<DesktopPlatform::ControllerBinding>& DesktopPlatform::controllerBindings() {
    // The pad plays as the keyboard does: A jumps (on a result page: next, or retry after a fall),
    // X and Y hold the tricks, B retries, the shoulders set stance and flip type, Start opens the
    // menu, the pad's (and stick's) left, right and down choose and slow the freedom jumps.
    static const std::vector<ControllerBinding> bindings = {
        {SDL_CONTROLLER_BUTTON_A, {"space", "return"}},
        {SDL_CONTROLLER_BUTTON_X, {"1", nullptr}},
        {SDL_CONTROLLER_BUTTON_Y, {"2", nullptr}},
        {SDL_CONTROLLER_BUTTON_B, {"backspace", nullptr}},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {"s", nullptr}},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {"f", nullptr}},
        {SDL_CONTROLLER_BUTTON_START, {"escape", nullptr}},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {"left", nullptr}},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {"right", nullptr}},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {"down", nullptr}},
    };
    return bindings;
}

DesktopPlatform::~DesktopPlatform() {
    if (_glLoader.joinable()) _glLoader.join();
    for (void* c : _controllers) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
    if (_controllerInit) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) SDL_DestroyWindow(_window);
    if (_glLoaded) SDL_GL_UnloadLibrary();  // the window held a load of its own
    if (_videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool DesktopPlatform::Open(const WindowOptions& options, std::string* error) {
    return BeginOpen(options, error) && FinishOpen(error);
}

bool DesktopPlatform::BeginOpen(const WindowOptions& options, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (_window || _glLoader.joinable()) return true;
    // Touches and the mouse are separate pointers: neither may pose as the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // With no display named and no driver asked for, probing SDL's drivers only adds their own
    // complaints on stderr to ours.
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    auto unset = [](const char* name) {
        const char* v = std::getenv(name);
        return !v || !*v;
    };
    if (unset("SDL_VIDEODRIVER") && unset("DISPLAY") && unset("WAYLAND_DISPLAY")) return fail(NO_DISPLAY_MESSAGE);
    if (unset("SDL_VIDEODRIVER") && unset("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(NO_DISPLAY_MESSAGE);
    _videoInit = true;
    StartupTrace::Mark("video subsystem up");
    // SDL falls back to an invisible offscreen screen when there is no display; that is only wanted
    // when asked for by name (tests, screenshots on servers).
    const char* driver = SDL_GetCurrentVideoDriver();
    bool headlessDriver = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (!driver || (headlessDriver && !(requested && strcasecmp(requested, driver) == 0))) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        _videoInit = false;
        return fail(NO_DISPLAY_MESSAGE);
    }
    _options = options;
    // SDL would load it inside SDL_CreateWindow; here the main thread is free meanwhile. SDL's
    // error text is per thread, so the loader keeps its own.
    _glLoadError.clear();
    _glLoader = std::thread([this] {
        if (SDL_GL_LoadLibrary(nullptr) != 0) _glLoadError = SDL_GetError();
        else _glLoaded = true;
    });
    return true;
}

bool DesktopPlatform::FinishOpen(std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (_window) return true;
    if (!_glLoader.joinable()) return fail("the window was not begun (BeginOpen)");
    _glLoader.join();
    StartupTrace::Mark("GL library loaded");
    if (!_glLoadError.empty()) return fail("cannot load OpenGL: " + _glLoadError);
    const WindowOptions& options = _options;

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int w = options.width > 0 ? options.width : 1280;
    int h = options.height > 0 ? options.height : 720;
    int x = options.x == WindowOptions::CENTERED ? SDL_WINDOWPOS_CENTERED : options.x;
    int y = options.y == WindowOptions::CENTERED ? SDL_WINDOWPOS_CENTERED : options.y;
    if (options.x != WindowOptions::CENTERED && !OnSomeDisplay(x, y, w, h)) x = y = SDL_WINDOWPOS_CENTERED;
    _window = SDL_CreateWindow(options.title.c_str(), x, y, w, h, flags);
    if (!_window) return fail(std::string("cannot open a window: ") + SDL_GetError());
    StartupTrace::Mark("window created");
    RememberWindowedPlacement();
    if (options.fullscreen) {
        // The place to go back to is the one asked for, not the desktop the window now covers.
        _windowed.width = w;
        _windowed.height = h;
    }
    // Controllers are a comfort: without the subsystem the game plays on with keys and mouse.
    _controllerInit = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    _fullscreen = options.fullscreen;
    _minAspectRatio = options.minAspectRatio;
    _context = SDL_GL_CreateContext(_window);
    if (!_context) return fail(std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context));
    UpdateScreenSize();
    ApplyVSync();
    StartupTrace::Mark("GL context made");

    _renderer = _runtime->AddSystem<Renderer>(_runtime);
    std::string why;
    if (!_renderer->Init(&why)) return fail("cannot set up the renderer: " + why);
    StartupTrace::Mark("renderer set up");
    return true;
}

WindowPlacement DesktopPlatform::placement() const {
    WindowPlacement p = _windowed;
    p.fullscreen = _fullscreen;
    return p;
}

void DesktopPlatform::RememberWindowedPlacement() {
    if (!_window || _fullscreen) return;
    SDL_GetWindowPosition(_window, &_windowed.x, &_windowed.y);
    SDL_GetWindowSize(_window, &_windowed.width, &_windowed.height);
}

void DesktopPlatform::SetFullscreen(bool fullscreen) {
    if (!_window || fullscreen == _fullscreen) return;
    if (fullscreen) RememberWindowedPlacement();
    if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) _fullscreen = fullscreen;
    // Back in a window, put it where and as it was: without a window manager to restore it (a bare
    // X server) nothing would tell SDL the window kept its old size, and the game went on drawing
    // for the full screen into the small window.
    if (!_fullscreen) {
        SDL_SetWindowSize(_window, _windowed.width, _windowed.height);
        SDL_SetWindowPosition(_window, _windowed.x, _windowed.y);
    }
    UpdateScreenSize();
}

void DesktopPlatform::RequestScreenshot(std::string path, int frame) {
    _screenshotPath = std::move(path);
    _screenshotFrame = frame < 1 ? 1 : frame;
    _screenshotError.clear();
}

double DesktopPlatform::PaceFrame() {
    // Out of focus the game only redraws its still picture: waiting for the next event keeps an
    // unseen window from spinning. The time waited never reaches the game (see Runtime::SetSuspended).
    if (_paused && _videoInit) SDL_WaitEventTimeout(nullptr, PAUSED_WAIT_MILLISECONDS);
    return _pacer.Tick(Device::vSyncCount() == 0, Device::targetFrameRate());
}

UISystem* DesktopPlatform::ui() const { return _runtime->GetSystem<UISystem>(); }

void DesktopPlatform::UpdateScreenSize() {
    if (!_window) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    if (w > 0 && h > 0) Device::SetWindowLayout(w, h, Device::PlaceScreen(w, h, _minAspectRatio));
}

void DesktopPlatform::ApplyVSync() {
    int want = Device::vSyncCount();
    if (want == _appliedVSync || !_context) return;
    // Not every driver can wait for more than one refresh.
    if (SDL_GL_SetSwapInterval(want) != 0 && want > 1) SDL_GL_SetSwapInterval(1);
    _appliedVSync = want;
}

Vector2 DesktopPlatform::WindowToScreen(float x, float y) const {
    int ww = 1, wh = 1;
    if (_window) SDL_GetWindowSize(_window, &ww, &wh);
    // Window points to drawable pixels (they differ on high-density displays).
    float sx = static_cast<float>(Device::drawableWidth()) / static_cast<float>(ww > 0 ? ww : 1);
    float sy = static_cast<float>(Device::drawableHeight()) / static_cast<float>(wh > 0 ? wh : 1);
    return DrawableToScreen((x + 0.5f) * sx, (y + 0.5f) * sy);  // aim at the pixel's centre
}

Vector2 DesktopPlatform::DrawableToScreen(float x, float y) {
    // SDL counts pixels from the top; the UI from the bottom of the screen, which may sit between bars.
    const ScreenPlacement s = Device::screenPlacement();
    return {x - static_cast<float>(s.x), static_cast<float>(Device::drawableHeight() - s.y) - y};
}

Vector2 DesktopPlatform::FingerToScreen(float x, float y) {
    return DrawableToScreen(x * static_cast<float>(Device::drawableWidth()), y * static_cast<float>(Device::drawableHeight()));
}

DesktopPlatform::HeldPointer* DesktopPlatform::Held(int id) {
    for (HeldPointer& p : _held)
        if (p.id == id) return &p;
    return nullptr;
}

int DesktopPlatform::FingerPointer(std::int64_t finger) const {
    for (const HeldPointer& p : _held)
        if (p.id >= 0 && p.id < FIRST_KEY_POINTER_ID && p.finger == finger) return p.id;
    return -2;
}

int DesktopPlatform::FreeFingerId() const {
    for (int id = 0;; ++id) {
        bool used = false;
        for (const HeldPointer& p : _held) used = used || p.id == id;
        if (!used) return id;
    }
}

void DesktopPlatform::PointerDown(int id, const Vector2& p, std::int64_t finger, std::string_view key) {
    UISystem* u = ui();
    if (!u || Held(id)) return;
    _held.push_back({id, p, finger, std::string(key)});
    u->QueuePointerDown(id, p, !key.empty());
}

void DesktopPlatform::PointerUp(int id, Vector2 p) {
    for (std::size_t i = 0; i < _held.size(); ++i) {
        if (_held[i].id != id) continue;
        _held.erase(_held.begin() + static_cast<std::ptrdiff_t>(i));
        if (UISystem* u = ui()) u->QueuePointerUp(id, p);
        return;
    }
}

void DesktopPlatform::ReleaseAll() {
    // The ups will never come once the window has lost the focus. Lifting far off screen cancels
    // the presses: the buttons see their pointer go up, but nothing counts as a click.
    const Vector2 away(-1e6f, -1e6f);
    while (!_held.empty()) PointerUp(_held.back().id, away);
}

bool DesktopPlatform::HandleKey(std::string_view key, bool down) {
    std::string name = KeyboardShortcut::Normalise(key);
    if (name.empty()) return false;
    if (!down) {
        for (const HeldPointer& p : _held)
            if (p.key == name) {
                PointerUp(p.id, p.position);
                return true;
            }
        return false;
    }
    for (const HeldPointer& p : _held)
        if (p.key == name) return false;
    // The latest shown of the buttons bound to the key: a page opened over another takes its keys.
    const auto& all = KeyboardShortcut::all();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        KeyboardShortcut* s = *it;
        if (&s->runtime() != _runtime || s->key() != name || !s->isActiveAndEnabled()) continue;
        RectLayout layout = RectTransform::Resolve(*s->gameObject());
        if (!layout.canvas) continue;
        Vector2 centre = RectTransform::Apply(layout.localToScreen, layout.rect.center());
        int id = FIRST_KEY_POINTER_ID;
        while (Held(id)) ++id;
        PointerDown(id, centre, 0, name);
        return Held(id) != nullptr;
    }
    return false;
}

void DesktopPlatform::HandleControllerButton(int button, bool down) {
    auto held = std::find_if(_controllerHeld.begin(), _controllerHeld.end(),
                             [&](const auto& h) { return h.first == button; });
    if (!down) {
        if (held == _controllerHeld.end()) return;
        HandleKey(held->second, false);
        _controllerHeld.erase(held);
        return;
    }
    if (held != _controllerHeld.end()) return;
    for (const ControllerBinding& b : controllerBindings()) {
        if (b.button != button) continue;
        for (const char* key : b.keys)
            if (key && HandleKey(key, true)) {
                _controllerHeld.emplace_back(button, key);
                return;
            }
        return;
    }
}

void DesktopPlatform::HandleStick(int axis, int value) {
    // Past half way the stick is a pad direction, back inside a third it lets go (no flutter).
    constexpr int PRESS = 16384, RELEASE = 10923;
    int& dir = axis == SDL_CONTROLLER_AXIS_LEFTX ? _stickX : _stickY;
    int next = dir;
    if (value > PRESS) next = 1;
    else if (value < -PRESS) next = -1;
    else if (value > -RELEASE && value < RELEASE) next = 0;
    if (next == dir) return;
    auto button = [&](int d) {
        if (axis == SDL_CONTROLLER_AXIS_LEFTX) return d < 0 ? SDL_CONTROLLER_BUTTON_DPAD_LEFT : SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
        return d < 0 ? SDL_CONTROLLER_BUTTON_DPAD_UP : SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    };
    if (dir != 0) HandleControllerButton(button(dir), false);
    dir = next;
    if (dir != 0) HandleControllerButton(button(dir), true);
}

void DesktopPlatform::OpenController(int deviceIndex) {
    if (!_controllerInit || !SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    for (void* open : _controllers)
        if (open == c) return;  // already open: SDL also announces the controllers present at start
    _controllers.push_back(c);
}

void DesktopPlatform::CloseController(int instanceId) {
    for (std::size_t i = 0; i < _controllers.size(); ++i) {
        auto* c = static_cast<SDL_GameController*>(_controllers[i]);
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != instanceId) continue;
        SDL_GameControllerClose(c);
        _controllers.erase(_controllers.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
    // A controller pulled out mid-press lets go of what it held, as a lifted finger would.
    while (!_controllerHeld.empty()) HandleControllerButton(_controllerHeld.back().first, false);
    _stickX = _stickY = 0;
}

void DesktopPlatform::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: _runtime->Quit(); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    UpdateScreenSize();
                    RememberWindowedPlacement();
                    break;
                case SDL_WINDOWEVENT_MOVED: RememberWindowedPlacement(); break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (!_paused) {
                        ReleaseAll();
                        _paused = true;
                        // The phone's "app paused": the game stands still until the focus is back.
                        _runtime->SetSuspended(true);
                        _runtime->SendApplicationPause(true);
                    }
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (_paused) {
                        _paused = false;
                        _runtime->SetSuspended(false);
                        _runtime->SendApplicationPause(false);
                    }
                    break;
                default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                PointerDown(MOUSE_POINTER_ID, WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                            0, {});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                PointerUp(MOUSE_POINTER_ID, WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            if (HeldPointer* p = Held(MOUSE_POINTER_ID)) {
                p->position = WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                if (UISystem* u = ui()) u->QueuePointerMove(MOUSE_POINTER_ID, p->position);
            }
            break;
        case SDL_FINGERDOWN: {
            if (FingerPointer(e.tfinger.fingerId) != -2) break;
            PointerDown(FreeFingerId(), FingerToScreen(e.tfinger.x, e.tfinger.y), e.tfinger.fingerId, {});
            break;
        }
        case SDL_FINGERUP: {
            int id = FingerPointer(e.tfinger.fingerId);
            if (id == -2) break;
            PointerUp(id, FingerToScreen(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_FINGERMOTION: {
            int id = FingerPointer(e.tfinger.fingerId);
            HeldPointer* p = id == -2 ? nullptr : Held(id);
            if (!p) break;
            p->position = FingerToScreen(e.tfinger.x, e.tfinger.y);
            if (UISystem* u = ui()) u->QueuePointerMove(id, p->position);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_F11) {
                if (e.type == SDL_KEYDOWN) SetFullscreen(!_fullscreen);
                break;
            }
            char buffer[8];
            const char* name = KeyName(e.key.keysym.sym, buffer);
            if (*name) HandleKey(name, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED: OpenController(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: CloseController(e.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: HandleControllerButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN); break;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                HandleStick(e.caxis.axis, e.caxis.value);
            break;
        default: break;
    }
}

void DesktopPlatform::PollEvents() {
    if (!_videoInit) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    ApplyVSync();
}

void DesktopPlatform::EndFrame() {
    if (!_window) return;
    ++_frames;
    if (!_screenshotPath.empty() && _frames >= _screenshotFrame) {
        std::string err;
        if (!_renderer || !Screenshot::Capture(*_renderer, _screenshotPath, &err)) {
            _screenshotError = err.empty() ? "no renderer" : err;
            std::fprintf(stderr, "salto: screenshot: %s\n", _screenshotError.c_str());
        }
        _screenshotPath.clear();
    }
    if (_frameCapture && _renderer) _frameCapture(*_renderer);
    if (_frames == 1) StartupTrace::Mark("first frame drawn, swapping");
    SDL_GL_SwapWindow(_window);
    if (_frames == 1) StartupTrace::Finish("first frame presented");
}

}  // namespace salto
