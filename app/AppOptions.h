#pragma once
// Command-line options of the salto executable.
#include <string>
#include <vector>

namespace salto {

struct AppOptions {
    bool help = false;
    bool headless = false;
    bool fullscreen = false;
    int frames = 0;  // 0: run until the window closes (headless: a short demo run)
    std::string dataDir;
    std::string contentDir;
    std::string soundFont;  // "" : the first installed one
    std::string screenshot;
    // Shortcuts past the logo: a level, counted from 1 as the game shows it (0: none), the tutorial,
    // or the menu.
    int levelNumber = 0;
    std::string mode = "classic";
    bool tutorial = false;
    bool menu = false;
    // The player's choices, set as the levels and settings pages set them (so they are kept):
    // "day" / "night", "high" / "low"; empty leaves them as stored.
    std::string dayTime;
    std::string detail;
    std::string replay;      // a kept jump file to play in a loop
    std::string exportPath;  // with replay: write it as an animated GIF instead of showing it
    int gifWidth = 640;
    bool listReplays = false;
};

// Fills `out` from the arguments; returns an error message or "". Device overrides (--lang, --screen,
// --render, --vsync, --fps), ad and game-services settings are accepted here and applied by their owners.
std::string ParseAppOptions(const std::vector<std::string>& args, AppOptions& out);
std::string AppUsage();

}  // namespace salto
