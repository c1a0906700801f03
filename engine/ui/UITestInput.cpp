/*
 * Turns an element's path into a screen point and queues pointer events there, with one scripted
 * pointer id held per path between press and release. CenterOf reports failure as a message
 * instead of throwing, so Press and ScreenCenter can throw it while Release falls back to the
 * stored press position. Nothing is dispatched here: the events wait in the UISystem's queue.
 */
#include "engine/ui/UITestInput.h"

#include <stdexcept>

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace salto {

namespace {

UISystem& SystemOf(Runtime& runtime, const char* what, const std::string& path) {
    UISystem* ui = runtime.GetSystem<UISystem>();
    if (!ui) throw std::runtime_error(std::string(what) + " '" + path + "': the runtime has no UISystem");
    return *ui;
}

// The element's centre on screen, or an error message.
std::string CenterOf(Runtime& runtime, const std::string& path, Vector2& center) {
    Object* obj = runtime.Find(path);
    if (!obj) return "no object at this path";
    if (!obj->activeInHierarchy()) return "the object is not active";
    RectLayout l = RectTransform::Resolve(*obj);
    if (!l.canvas) return "the object is under no canvas";
    if (!l.canvas->isActiveAndEnabled()) return "its canvas is not active and enabled";
    center = RectTransform::Apply(l.localToScreen, l.rect.center());
    return {};
}

}  // namespace

Vector2 UITestInput::ScreenCenter(Runtime& runtime, const std::string& path) {
    Vector2 c{0};
    std::string err = CenterOf(runtime, path, c);
    if (!err.empty()) throw std::runtime_error("'" + path + "': " + err);
    return c;
}

void UITestInput::Press(Runtime& runtime, const std::string& path) {
    UISystem& ui = SystemOf(runtime, "Press", path);
    Vector2 c{0};
    std::string err = CenterOf(runtime, path, c);
    if (!err.empty()) throw std::runtime_error("Press '" + path + "': " + err);
    // Checked before a pointer is acquired, so a path holds one pointer at a time and
    // Release(path) knows which one to lift.
    if (ui.FindScriptedPointer(path)) throw std::runtime_error("Press '" + path + "': already pressed");
    ui.QueuePointerDown(ui.AcquireScriptedPointer(path, c), c);
}

void UITestInput::Release(Runtime& runtime, const std::string& path) {
    UISystem& ui = SystemOf(runtime, "Release", path);
    const UISystem::ScriptedPointer* p = ui.FindScriptedPointer(path);
    if (!p) throw std::runtime_error("Release '" + path + "': it was not pressed");
    Vector2 c{0};
    // Hidden or gone since the press: lift the finger where it went down.
    if (!CenterOf(runtime, path, c).empty()) c = p->pressPosition;
    // Queued before the release below, because p points at the UISystem's own record and must not
    // be used once that is given up.
    ui.QueuePointerUp(p->pointerId, c);
    ui.ReleaseScriptedPointer(path);
}

// Both events are queued, down first, before either is dispatched. If Press throws, nothing has
// been queued.
void UITestInput::Click(Runtime& runtime, const std::string& path) {
    Press(runtime, path);
    Release(runtime, path);
}

}  // namespace salto
