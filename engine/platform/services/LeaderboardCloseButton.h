#pragma once
// The close button of the leaderboard screen: a click takes the screen away.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace salto {

class LeaderboardOverlay;

class LeaderboardCloseButton : public Component, public IPointerClickHandler {
public:
    void SetOverlay(LeaderboardOverlay* overlay) { _overlay = overlay; }
    void OnPointerClick(PointerEventData& eventData) override;

private:
    LeaderboardOverlay* _overlay = nullptr;
};

}  // namespace salto
