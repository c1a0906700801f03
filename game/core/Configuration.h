#pragma once
// The game's fixed balance, advertising timing and service settings. Read directly by every part.
namespace salto {

class Configuration {
public:
    Configuration() = delete;

    // ---- balance and gameplay ----
    static constexpr float JUMP_SCORE_FACTOR = 2.0f;
    static constexpr float JUMP_TIME_SCALE = 1.175f;
    static constexpr int MAX_SKILL_POINTS = 6;
    static constexpr int SKILLS_PRICE_FACTOR = 10;
    static constexpr float FLIP_SPEED_MAX_FACTOR = 1.85f;
    static constexpr float JUMP_POWER_MAX_FACTOR = 1.45f;
    static constexpr int COIN_SHOW_CHANCE = 80;
    static constexpr float COIN_FROM_SCORE_FACTOR = 0.0003f;
    static constexpr int MAX_COIN_COUNT_FROM_SCORE = 3;
    static constexpr int MAX_COIN_COUNT = 99999;
    static constexpr int LANGUAGE_COUNT = 7;

    // ---- advertising ----
    static constexpr float INTERSTITIAL_READY_TIMER = 75.0f;
    static constexpr float REWARDED_READY_TIMER = 60.0f;
    static constexpr int ADS_REWARDED_VIDEO_COIN_BONUS = 25;

    // ---- deployment settings ----
    // These belong to whoever publishes the game; this is the one place to change them.
    static constexpr const char* ADS_INTERSTITIAL_PRIMARY_UNIT_ID = "salto-interstitial-primary";
    static constexpr const char* ADS_REWARDED_VIDEO_PRIMARY_UNIT_ID = "salto-rewarded-primary";
    static constexpr const char* ADS_INTERSTITIAL_RUSSIAN_UNIT_ID = "salto-interstitial-ru";
    static constexpr const char* ADS_REWARDED_VIDEO_RUSSIAN_UNIT_ID = "salto-rewarded-ru";
    static constexpr const char* LEADERBOARD_ID_TOTAL_SCORE = "salto_total_score";
    // The host is the publisher's; the path is fixed.
    static constexpr const char* PRIVACY_POLICY_URL = "https://salto.example.org/privacypolicy";
};

}  // namespace salto
