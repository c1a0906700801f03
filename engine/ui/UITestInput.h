#pragma once
// Scripted presses for tests and tools. Each queues pointer events at the element's screen centre
// through the same routing as real input, so an element covered by another raycast target gives the
// press to that target, exactly as a finger would. Events are delivered in the next frame's input
// phase. Errors (no such object, an inactive element, an element under no canvas, a release with no
// press) throw std::runtime_error naming the path. The runtime needs a UISystem.
#include <string>

#include "engine/math/Math.h"

namespace salto {

class Runtime;

class UITestInput {
public:
    // Puts a pointer down on the element's centre; it stays down until Release(path).
    static void Press(Runtime& runtime, const std::string& path);
    // Lifts the pointer that Press(path) put down, over the element's centre (or where it went
    // down, when the element can no longer be placed on screen, e.g. it was hidden).
    static void Release(Runtime& runtime, const std::string& path);
    // Press and release in the same frame.
    static void Click(Runtime& runtime, const std::string& path);

    // The screen centre of an element; throws as above.
    static Vector2 ScreenCenter(Runtime& runtime, const std::string& path);
};

}  // namespace salto
