#pragma once
// The menu's navigation bar: one button per menu page (button i opens page i), the coin total, the
// notification circles on the tricks and skills buttons, the back button that returns to a paused
// level, and the rewarded-video button. It holds no state of the game: Redraw draws it from the
// progress store for the open page.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/ui/CoinTotalText.h"

namespace salto {

class AdsManager;
class Image;
class RectTransform;
class Text;
class TouchListener;

class NavigationBar : public Component {
public:
    // Slots of _navNotificationCircles.
    static constexpr int CIRCLE_TRICKS = 0;
    static constexpr int CIRCLE_SKILLS = 1;
    static constexpr int NOTIFICATION_CIRCLE_COUNT = 2;
    static constexpr int WORD_BACK = 35;
    // The separator's anchored x when there is no back button before it.
    static constexpr float SEPARATOR_X_WITHOUT_BACK_BUTTON = 32.80005f;
    // The separator's anchored x after the back button's label, by language row: the labels differ
    // in width.
    static constexpr std::array<float, 7> SEPARATOR_X_BY_LANGUAGE{304.8f, 340.6f, 353.8f, 350.1f,
                                                                  379.8f, 352.8f, 355.6f};
    // The row the scene's back button is drawn for.
    static constexpr std::size_t LANGUAGE_ENGLISH = 0;

    // Whether the back button is hidden (set by the menu before each Redraw).
    bool IsBackButtonHidden = false;

    // Draws the bar for the open page: coins, button states, circles, back button and separator.
    void Redraw(int pageIndex);
    // The "+ 25" button: it hides itself, as the result pages' buttons do, and asks for the video. The
    // bar decides on the button only when it is shown, so left up it would offer a video already watched.
    void AdRewardButtonClick();

    void Reflect(Reflector& r) override;

    // Read by tests.
    int currentPageIndex() const { return _currentPageIndex; }
    Object* backButton() const { return _backButton; }
    Text* backButtonText() const { return _backButtonText; }
    RectTransform* separatorRectT() const { return _separatorRectT; }
    Image* separatorImage() const { return _separatorImage; }
    const std::vector<TouchListener*>& navButtons() const { return _navButtons; }
    Object* navNotificationCircle(int slot) const { return _navNotificationCircles[static_cast<std::size_t>(slot)]; }
    Text* coinCountText() const { return _coinCountText; }
    Object* adRewardVideoButton() const { return _adRewardVideoButton; }
    Text* adRewardCoinBonusText() const { return _adRewardCoinBonusText; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void _gameDatabase_OnCoinCountChanged();
    void _gameDatabase_OnLanguageIndexChanged();
    // Whether a trick is still to be bought, and whether a skill level is.
    static bool AnyTrickLocked();
    static bool AnySkillUpgradeLeft();

    AdsManager* _adsManager = nullptr;
    Object* _backButton = nullptr;
    Text* _backButtonText = nullptr;
    RectTransform* _separatorRectT = nullptr;
    Image* _separatorImage = nullptr;
    std::vector<TouchListener*> _navButtons;
    std::array<Object*, NOTIFICATION_CIRCLE_COUNT> _navNotificationCircles{};
    Text* _coinCountText = nullptr;
    CoinTotalText _coinTotal;  // draws the total into the text above
    Object* _adRewardVideoButton = nullptr;
    Text* _adRewardCoinBonusText = nullptr;
    float _backButtonEnglishWidth = 0;  // as the scene draws it
    int _currentPageIndex = 0;
    bool _isInit = false;
    SubscriptionId _coinSubscription = 0;
    SubscriptionId _languageSubscription = 0;
};

}  // namespace salto
