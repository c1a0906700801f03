/*
 * Loads the consent words and picks the row for a language.
 */
#include "game/data/PrivacyConsentData.h"

namespace salto {

void PrivacyConsentData::Reflect(Reflector& r) {
    r.Required("languages", _languages);
}

const PrivacyConsentWords& PrivacyConsentData::GetWords(int languageIndex) const {
    // Unlike Localization::GetWord, a bad index such as -1 becomes row 0, so the returned
    // reference names a real row.
    if (languageIndex < 0 || languageIndex >= Configuration::LANGUAGE_COUNT) languageIndex = 0;
    return _languages[static_cast<std::size_t>(languageIndex)];
}

}  // namespace salto
