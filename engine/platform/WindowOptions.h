#pragma once
// How the desktop window opens.
#include <string>

namespace salto {

struct WindowOptions {
    std::string title = "Salto";
    int width = 1280;  // window size in screen points; a full-screen window takes the desktop's size
    int height = 720;
    bool fullscreen = false;
    bool resizable = true;
    bool hidden = false;  // tests and tools that only read pixels back
    // Narrowest screen shape (width / height) the content allows; a narrower window shows the
    // screen letterboxed at this shape. 0: the screen is always the whole window.
    float minAspectRatio = 0;
};

}  // namespace salto
