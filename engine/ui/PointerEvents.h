#pragma once
// What the UI system tells components about pointers (mouse buttons and touches). A component
// implements the handler interfaces it cares about; the UI system finds it by walking up from the
// graphic under the pointer (see UISystem.h for the routing rules).
#include "engine/math/Math.h"

namespace salto {

class Object;

// The graphic a pointer is over.
struct RaycastResult {
    Object* gameObject = nullptr;
    Vector2 screenPosition{0};
    bool isValid() const { return gameObject != nullptr; }
};

struct PointerEventData {
    int pointerId = 0;
    // Screen pixels, origin at the lower-left corner of the screen, y up.
    Vector2 position{0};
    Vector2 pressPosition{0};
    // What the pointer is over now, and what it was over when it went down.
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // The object that received the down (a handler of down or click), and the graphic that was hit.
    Object* pointerPress = nullptr;
    Object* rawPointerPress = nullptr;
    bool eligibleForClick = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

}  // namespace salto
