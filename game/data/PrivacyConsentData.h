#pragma once
// The consent panel's words in the seven interface languages, kept as content beside the word
// table: a short plain text and the labels of its two buttons. Rows follow the word table's
// language order (Localization).
#include <array>
#include <string>

#include "engine/assets/Reflect.h"
#include "game/core/Configuration.h"

namespace salto {

struct PrivacyConsentWords {
    std::string text;
    std::string readPolicy;
    std::string accept;
    void Reflect(Reflector& r) {
        r.Required("text", text);
        r.Required("readPolicy", readPolicy);
        r.Required("accept", accept);
        // An empty line would leave the player a blank panel or an unlabelled button.
        r.Check(!text.empty(), "text", "must not be empty");
        r.Check(!readPolicy.empty(), "readPolicy", "must not be empty");
        r.Check(!accept.empty(), "accept", "must not be empty");
    }
};

class PrivacyConsentData {
public:
    void Reflect(Reflector& r);

    // The words of a language row; a row outside the table reads as English.
    const PrivacyConsentWords& GetWords(int languageIndex) const;

private:
    std::array<PrivacyConsentWords, Configuration::LANGUAGE_COUNT> _languages;
};

}  // namespace salto
