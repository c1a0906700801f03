#pragma once
// Facts about the device the game runs on. The app fills them in from the platform (window size,
// locale), the renderer reads and updates them, and the command line can override them for tests and
// screenshots. Static, like the other once-per-run managers; Reset() is for tests.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace salto {

// Where the game's screen lies in the window's drawable, in pixels from the bottom-left corner.
// A window of another shape than the game allows shows the screen centred between black bars.
struct ScreenPlacement {
    int x = 0, y = 0;
    int width = 0, height = 0;
};

class Device {
public:
    static constexpr int DEFAULT_SCREEN_WIDTH = 1920;
    static constexpr int DEFAULT_SCREEN_HEIGHT = 1080;
    static constexpr int DEFAULT_VSYNC_COUNT = 1;
    static constexpr int DEFAULT_TARGET_FRAME_RATE = 60;
    static constexpr int MAX_DIMENSION = 16384;
    static constexpr int MAX_VSYNC_COUNT = 4;
    static constexpr int MAX_TARGET_FRAME_RATE = 1000;

    // Two- or three-letter lower-case language code, e.g. "ru".
    static const std::string& systemLanguage();
    static int screenWidth() { return _screenWidth; }
    static int screenHeight() { return _screenHeight; }
    // The window's drawable holding the screen (the screen itself unless a window says otherwise),
    // and where in it the screen lies.
    static int drawableWidth() { return _drawableWidth > 0 ? _drawableWidth : _screenWidth; }
    static int drawableHeight() { return _drawableHeight > 0 ? _drawableHeight : _screenHeight; }
    static ScreenPlacement screenPlacement() { return {_screenX, _screenY, _screenWidth, _screenHeight}; }
    // The render resolution follows the screen until it is set on its own.
    static int renderWidth() { return _renderWidth > 0 ? _renderWidth : _screenWidth; }
    static int renderHeight() { return _renderHeight > 0 ? _renderHeight : _screenHeight; }
    static int vSyncCount() { return _vSyncCount; }
    static int targetFrameRate() { return _targetFrameRate; }
    // True when the command line fixed the render resolution, which then no setting replaces.
    static bool renderResolutionFromCommandLine() { return _renderFromCommandLine; }
    // True when the command line set the screen size (the window opens at that size).
    static bool screenSizeFromCommandLine() { return _screenFromCommandLine; }

    static void SetSystemLanguage(std::string_view language);
    // Raises ScreenSizeChanged when the size differs from the one before.
    static void SetScreenSize(int width, int height);
    // The screen placed in a window's drawable (the platform, on every size change); sets the screen
    // size to the placement's.
    static void SetWindowLayout(int drawableWidth, int drawableHeight, const ScreenPlacement& screen);
    // The largest screen of at least `minAspect` (width / height; 0: any) that fits the drawable,
    // centred: a narrower drawable letterboxes the screen. Pure.
    static ScreenPlacement PlaceScreen(int drawableWidth, int drawableHeight, float minAspect);
    // Raised after the screen's size changed (a resized window), for what depends on it.
    static inline Event<> ScreenSizeChanged;
    // 0 x 0 makes the render resolution follow the screen again.
    static void SetRenderResolution(int width, int height);
    static void SetVSyncCount(int count);
    static void SetTargetFrameRate(int framesPerSecond);

    // "ru_RU.UTF-8" -> "ru"; "C", "POSIX", empty or unparsable -> "en".
    static std::string LanguageFromLocale(std::string_view locale);
    // The first non-empty of LC_ALL, LC_MESSAGES, LANG, as the C library would choose.
    static std::string LanguageFromEnvironment();

    // Understands --lang xx, --screen WxH, --render WxH, --vsync N, --fps N (also as --name=value)
    // and skips every other argument. All or nothing: returns an empty string when the overrides
    // were applied, otherwise the first error and nothing is changed.
    static std::string ApplyOverrides(const std::vector<std::string>& args);

    // Defaults, with the language read from the environment again; ScreenSizeChanged loses its
    // subscribers.
    static void Reset();

private:
    static inline std::string _language;  // empty until first read from the environment
    static inline int _screenWidth = DEFAULT_SCREEN_WIDTH;
    static inline int _screenHeight = DEFAULT_SCREEN_HEIGHT;
    static inline int _drawableWidth = 0;
    static inline int _drawableHeight = 0;
    static inline int _screenX = 0;
    static inline int _screenY = 0;
    static inline bool _screenFromCommandLine = false;
    static inline bool _renderFromCommandLine = false;
    static inline int _renderWidth = 0;
    static inline int _renderHeight = 0;
    static inline int _vSyncCount = DEFAULT_VSYNC_COUNT;
    static inline int _targetFrameRate = DEFAULT_TARGET_FRAME_RATE;
};

}  // namespace salto
