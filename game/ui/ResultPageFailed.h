#pragma once
// The page that ends a classic level when the last heart was lost.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/ui/CoinTotalText.h"

namespace salto {

class AdsManager;
class Text;

class ResultPageFailed : public Component {
public:
    Event<> OnHomeButtonClick;
    Event<> OnRetryButtonClick;

    void Reflect(Reflector& r) override;
    void Awake() override;
    void OnDestroy() override;

    void Redraw(int gameLevelNumber, int score);
    void HomeButtonClick();
    void RetryButtonClick();
    void AdRewardButtonClick();

private:
    void _gameDatabase_OnCoinCountChanged();

    AdsManager* _adsManager = nullptr;
    Text* _levelNameText = nullptr;
    Text* _scoreHeaderText = nullptr;
    Text* _scoreValueText = nullptr;
    Text* _lifeCountText = nullptr;
    Text* _coinTotalCountText = nullptr;
    CoinTotalText _coinTotal;  // draws the total into the text above
    Object* _adRewardVideoButton = nullptr;
    Text* _adRewardCoinBonusText = nullptr;
    bool _isInit = false;
    SubscriptionId _coinSubscription = 0;
};

}  // namespace salto
