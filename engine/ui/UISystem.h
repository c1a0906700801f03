#pragma once
// Pointer input for the canvases, and the draw list the renderer walks.
//
// Pointer events are queued by the platform layer (or by tests, see UITestInput.h) as they arrive
// and dispatched in the frame's input phase, in arrival order:
// - down: goes to the top-most raycast target under the pointer (highest canvas sortingOrder first,
//   then the element drawn last), then up its parents to the first object with an active and enabled
//   IPointerDownHandler; every such handler on that object gets it. A key's press (queued `byKey`)
//   passes the targets that let keys through (Graphic::passesKeys), and so does its up. When no object takes the down, the
//   first object with a click handler becomes the pressed object instead, so it can still be clicked.
// - up: goes to the pressed object, wherever the pointer is now.
// - click: after the up, when the first click handler above what the pointer is over now is the
//   pressed object itself.
// Every pointer id is tracked on its own, so several touches can hold several elements at once.
// Screen positions are pixels with the origin at the lower-left corner of the screen, y up.
#include <string>
#include <vector>

#include <glm/mat3x3.hpp>

#include "engine/core/Runtime.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Rect.h"

namespace salto {

class Canvas;
class Graphic;

// One graphic to draw: its rectangle in local units and the map from local units to screen pixels.
struct UIDrawItem {
    Canvas* canvas = nullptr;  // root canvas
    Graphic* graphic = nullptr;
    Rect rect;
    glm::mat3 localToScreen{1.0f};

    Vector2 ToScreen(const Vector2& local) const;
    // Screen pixels per local unit (the square root of the area scale), for sizing text and outlines.
    float pixelsPerUnit() const;
};

class UISystem : public EngineSystem {
public:
    // Without a runtime, the current one.
    explicit UISystem(Runtime* runtime = nullptr);

    void QueuePointerDown(int pointerId, const Vector2& screenPosition, bool byKey = false);
    void QueuePointerUp(int pointerId, const Vector2& screenPosition);
    void QueuePointerMove(int pointerId, const Vector2& screenPosition);
    std::size_t queuedPointerEvents() const { return _queue.size(); }

    // Whether a pointer is held down, and what it pressed (null when the press hit nothing or the
    // pressed object has been destroyed).
    bool IsPointerDown(int pointerId) const;
    Object* pressedObject(int pointerId) const;

    // Root canvases that are active and enabled, in draw order.
    void GetCanvases(std::vector<Canvas*>& out) const;
    // Every graphic that is drawn, in draw order (last is on top). `out` is cleared first.
    void BuildDrawList(std::vector<UIDrawItem>& out) const;
    // The top-most active raycast target under a screen point, or null; for a key's press, the
    // top-most that does not let keys through.
    Graphic* Raycast(const Vector2& screenPosition, bool byKey = false) const;

    // Pointer ids handed out to scripted presses (tests, tools); far above real touch and mouse ids.
    static constexpr int FIRST_SCRIPTED_POINTER_ID = 1 << 20;
    struct ScriptedPointer {
        std::string key;
        int pointerId;
        Vector2 pressPosition;
    };
    // The scripted pointer holding `key`, or null.
    const ScriptedPointer* FindScriptedPointer(const std::string& key) const;
    int AcquireScriptedPointer(const std::string& key, const Vector2& pressPosition);
    void ReleaseScriptedPointer(const std::string& key);

    void DispatchInput() override;
    void OnObjectDestroyed(Object& obj) override;

private:
    enum class PointerEventType { Down, Up, Move };
    struct QueuedPointerEvent {
        PointerEventType type;
        int pointerId;
        Vector2 position;
        bool byKey = false;
    };
    struct PointerState {
        int pointerId = 0;
        Vector2 position{0};
        Vector2 pressPosition{0};
        Object* press = nullptr;
        Object* rawPress = nullptr;
        bool eligibleForClick = false;
        bool byKey = false;
    };

    void HandleDown(int pointerId, const Vector2& position, bool byKey);
    void HandleUp(int pointerId, const Vector2& position, bool allowClick);
    PointerState* FindState(int pointerId);
    const PointerState* FindState(int pointerId) const;
    // Adds the graphics of `obj` (laid out at `rect`, `toScreen`) and of its active subtree.
    void Walk(Object& obj, Canvas* canvas, const Rect& rect, const glm::mat3& toScreen,
              std::vector<UIDrawItem>& out) const;

    Runtime* _runtime;
    std::vector<QueuedPointerEvent> _queue;
    std::vector<QueuedPointerEvent> _dispatching;
    std::vector<PointerState> _pointers;
    std::vector<ScriptedPointer> _scripted;
    int _nextScriptedId = FIRST_SCRIPTED_POINTER_ID;
    mutable std::vector<UIDrawItem> _raycastScratch;
    mutable std::vector<Canvas*> _canvasScratch;
};

}  // namespace salto
