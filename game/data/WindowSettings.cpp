/*
 * Moves the window's placement between the preference store and the options it is opened with.
 * Load overwrites only what has a usable stored value, so the options' incoming values act as the
 * defaults; Save writes the same five keys.
 */
#include "game/data/WindowSettings.h"

#include "engine/platform/Preferences.h"
#include "game/data/StoredValue.h"

namespace salto {

void WindowSettings::Load(WindowOptions& options, bool keepSize) {
    if (!keepSize) {
        options.width = StoredValue::InRange(WIDTH_KEY, options.width, MIN_SIZE, MAX_SIZE);
        options.height = StoredValue::InRange(HEIGHT_KEY, options.height, MIN_SIZE, MAX_SIZE);
    }
    // Both or neither: half a position is no place to open at.
    if (Preferences::HasKey(X_KEY) && Preferences::HasKey(Y_KEY)) {
        // CENTERED as the default marks a rejected coordinate: a stored x of 40000 exceeds 32768
        // and comes back as CENTERED, so the y is dropped with it.
        const int x = StoredValue::InRange(X_KEY, WindowOptions::CENTERED, -MAX_POSITION, MAX_POSITION);
        const int y = StoredValue::InRange(Y_KEY, WindowOptions::CENTERED, -MAX_POSITION, MAX_POSITION);
        if (x != WindowOptions::CENTERED && y != WindowOptions::CENTERED) {
            options.x = x;
            options.y = y;
        }
    }
    // A stored flag can only add full screen; it cannot cancel one already set in the options.
    options.fullscreen = options.fullscreen || StoredValue::Flag(FULLSCREEN_KEY, false);
}

void WindowSettings::Save(const WindowPlacement& placement) {
    Preferences::Batch batch;
    Preferences::SetInt(WIDTH_KEY, placement.width);
    Preferences::SetInt(HEIGHT_KEY, placement.height);
    Preferences::SetInt(X_KEY, placement.x);
    Preferences::SetInt(Y_KEY, placement.y);
    Preferences::SetInt(FULLSCREEN_KEY, placement.fullscreen ? 1 : 0);
}

}  // namespace salto
