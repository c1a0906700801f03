/*
 * Checks and stores the key name of a shortcut, and keeps the enabled shortcuts in a list, in the
 * order they were enabled. Names are stored in the one form Normalise gives, so they can be
 * compared as plain strings.
 */
#include "engine/platform/KeyboardShortcut.h"

#include <algorithm>
#include <cctype>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflect.h"

namespace salto {

SALTO_REGISTER_COMPONENT(KeyboardShortcut);

std::string KeyboardShortcut::Normalise(std::string_view key) {
    std::string k;
    // The cast matters: std::tolower is undefined for negative char values.
    for (char c : key) k.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    static const char* const NAMED[] = {"space", "escape", "return", "backspace", "tab", "left", "right", "up", "down"};
    for (const char* n : NAMED)
        if (k == n) return k;
    if (k.size() == 1 && (std::isdigit(static_cast<unsigned char>(k[0])) || (k[0] >= 'a' && k[0] <= 'z'))) return k;
    // The length limit leaves stoi one or two digits, so it cannot throw. "F12" becomes "f12",
    // while "f0", "f01" and "f13" are refused.
    if (k.size() >= 2 && k.size() <= 3 && k[0] == 'f' && std::all_of(k.begin() + 1, k.end(), ::isdigit)) {
        int n = std::stoi(k.substr(1));
        if (n >= 1 && n <= 12 && k[1] != '0') return k;
    }
    return {};
}

bool KeyboardShortcut::SetKey(std::string_view key) {
    std::string k = Normalise(key);
    // A refused name leaves the previous key in place.
    if (k.empty()) return false;
    _key = std::move(k);
    return true;
}

void KeyboardShortcut::Reflect(Reflector& r) {
    std::string key;
    r.Required("key", key);
    if (r.mode() != Reflector::Mode::Read) return;
    r.Check(SetKey(key), "key",
            "unknown key \"" + key + "\"; expected space, escape, return, backspace, tab, left, right, up, down, "
            "0-9, a-z or f1-f12");
}

void KeyboardShortcut::OnEnable() {
    // The search keeps a repeated enable from listing the same shortcut twice.
    if (std::find(_all.begin(), _all.end(), this) == _all.end()) _all.push_back(this);
}

void KeyboardShortcut::OnDisable() { _all.erase(std::remove(_all.begin(), _all.end(), this), _all.end()); }

}  // namespace salto
