/*
 * Holds this network's kit and the process-wide consent flags.
 */
#include "engine/platform/ads/RussianAdKit.h"

#include <atomic>

#include "engine/platform/ads/AdKitCore.h"

namespace salto {

namespace {
std::atomic<bool> gConsent{false};
std::atomic<bool> gDeclared{false};
}  // namespace

AdKitCore& RussianAdKit::core() {
    static AdKitCore kit(NAME, false);
    return kit;
}

void RussianAdKit::SetUserConsent(bool consent) {
    // The answer is stored before the declared flag, so a thread that sees consent declared also
    // sees that answer or a newer one.
    gConsent.store(consent);
    gDeclared.store(true);
}

bool RussianAdKit::userConsent() { return gConsent.load(); }
bool RussianAdKit::consentDeclared() { return gDeclared.load(); }

void RussianAdKit::ResetForTests() {
    core().Reset();
    gConsent.store(false);
    gDeclared.store(false);
}

}  // namespace salto
