#pragma once
// The page that ends a classic level whose last jump landed: the level's figures, the coin total,
// a rewarded video for coins, and the home, retry and next-level buttons.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/ui/CoinTotalText.h"

namespace salto {

class AdsManager;
class Text;
class RectTransform;

class ResultPageCompleted : public Component {
public:
    static constexpr float BUTTON_X_LEFT = -240.0f;
    static constexpr float BUTTON_X_MIDDLE = 0.0f;
    static constexpr float BUTTON_X_RIGHT = 240.0f;
    static constexpr float BUTTON_X_PAIR_LEFT = -120.0f;
    static constexpr float BUTTON_X_PAIR_RIGHT = 120.0f;

    Event<> OnHomeButtonClick;
    Event<> OnRetryButtonClick;
    Event<> OnNextLevelButtonClick;

    void Reflect(Reflector& r) override;
    void Awake() override;
    void OnDestroy() override;

    void Redraw(int gameLevelNumber, int score, int bestScore, int coinBonusCount, int lifeCount);
    void HomeButtonClick();
    void RetryButtonClick();
    void NextLevelButtonClick();
    void AdRewardButtonClick();

private:
    void _gameDatabase_OnCoinCountChanged();

    AdsManager* _adsManager = nullptr;
    Text* _levelNameText = nullptr;
    Text* _scoreHeaderText = nullptr;
    Text* _bestScoreHeaderText = nullptr;
    Text* _scoreValueText = nullptr;
    Text* _bestScoreValueText = nullptr;
    Object* _coinBonusPanel = nullptr;
    Text* _coinBonusText = nullptr;
    Text* _lifeCountText = nullptr;
    Text* _coinTotalCountText = nullptr;
    CoinTotalText _coinTotal;  // draws the total into the text above
    Object* _adRewardVideoButton = nullptr;
    Text* _adRewardCoinBonusText = nullptr;
    RectTransform* _homeButtonRectT = nullptr;
    RectTransform* _retryButtonRectT = nullptr;
    RectTransform* _nextLevelButtonRectT = nullptr;
    bool _isInit = false;
    SubscriptionId _coinSubscription = 0;
};

}  // namespace salto
