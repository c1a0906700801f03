#pragma once
// The menu's tricks page: one TrickView per trick of the content (view i shows trick i) with the
// trick's icon and, while the trick is not owned, a price tag coloured by whether the coins suffice.
// A press on a locked, affordable trick buys it; owned tricks become choices on the gameplay page's
// trick buttons. No state of its own: every redraw reads the progress store.
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/math/Math.h"
#include "game/ui/MenuPage.h"

namespace salto {

class Image;
class SoundSourceController;
class Text;

// One trick's card.
class TrickView : public Component {
public:
    void Reflect(Reflector& r) override;
    void RedrawView(int trickIndex);

    // Read by tests.
    Image* backgroundImage() const { return _backgroundImage; }
    Image* iconImage() const { return _iconImage; }
    Object* pricePanel() const { return _pricePanel; }
    Image* pricePanelBackground() const { return _pricePanelBackground; }
    Text* priceText() const { return _priceText; }
    Color pricePanelBackgroundColorUnlocked() const { return _pricePanelBackgroundColorUnlocked; }
    Color pricePanelBackgroundColorLocked() const { return _pricePanelBackgroundColorLocked; }

private:
    Image* _backgroundImage = nullptr;
    Image* _iconImage = nullptr;
    Object* _pricePanel = nullptr;
    Image* _pricePanelBackground = nullptr;
    Text* _priceText = nullptr;
    Color _backgroundColorUnlocked{1, 1, 1, 1};
    Color _backgroundColorLocked{1, 1, 1, 1};
    Color _pricePanelBackgroundColorUnlocked{1, 1, 1, 1};
    Color _pricePanelBackgroundColorLocked{1, 1, 1, 1};
};

class TrickPage : public MenuPage {
public:
    static constexpr int CLIP_PURCHASE = 1;

    void Reflect(Reflector& r) override;
    void Reload() override;
    void TrickViewTouchDown(int trickViewIndex);

    const std::vector<TrickView*>& trickViews() const { return _trickViews; }

private:
    void Redraw();

    SoundSourceController* _uiSoundSourceController = nullptr;
    std::vector<TrickView*> _trickViews;
};

}  // namespace salto
