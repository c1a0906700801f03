#include "engine/ui/RectTransform.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflect.h"
#include "engine/ui/Canvas.h"

namespace salto {

SALTO_REGISTER_COMPONENT(RectTransform);

void RectTransform::Reflect(Reflector& r) {
    r.Field("anchorMin", _anchorMin);
    r.Field("anchorMax", _anchorMax);
    r.Field("pivot", _pivot);
    r.Field("anchoredPosition", _anchoredPosition);
    r.Field("sizeDelta", _sizeDelta);
}

void RectTransform::ComputeLocal(const RectTransform* rt, const Transform& t, const Rect& parentRect, Rect& rect,
                                 glm::mat3& toParent) {
    // Without a RectTransform: stretch over the whole parent, pivot in the middle.
    Vector2 anchorMin = rt ? rt->_anchorMin : Vector2(0.0f);
    Vector2 anchorMax = rt ? rt->_anchorMax : Vector2(1.0f);
    Vector2 pivot = rt ? rt->_pivot : Vector2(0.5f);
    Vector2 anchored = rt ? rt->_anchoredPosition : Vector2(0.0f);
    Vector2 sizeDelta = rt ? rt->_sizeDelta : Vector2(0.0f);

    Vector2 parentMin = parentRect.min();
    Vector2 parentSize = parentRect.size();
    Vector2 size = parentSize * (anchorMax - anchorMin) + sizeDelta;
    Vector2 anchorPoint = parentMin + parentSize * (anchorMin + (anchorMax - anchorMin) * pivot);
    Vector2 pivotPosition = anchorPoint + anchored;
    rect = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);

    // An overlay has no perspective: a rotation out of the screen plane shows as its projection,
    // so only the x and y rows of the rotated axes matter.
    glm::mat3 r = glm::mat3_cast(t.localRotation());
    Vector3 s = t.localScale();
    toParent = glm::mat3(1.0f);
    toParent[0] = glm::vec3(r[0].x * s.x, r[0].y * s.x, 0.0f);
    toParent[1] = glm::vec3(r[1].x * s.y, r[1].y * s.y, 0.0f);
    toParent[2] = glm::vec3(pivotPosition, 1.0f);
}

RectLayout RectTransform::Resolve(const Object& obj) {
    RectLayout layout;
    Object* parent = obj.parent();
    if (const Canvas* c = obj.GetComponent<Canvas>(); c && c->isRootCanvas()) {
        c->GetRootLayout(layout.rect, layout.localToScreen);
        layout.canvas = const_cast<Canvas*>(c);
        return layout;
    }
    // A root element under no canvas sits in an empty parent rectangle at the origin.
    RectLayout parentLayout;
    if (parent) parentLayout = Resolve(*parent);
    glm::mat3 toParent;
    ComputeLocal(obj.GetComponent<RectTransform>(), obj.transform(), parentLayout.rect, layout.rect, toParent);
    layout.localToScreen = parentLayout.localToScreen * toParent;
    layout.canvas = parentLayout.canvas;
    return layout;
}

void RectTransform::GetScreenCorners(Vector2 (&corners)[4]) const {
    RectLayout l = Resolve(*gameObject());
    const Rect& r = l.rect;
    corners[0] = Apply(l.localToScreen, {r.xMin(), r.yMin()});
    corners[1] = Apply(l.localToScreen, {r.xMin(), r.yMax()});
    corners[2] = Apply(l.localToScreen, {r.xMax(), r.yMax()});
    corners[3] = Apply(l.localToScreen, {r.xMax(), r.yMin()});
}

}  // namespace salto
