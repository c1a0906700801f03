#pragma once
// Where the desktop window was when the game last closed: its size, its position and whether it was
// full screen, kept in the preference store so the next start opens it the same way. Values read
// back are checked like every stored value: a size or position out of range falls back to the
// default with one warning naming the key (the platform also centres a window that would open off
// every display). The app loads them before it opens the window and saves them after the last frame.
#include "engine/platform/WindowOptions.h"

namespace salto {

class WindowSettings {
public:
    WindowSettings() = delete;

    static constexpr const char* WIDTH_KEY = "WindowWidth";
    static constexpr const char* HEIGHT_KEY = "WindowHeight";
    static constexpr const char* X_KEY = "WindowX";
    static constexpr const char* Y_KEY = "WindowY";
    static constexpr const char* FULLSCREEN_KEY = "WindowFullscreen";
    // A window smaller than this is too small to play in.
    static constexpr int MIN_SIZE = 320;
    static constexpr int MAX_SIZE = 16384;
    // Desktops of several screens reach to negative coordinates; nothing reaches this far.
    static constexpr int MAX_POSITION = 32768;

    // Puts what was stored into the options; keepSize leaves their size alone (one was asked for).
    static void Load(WindowOptions& options, bool keepSize);
    // Stores a window's placement as one write.
    static void Save(const WindowPlacement& placement);
};

}  // namespace salto
