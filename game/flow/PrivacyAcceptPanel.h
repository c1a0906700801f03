#pragma once
// The consent panel: a short text on how the game's services use the device's identifier, a button
// that opens the privacy policy in the system's browser, and a button that accepts. Its words come
// from the consent content in the language in use. PrivacyConfirmationManager shows it and listens
// for the acceptance.
#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace salto {

class PrivacyConsentData;
class Text;

class PrivacyAcceptPanel : public Component {
public:
    Event<> OnPrivacyAccepted;

    void Reflect(Reflector& r) override;
    void OnEnable() override;

    // Opens the policy page; the panel stays and nothing is accepted.
    void ReadPrivacyPolicyButtonClick();
    void PrivacyAcceptButtonClick();

    // Writes the words of the language in use.
    void Redraw();

private:
    AssetRef<PrivacyConsentData> _consentData;
    Text* _consentText = nullptr;
    Text* _readPolicyButtonText = nullptr;
    Text* _acceptButtonText = nullptr;
};

}  // namespace salto
