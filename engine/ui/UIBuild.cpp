#include "engine/ui/UIBuild.h"

#include "engine/core/Runtime.h"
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
    Object* o = Rect(rt, name, parent, center, center, center, position, size);
    auto* t = o->AddComponent<Text>();
    t->SetText(std::move(text));
    t->SetFontSize(fontSize);
    t->SetAlignment(alignment);
    t->SetFontStyle(style);
    t->SetColor(color);
    return t;
}

}  // namespace salto::UIBuild
