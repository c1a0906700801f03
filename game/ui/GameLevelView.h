#pragma once
// One level view of the levels page: the location's icon (or the lock picture) behind the level's
// number, coloured as unlocked or locked.
#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/Sprite.h"

namespace salto {

class Image;
class Text;

class GameLevelView : public Component {
public:
    void Reflect(Reflector& r) override;
    void Redraw(int levelNumber, const AssetRef<Sprite>& locationIcon, bool unlocked);

private:
    Image* _viewBackgroundImage = nullptr;
    Image* _textGradientImage = nullptr;
    Text* _levelNumberText = nullptr;
    Color _backgroundImageColorUnlocked{0, 0, 0, 1};
    Color _backgroundImageColorLocked{0, 0, 0, 1};
    Color _textGradientColorUnlocked{0, 0, 0, 1};
    Color _textGradientColorLocked{0, 0, 0, 1};
    Color _levelNumberTextColorUnlocked{0, 0, 0, 1};
    Color _levelNumberTextColorLocked{0, 0, 0, 1};
};

}  // namespace salto
