/*
 * Holds the static device settings, turning text from the environment and the command line, and
 * sizes from the window, into values kept within range. The parsers in the unnamed namespace
 * return nullopt for bad text, so each caller picks its own answer: the language functions fall
 * back to English, while ApplyOverrides reports an error. The setters clamp instead of failing.
 * Changes of screen size outside Reset go through SetScreenSize, which raises ScreenSizeChanged,
 * so a subscriber runs inside the setter that caused the change.
 */
#include "engine/platform/Device.h"

#include "engine/platform/CommandLineArgument.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace salto {

namespace {

constexpr const char* FALLBACK_LANGUAGE = "en";

// Unlike std::isalpha, the answer does not depend on the C locale.
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char ToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A language code is two or three ASCII letters.
std::optional<std::string> ParseLanguageCode(std::string_view s) {
    if (s.size() < 2 || s.size() > 3 || !std::all_of(s.begin(), s.end(), IsAsciiLetter)) return std::nullopt;
    std::string code(s);
    std::transform(code.begin(), code.end(), code.begin(), ToLower);
    return code;
}

// Digits only: from_chars alone would take a leading minus.
std::optional<int> ParseInt(std::string_view s, int min, int max) {
    // Nine digits are at most 999999999, which fits an int, so from_chars below cannot overflow
    // and its result needs no check.
    if (s.empty() || s.size() > 9 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int value = 0;
    std::from_chars(s.data(), s.data() + s.size(), value);
    if (value < min || value > max) return std::nullopt;
    return value;
}

struct Size {
    int width;
    int height;
};

// Splits at the first x, and the digits-only rule of ParseInt rejects the rest: "2400x1080x2"
// fails on "1080x2", and "x1080" on its empty width.
std::optional<Size> ParseSize(std::string_view s) {
    const std::size_t x = s.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    auto w = ParseInt(s.substr(0, x), 1, Device::MAX_DIMENSION);
    auto h = ParseInt(s.substr(x + 1), 1, Device::MAX_DIMENSION);
    if (!w || !h) return std::nullopt;
    return Size{*w, *h};
}

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

}  // namespace

const std::string& Device::systemLanguage() {
    // LanguageFromEnvironment never returns an empty string, so the environment is read here at
    // most once until something sets the language anew.
    if (_language.empty()) _language = LanguageFromEnvironment();
    return _language;
}

// Accepts a bare code in either case ("RU" becomes "ru") or a whole locale name; text that is
// neither ends up as the fallback language.
void Device::SetSystemLanguage(std::string_view language) {
    auto code = ParseLanguageCode(language);
    _language = code ? *code : LanguageFromLocale(language);
}

void Device::SetScreenSize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    // An unchanged size returns before the event, so subscribers are not run for nothing.
    if (width == _screenWidth && height == _screenHeight) return;
    _screenWidth = width;
    _screenHeight = height;
    ScreenSizeChanged.Raise();
}

// The drawable and the offsets are stored before SetScreenSize, because it may raise
// ScreenSizeChanged and subscribers must find the new placement. A layout that only moves the
// screen or alters the bars raises nothing.
void Device::SetWindowLayout(int drawableWidth, int drawableHeight, const ScreenPlacement& screen) {
    _drawableWidth = std::max(0, drawableWidth);
    _drawableHeight = std::max(0, drawableHeight);
    _screenX = std::max(0, screen.x);
    _screenY = std::max(0, screen.y);
    SetScreenSize(screen.width, screen.height);
}

ScreenPlacement Device::PlaceScreen(int drawableWidth, int drawableHeight, float minAspect) {
    ScreenPlacement p{0, 0, std::max(1, drawableWidth), std::max(1, drawableHeight)};
    // Written as a negation so that a NaN aspect also counts as no limit.
    if (!(minAspect > 0) || static_cast<float>(p.width) >= minAspect * static_cast<float>(p.height)) return p;
    // The full width is kept and the height reduced. A 1000 x 1000 drawable with a minimum aspect
    // of 1.6 gives a height of 625 and y = 375 / 2 = 187, so the odd pixel goes to the bar above.
    const int height = std::max(1, static_cast<int>(std::lround(static_cast<float>(p.width) / minAspect)));
    p.y = (p.height - height) / 2;
    p.height = height;
    return p;
}

void Device::SetRenderResolution(int width, int height) {
    _renderWidth = std::max(0, width);
    _renderHeight = std::max(0, height);
    // One zero clears both, or the getters would pair a fixed width with the screen's height, or
    // the reverse.
    if (_renderWidth == 0 || _renderHeight == 0) _renderWidth = _renderHeight = 0;
}

void Device::SetVSyncCount(int count) { _vSyncCount = std::clamp(count, 0, MAX_VSYNC_COUNT); }

void Device::SetTargetFrameRate(int framesPerSecond) {
    _targetFrameRate = std::clamp(framesPerSecond, 1, MAX_TARGET_FRAME_RATE);
}

std::string Device::LanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    const std::size_t end = locale.find_first_of("_.@-");
    // Without a separator, end is npos and substr takes the whole string.
    const std::string_view language = locale.substr(0, end);
    if (language == "C" || language == "POSIX") return FALLBACK_LANGUAGE;
    auto code = ParseLanguageCode(language);
    return code ? *code : FALLBACK_LANGUAGE;
}

std::string Device::LanguageFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first variable that is set decides, even when it names no usable language: LC_ALL=C
        // with LANG=ru_RU.UTF-8 gives "en".
        if (value != nullptr && *value != '\0') return LanguageFromLocale(value);
    }
    return FALLBACK_LANGUAGE;
}

// Works in two passes: the loop parses into optionals, and the members are touched only after
// every argument has passed, which is what makes it all or nothing. A repeated option overwrites
// its optional, so --fps 30 --fps 60 gives 60. Out-of-range numbers are errors here, whereas the
// setters would clamp them.
std::string Device::ApplyOverrides(const std::vector<std::string>& args) {
    std::optional<std::string> language;
    std::optional<Size> screen;
    std::optional<Size> render;
    std::optional<int> vSync;
    std::optional<int> fps;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const CommandLineArgument arg = CommandLineArgument::Split(args[i]);
        const std::string_view name = arg.name;
        // Foreign arguments are skipped before a value is asked for, so they cannot cause a "needs
        // a value" error.
        if (name != "--lang" && name != "--screen" && name != "--render" && name != "--vsync" && name != "--fps")
            continue;
        const std::optional<std::string_view> value = arg.TakeValue(args, i);
        if (!value) return std::string(name) + " needs a value";

        if (name == "--lang") {
            language = ParseLanguageCode(*value);
            if (!language) return "--lang expects a language code such as en or ru, got " + Quoted(*value);
        } else if (name == "--screen" || name == "--render") {
            auto size = ParseSize(*value);
            if (!size)
                return std::string(name) + " expects WIDTHxHEIGHT such as 2400x1080 (each 1 to " +
                       std::to_string(MAX_DIMENSION) + "), got " + Quoted(*value);
            (name == "--screen" ? screen : render) = size;
        } else if (name == "--vsync") {
            vSync = ParseInt(*value, 0, MAX_VSYNC_COUNT);
            if (!vSync)
                return "--vsync expects a count from 0 to " + std::to_string(MAX_VSYNC_COUNT) + ", got " +
                       Quoted(*value);
        } else {
            fps = ParseInt(*value, 1, MAX_TARGET_FRAME_RATE);
            if (!fps)
                return "--fps expects a frame rate from 1 to " + std::to_string(MAX_TARGET_FRAME_RATE) + ", got " +
                       Quoted(*value);
        }
    }

    // Already a checked lower-case code, so it needs no pass through SetSystemLanguage.
    if (language) _language = *language;
    if (screen) {
        SetScreenSize(screen->width, screen->height);
        _screenFromCommandLine = true;
    }
    if (render) {
        SetRenderResolution(render->width, render->height);
        _renderFromCommandLine = true;
    }
    if (vSync) SetVSyncCount(*vSync);
    if (fps) SetTargetFrameRate(*fps);
    return {};
}

void Device::Reset() {
    _language = LanguageFromEnvironment();
    // The sizes below are assigned directly, so a reset raises no event.
    ScreenSizeChanged.Clear();
    _screenWidth = DEFAULT_SCREEN_WIDTH;
    _screenHeight = DEFAULT_SCREEN_HEIGHT;
    _drawableWidth = _drawableHeight = 0;
    _screenX = _screenY = 0;
    _screenFromCommandLine = _renderFromCommandLine = false;
    _renderWidth = 0;
    _renderHeight = 0;
    _vSyncCount = DEFAULT_VSYNC_COUNT;
    _targetFrameRate = DEFAULT_TARGET_FRAME_RATE;
}

}  // namespace salto
