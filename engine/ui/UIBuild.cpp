/*
 * Assembles interface objects from components. Rect creates an object and sets its layout; the
 * other builders call it for their elements and then add an Image or a Text. Objects come from the
 * runtime, and callers get plain pointers to build on.
 */
#include "engine/ui/UIBuild.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace salto::UIBuild {

Object* Rect(Runtime& rt, const char* name, Object* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
             Vector2 position, Vector2 size) {
    Object* o = rt.CreateObject(name, parent);
    auto* r = o->AddComponent<RectTransform>();
    r->SetAnchorMin(anchorMin);
    r->SetAnchorMax(anchorMax);
    r->SetPivot(pivot);
    r->SetAnchoredPosition(position);
    r->SetSizeDelta(size);
    return o;
}

Text* Label(Runtime& rt, const char* name, Object* parent, Vector2 position, Vector2 size, std::string text,
            int fontSize, const Color& color, FontStyle style, TextAnchor alignment) {
    const Vector2 center{0.5f, 0.5f};
    // With both anchors on one point the parent's size adds nothing, so the element is exactly
    // `size`.
    Object* o = Rect(rt, name, parent, center, center, center, position, size);
    auto* t = o->AddComponent<Text>();
    t->SetText(std::move(text));
    t->SetFontSize(fontSize);
    t->SetAlignment(alignment);
    t->SetFontStyle(style);
    t->SetColor(color);
    return t;
}

Object* OverlayCanvas(Runtime& rt, const char* name, int sortingOrder, Vector2 referenceResolution,
                      const Color& backdrop) {
    Object* root = rt.CreateObject(name);
    rt.DontDestroyOnLoad(root);
    root->AddComponent<Canvas>()->SetSortingOrder(sortingOrder);
    root->AddComponent<CanvasScaler>()->SetReferenceResolution(referenceResolution);
    root->AddComponent<RectTransform>();
    const Vector2 center{0.5f, 0.5f};
    // Anchors on opposite corners with a zero sizeDelta give the parent's full size. As the first
    // child it is listed, and so drawn, before elements added to the root later.
    Object* cover = Rect(rt, "Backdrop", root, {0, 0}, {1, 1}, center, {0, 0}, {0, 0});
    cover->AddComponent<Image>()->SetColor(backdrop);
    return root;
}

Object* CloseButton(Runtime& rt, Object* parent) {
    const Vector2 corner{1.0f, 1.0f};
    // Anchors and pivot share the upper right corner, so the position is the gap to it: in a
    // parent 1000 units wide the button spans 892 to 980.
    Object* close = Rect(rt, "CloseButton", parent, corner, corner, corner, {-20, -20}, {88, 88});
    close->AddComponent<Image>()->SetColor({0.2f, 0.2f, 0.26f, 1.0f});
    Object* cross = Rect(rt, "Label", close, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Text does not catch pointers by default, so a press on the cross reaches the button's Image.
    auto* crossText = cross->AddComponent<Text>();
    crossText->SetText("\xC3\x97");
    crossText->SetFontSize(56);
    crossText->SetAlignment(TextAnchor::MiddleCenter);
    crossText->SetColor({1, 1, 1, 1});
    return close;
}

}  // namespace salto::UIBuild
