#pragma once
// The leaderboard identifier under the name the game-services setup gives it.
#include "game/core/Configuration.h"

namespace salto {

class GameServicesIds {
public:
    GameServicesIds() = delete;
    static constexpr const char* leaderboard_total_score = Configuration::LEADERBOARD_ID_TOTAL_SCORE;
};

}  // namespace salto
