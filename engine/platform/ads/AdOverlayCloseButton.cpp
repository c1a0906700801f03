/*
 * Passes a click on to the overlay it was given, if any.
 */
#include "engine/platform/ads/AdOverlayCloseButton.h"

#include "engine/platform/ads/AdOverlay.h"

namespace salto {

void AdOverlayCloseButton::OnPointerClick(PointerEventData&) {
    if (_overlay) _overlay->Close();
}

}  // namespace salto
