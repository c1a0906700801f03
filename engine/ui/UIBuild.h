#pragma once
// Builds interface elements in code, for screens that need nothing from content (the local service
// stand-ins' overlays).
#include <string>

#include "engine/math/Math.h"
#include "engine/ui/Text.h"

namespace salto {

class Object;
class Runtime;

namespace UIBuild {

// A new object under `parent` with a rectangle laid out as given.
Object* Rect(Runtime& runtime, const char* name, Object* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
             Vector2 position, Vector2 size);
// A centred text element of `size` at `position` from the parent's centre.
Text* Label(Runtime& runtime, const char* name, Object* parent, Vector2 position, Vector2 size, std::string text,
            int fontSize, const Color& color, FontStyle style = FontStyle::Normal,
            TextAnchor alignment = TextAnchor::MiddleCenter);

// A full-screen overlay canvas as a new root object that survives scene loads, with a backdrop of
// `backdrop` colour that catches every press so nothing underneath can be touched.
Object* OverlayCanvas(Runtime& runtime, const char* name, int sortingOrder, Vector2 referenceResolution,
                      const Color& backdrop);
// A square close button with a white cross in the upper right corner of `parent`; the caller adds
// what a click does.
Object* CloseButton(Runtime& runtime, Object* parent);

}  // namespace UIBuild
}  // namespace salto
