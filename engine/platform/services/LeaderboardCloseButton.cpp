/*
 * Passes a click to the overlay's Close, or ignores it without one.
 */
#include "engine/platform/services/LeaderboardCloseButton.h"

#include "engine/platform/services/LeaderboardOverlay.h"

namespace salto {

void LeaderboardCloseButton::OnPointerClick(PointerEventData&) {
    if (_overlay) _overlay->Close();
}

}  // namespace salto
