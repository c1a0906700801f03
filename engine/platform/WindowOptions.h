#pragma once
// How the desktop window opens, and where it is.
#include <climits>
#include <string>

namespace salto {

// A window's place on the desktop in screen points, and whether it is full screen (then the place
// is the one it goes back to).
struct WindowPlacement {
    int x = 0, y = 0;
    int width = 0, height = 0;
    bool fullscreen = false;
};

struct WindowOptions {
    static constexpr int CENTERED = INT_MIN;

    std::string title = "Salto";
    int width = 1280;  // window size in screen points; a full-screen window takes the desktop's size
    int height = 720;
    // Top-left corner on the desktop; CENTERED centres the window. A place off every display
    // centres it too.
    int x = CENTERED;
    int y = CENTERED;
    bool fullscreen = false;
    bool resizable = true;
    bool hidden = false;  // tests and tools that only read pixels back
    // Narrowest screen shape (width / height) the content allows; a narrower window shows the
    // screen letterboxed at this shape. 0: the screen is always the whole window.
    float minAspectRatio = 0;
};

}  // namespace salto
