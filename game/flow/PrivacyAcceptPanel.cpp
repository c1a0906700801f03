/*
 * Puts the consent words into the panel's three texts each time the panel is enabled, and turns
 * the two button clicks into an opened policy page or a raised OnPrivacyAccepted. The panel
 * neither stores the answer nor hides itself; both are left to the listener of that event.
 */
#include "game/flow/PrivacyAcceptPanel.h"

#include <cstdio>

#include "engine/assets/ComponentRegistry.h"
#include "engine/platform/Browser.h"
#include "engine/ui/Text.h"
#include "game/core/Configuration.h"
#include "game/data/GameDatabase.h"
#include "game/data/PrivacyConsentData.h"

namespace salto {

SALTO_REGISTER_COMPONENT(PrivacyAcceptPanel);

void PrivacyAcceptPanel::Reflect(Reflector& r) {
    r.Required("_consentData", _consentData);
    r.Required("_consentText", _consentText);
    r.Required("_readPolicyButtonText", _readPolicyButtonText);
    r.Required("_acceptButtonText", _acceptButtonText);
    r.Operation("ReadPrivacyPolicyButtonClick", this, &PrivacyAcceptPanel::ReadPrivacyPolicyButtonClick);
    r.Operation("PrivacyAcceptButtonClick", this, &PrivacyAcceptPanel::PrivacyAcceptButtonClick);
}

// The language is read at this moment only, so a language change while the panel is up needs its
// own call to Redraw.
void PrivacyAcceptPanel::OnEnable() { Redraw(); }

void PrivacyAcceptPanel::Redraw() {
    const PrivacyConsentWords& words = _consentData->GetWords(GameDatabase::currentLanguageIndex());
    _consentText->SetText(words.text);
    _readPolicyButtonText->SetText(words.readPolicy);
    _acceptButtonText->SetText(words.accept);
}

void PrivacyAcceptPanel::ReadPrivacyPolicyButtonClick() {
    // A browser that does not open is only reported on stderr. The panel stays as it was, so the
    // button can be pressed again or the player can still accept.
    if (!Browser::OpenUrl(Configuration::PRIVACY_POLICY_URL))
        std::fprintf(stderr, "salto: could not open the privacy policy at %s\n", Configuration::PRIVACY_POLICY_URL);
}

void PrivacyAcceptPanel::PrivacyAcceptButtonClick() { OnPrivacyAccepted.Raise(); }

}  // namespace salto
