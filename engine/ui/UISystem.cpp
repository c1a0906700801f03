/*
 * Works out the drawing order of UI graphics, finds the graphic under a pointer and delivers down,
 * up and click events to handler components. Pointer events are queued first and handled in
 * DispatchInput. BuildDrawList lists graphics from back to front, and Raycast searches the same
 * list from its end, so what is picked agrees with what is drawn. _pointers has an entry for each
 * pointer that is down, which ties an up to the press it ends.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace salto {

namespace {

int Depth(const Transform* t) {
    int d = 0;
    for (; t->parent(); t = t->parent()) ++d;
    return d;
}

// A linear search; an object that is not a root gets the list's size and so sorts after the roots.
std::size_t RootIndex(const Runtime& rt, const Object* root) {
    const auto& roots = rt.rootObjects();
    return static_cast<std::size_t>(std::find(roots.begin(), roots.end(), root) - roots.begin());
}

// Whether `a` comes before `b` in a walk of the hierarchy (parents before children, siblings in
// order, roots in the runtime's order).
bool HierarchyBefore(const Runtime& rt, const Transform* a, const Transform* b) {
    int da = Depth(a), db = Depth(b);
    for (; da > db; --da) a = a->parent();
    for (; db > da; --db) b = b->parent();
    if (a == b) return da < db;  // one is the other's ancestor
    // Both are at the same depth here, so climbing in step ends at two children of one parent, or
    // at two roots, whose parents are both null.
    while (a->parent() != b->parent()) {
        a = a->parent();
        b = b->parent();
    }
    if (!a->parent()) return RootIndex(rt, a->gameObject()) < RootIndex(rt, b->gameObject());
    return a->GetSiblingIndex() < b->GetSiblingIndex();
}

// The first object at or above `o` with an active, enabled component implementing H.
template <class H>
Object* FindHandler(Object* o) {
    // An object whose matching components are all disabled is passed over, and the search goes on
    // with its parent.
    for (; o; o = o->parent())
        for (auto& c : o->components())
            if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return o;
    return nullptr;
}

// Calls every active, enabled H on `target`.
template <class H>
void Execute(Object* target, PointerEventData& data, void (H::*fn)(PointerEventData&)) {
    if (!target) return;
    // Collected first: a handler may add components to the object.
    std::vector<Component*> handlers;
    for (auto& c : target->components())
        if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) handlers.push_back(c.get());
    // Tested again because a handler earlier in the list may have switched this one off.
    for (Component* c : handlers)
        if (c->isActiveAndEnabled()) (dynamic_cast<H*>(c)->*fn)(data);
}

}  // namespace

Vector2 UIDrawItem::ToScreen(const Vector2& local) const { return RectTransform::Apply(localToScreen, local); }

float UIDrawItem::pixelsPerUnit() const {
    float det = localToScreen[0][0] * localToScreen[1][1] - localToScreen[1][0] * localToScreen[0][1];
    // The determinant is the factor for areas, so its root is an average factor for lengths:
    // scales of 2 and 8 give 4. Rotation does not change it, and fabs allows for mirroring.
    return std::sqrt(std::fabs(det));
}

UISystem::UISystem(Runtime* runtime) : _runtime(runtime ? runtime : &Runtime::Current()) {
    // Room for usual amounts of input without allocating; the vectors can still grow beyond it.
    _queue.reserve(32);
    _dispatching.reserve(32);
    _pointers.reserve(10);
}

void UISystem::QueuePointerDown(int pointerId, const Vector2& p, bool byKey) {
    _queue.push_back({PointerEventType::Down, pointerId, p, byKey});
}
// Carries no byKey: HandleUp takes it from the state saved at the down.
void UISystem::QueuePointerUp(int pointerId, const Vector2& p) { _queue.push_back({PointerEventType::Up, pointerId, p}); }
void UISystem::QueuePointerMove(int pointerId, const Vector2& p) {
    _queue.push_back({PointerEventType::Move, pointerId, p});
}

UISystem::PointerState* UISystem::FindState(int pointerId) {
    for (auto& s : _pointers)
        if (s.pointerId == pointerId) return &s;
    return nullptr;
}
const UISystem::PointerState* UISystem::FindState(int pointerId) const {
    for (auto& s : _pointers)
        if (s.pointerId == pointerId) return &s;
    return nullptr;
}

// Also true for a press that hit nothing, since HandleDown records those too.
bool UISystem::IsPointerDown(int pointerId) const { return FindState(pointerId) != nullptr; }

Object* UISystem::pressedObject(int pointerId) const {
    const PointerState* s = FindState(pointerId);
    // Null when the pointer is not down, when nothing handled the press, or when the pressed
    // object has been destroyed.
    return s ? s->press : nullptr;
}

void UISystem::GetCanvases(std::vector<Canvas*>& out) const {
    out.clear();
    // Nested canvases draw with their root's tree; a disabled root hides them all.
    for (Canvas* c : Canvas::all())
        if (&c->runtime() == _runtime && c->isRootCanvas()) out.push_back(c);
    // Insertion sort: canvases are few, and std::stable_sort takes a heap buffer every frame.
    auto before = [&](const Canvas* a, const Canvas* b) {
        // Higher sorting orders come later in the list and so lie on top.
        if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
        return HierarchyBefore(*_runtime, a->transform(), b->transform());
    };
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && before(out[j], out[j - 1]); --j) std::swap(out[j], out[j - 1]);
}

// Lists an object's own graphics before its children's, so children lie over their parent and
// later siblings over earlier ones. The rectangle and matrix are handed down, which computes each
// layout once instead of climbing to the root for every element.
void UISystem::Walk(Object& obj, Canvas* canvas, const Rect& rect, const glm::mat3& toScreen,
                    std::vector<UIDrawItem>& out) const {
    for (auto& c : obj.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled())
            out.push_back({canvas, g, rect, toScreen});
    for (Transform* t : obj.transform().children()) {
        Object& child = *t->gameObject();
        // Skips the child's whole subtree.
        if (!child.activeInHierarchy()) continue;
        Rect childRect;
        glm::mat3 toParent;
        // The same step that RectTransform::Resolve uses, so both give an element the same place.
        // Without a RectTransform the child fills `rect`.
        RectTransform::ComputeLocal(child.GetComponent<RectTransform>(), child.transform(), rect, childRect, toParent);
        Walk(child, canvas, childRect, toScreen * toParent, out);
    }
}

void UISystem::BuildDrawList(std::vector<UIDrawItem>& out) const {
    out.clear();
    GetCanvases(_canvasScratch);
    for (Canvas* c : _canvasScratch) {
        Rect rect;
        glm::mat3 toScreen;
        c->GetRootLayout(rect, toScreen);
        Walk(*c->gameObject(), c, rect, toScreen, out);
    }
}

Graphic* UISystem::Raycast(const Vector2& screenPosition, bool byKey) const {
    // Rebuilt on every call, so an event sees whatever earlier handlers moved, hid or created.
    BuildDrawList(_raycastScratch);
    for (auto it = _raycastScratch.rbegin(); it != _raycastScratch.rend(); ++it) {
        // A skipped graphic does not block the pointer; the search goes on to what lies beneath
        // it.
        if (!it->graphic->raycastTarget() || (byKey && it->graphic->passesKeys())) continue;
        const glm::mat3& m = it->localToScreen;
        float det = m[0][0] * m[1][1] - m[1][0] * m[0][1];
        if (std::fabs(det) < 1e-12f) continue;  // squashed flat: covers no area
        // Testing in local space makes a rotated rectangle hit by its true shape, not its bounding
        // box.
        Vector2 local = RectTransform::Apply(glm::inverse(m), screenPosition);
        if (it->rect.Contains(local)) return it->graphic;
    }
    return nullptr;
}

void UISystem::DispatchInput() {
    if (_queue.empty()) return;
    // Events queued by handlers wait for the next frame.
    _dispatching.swap(_queue);
    for (const QueuedPointerEvent& e : _dispatching) {
        switch (e.type) {
            case PointerEventType::Down: HandleDown(e.pointerId, e.position, e.byKey); break;
            case PointerEventType::Up: HandleUp(e.pointerId, e.position, true); break;
            case PointerEventType::Move:
                // Moves are recorded but sent to no handler; one for a pointer that is not down is
                // dropped.
                if (PointerState* s = FindState(e.pointerId)) s->position = e.position;
                break;
        }
    }
    _dispatching.clear();
}

void UISystem::HandleDown(int pointerId, const Vector2& position, bool byKey) {
    // A second down without an up (an up lost by the platform): end the old press first, without a
    // click, so its element is not left held.
    if (PointerState* old = FindState(pointerId)) HandleUp(pointerId, old->position, false);

    Graphic* hit = Raycast(position, byKey);
    Object* hitObj = hit ? hit->gameObject() : nullptr;
    Object* downTarget = FindHandler<IPointerDownHandler>(hitObj);
    // The nearest down handler wins even over a click handler closer to the graphic: if a panel
    // handles down and a button inside it only clicks, the panel becomes the pressed object.
    Object* press = downTarget ? downTarget : FindHandler<IPointerClickHandler>(hitObj);
    // Recorded before any handler runs, so handlers already see the pointer as down and
    // OnObjectDestroyed can clear the entry if one destroys the object.
    _pointers.push_back({pointerId, position, position, press, hitObj, true, byKey});

    PointerEventData data;
    data.pointerId = pointerId;
    data.position = position;
    data.pressPosition = position;
    data.pointerCurrentRaycast = {hitObj, position};
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    data.pointerPress = press;
    data.rawPointerPress = hitObj;
    data.eligibleForClick = true;
    Execute<IPointerDownHandler>(downTarget, data, &IPointerDownHandler::OnPointerDown);
}

void UISystem::HandleUp(int pointerId, const Vector2& position, bool allowClick) {
    PointerState* found = FindState(pointerId);
    if (!found) return;
    // Copied because the erase invalidates `found`. Handlers called below already see the pointer
    // as up.
    PointerState s = *found;
    _pointers.erase(_pointers.begin() + (found - _pointers.data()));

    // Uses the down's byKey, so a key's press and release skip the same kind of graphics.
    Graphic* hit = Raycast(position, s.byKey);
    Object* hitObj = hit ? hit->gameObject() : nullptr;

    PointerEventData data;
    data.pointerId = pointerId;
    data.position = position;
    data.pressPosition = s.pressPosition;
    data.pointerCurrentRaycast = {hitObj, position};
    data.pointerPressRaycast = {s.rawPress, s.pressPosition};
    data.pointerPress = s.press;
    data.rawPointerPress = s.rawPress;
    data.eligibleForClick = s.eligibleForClick;
    // Nothing handled the press, or its object was destroyed meanwhile.
    if (!s.press) return;
    // The up goes to the pressed object wherever the pointer is now. The click also needs that
    // object to be the nearest click handler under the pointer, so sliding off a button before
    // letting go gives no click.
    Execute<IPointerUpHandler>(s.press, data, &IPointerUpHandler::OnPointerUp);
    // Looked up after the up, which may have switched the click handler off.
    if (allowClick && s.eligibleForClick && FindHandler<IPointerClickHandler>(hitObj) == s.press)
        Execute<IPointerClickHandler>(s.press, data, &IPointerClickHandler::OnPointerClick);
}

// Clears the pointers to the object but keeps the entries: the pointer is still down, and its up
// then finds no press and calls nothing.
void UISystem::OnObjectDestroyed(Object& obj) {
    for (PointerState& s : _pointers) {
        if (s.press == &obj) s.press = nullptr;
        if (s.rawPress == &obj) s.rawPress = nullptr;
    }
}

const UISystem::ScriptedPointer* UISystem::FindScriptedPointer(const std::string& key) const {
    for (const ScriptedPointer& p : _scripted)
        if (p.key == key) return &p;
    return nullptr;
}

int UISystem::AcquireScriptedPointer(const std::string& key, const Vector2& pressPosition) {
    // A key already held keeps its id, and the new pressPosition is ignored. After a release the
    // same key gets a new id.
    if (const ScriptedPointer* p = FindScriptedPointer(key)) return p->pointerId;
    int id = _nextScriptedId++;
    _scripted.push_back({key, id, pressPosition});
    return id;
}

void UISystem::ReleaseScriptedPointer(const std::string& key) {
    // Only forgets the key; a press still held has to be ended by an up of its own.
    std::erase_if(_scripted, [&](const ScriptedPointer& p) { return p.key == key; });
}

}  // namespace salto
