/*
 * Draws one level from the values its caller passes in, choosing between an unlocked and a locked
 * set of colours and keeping no state of the level itself.
 */
#include "game/ui/GameLevelView.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace salto {

SALTO_REGISTER_COMPONENT(GameLevelView);

void GameLevelView::Reflect(Reflector& r) {
    r.Required("_viewBackgroundImage", _viewBackgroundImage);
    r.Required("_textGradientImage", _textGradientImage);
    r.Required("_levelNumberText", _levelNumberText);
    r.Field("_backgroundImageColorUnlocked", _backgroundImageColorUnlocked);
    r.Field("_backgroundImageColorLocked", _backgroundImageColorLocked);
    r.Field("_textGradientColorUnlocked", _textGradientColorUnlocked);
    r.Field("_textGradientColorLocked", _textGradientColorLocked);
    r.Field("_levelNumberTextColorUnlocked", _levelNumberTextColorUnlocked);
    r.Field("_levelNumberTextColorLocked", _levelNumberTextColorLocked);
}

// Sets text, picture and all three colours on every call, so a view reused for another level
// carries nothing over. Number and picture are drawn as given: the caller adds one to its index
// and picks the lock picture when it is needed.
void GameLevelView::Redraw(int levelNumber, const AssetRef<Sprite>& locationIcon, bool unlocked) {
    _levelNumberText->SetText(std::to_string(levelNumber));
    _viewBackgroundImage->SetSprite(locationIcon);
    _viewBackgroundImage->SetColor(unlocked ? _backgroundImageColorUnlocked : _backgroundImageColorLocked);
    _textGradientImage->SetColor(unlocked ? _textGradientColorUnlocked : _textGradientColorLocked);
    _levelNumberText->SetColor(unlocked ? _levelNumberTextColorUnlocked : _levelNumberTextColorLocked);
}

}  // namespace salto
