#pragma once
// Facts about the device the game runs on. The app fills them in from the platform (window size,
// locale), the renderer reads and updates them, and the command line can override them for tests and
// screenshots. Static, like the other once-per-run managers; Reset() is for tests.
#include <string>
#include <string_view>
#include <vector>

namespace salto {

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
    // The render resolution follows the screen until it is set on its own.
    static int renderWidth() { return _renderWidth > 0 ? _renderWidth : _screenWidth; }
    static int renderHeight() { return _renderHeight > 0 ? _renderHeight : _screenHeight; }
    static int vSyncCount() { return _vSyncCount; }
    static int targetFrameRate() { return _targetFrameRate; }

    static void SetSystemLanguage(std::string_view language);
    static void SetScreenSize(int width, int height);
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

    // Defaults, with the language read from the environment again.
    static void Reset();

private:
    static inline std::string _language;  // empty until first read from the environment
    static inline int _screenWidth = DEFAULT_SCREEN_WIDTH;
    static inline int _screenHeight = DEFAULT_SCREEN_HEIGHT;
    static inline int _renderWidth = 0;
    static inline int _renderHeight = 0;
    static inline int _vSyncCount = DEFAULT_VSYNC_COUNT;
    static inline int _targetFrameRate = DEFAULT_TARGET_FRAME_RATE;
};

}  // namespace salto
