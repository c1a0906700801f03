#pragma once
// Desktop play with the keyboard: put on a UI button object, it makes a key act as a finger on that
// button. The platform turns a key press into a pointer down at the element's screen centre and the
// release into the pointer up, through the UI's ordinary routing, so whatever the button does on a
// touch it does on the key, and nothing else. The one difference: a graphic over the button that
// passes keys (Graphic::passesKeys, a fade cover uncovering) does not stop the key as it would a touch.
//
// Keys: "space", "escape", "return", "backspace", "tab", "left", "right", "up", "down", "0" to "9",
// "a" to "z", "f1" to "f12" (upper case is accepted and stored in lower case).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace salto {

class KeyboardShortcut : public Component {
public:
    const std::string& key() const { return _key; }
    // False, leaving the key unchanged, for a name not in the list above.
    bool SetKey(std::string_view key);

    // The canonical (lower-case) name of a key, or "" when it is not one we know.
    static std::string Normalise(std::string_view key);

    // Enabled shortcuts on active objects, in the order they became so.
    static const std::vector<KeyboardShortcut*>& all() { return _all; }

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string _key;
    static inline std::vector<KeyboardShortcut*> _all;
};

}  // namespace salto
