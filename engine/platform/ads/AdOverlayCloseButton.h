#pragma once
// The close button of an ad overlay: a click asks its overlay to close.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace salto {

class AdOverlay;

class AdOverlayCloseButton : public Component, public IPointerClickHandler {
public:
    void SetOverlay(AdOverlay* overlay) { _overlay = overlay; }
    void OnPointerClick(PointerEventData& eventData) override;

private:
    AdOverlay* _overlay = nullptr;
};

}  // namespace salto
