#include "game/services/SocialSystemManager.h"

#include "engine/core/Runtime.h"
#include "engine/platform/Preferences.h"
#include "game/core/GameServicesIds.h"
#include "game/services/LocalGameServices.h"

namespace salto {

namespace {

constexpr int AUTO_AUTHENTICATE_ON = 1;
constexpr int AUTO_AUTHENTICATE_OFF = 0;

struct State {
    bool isInit = false;
    int lastReportedScore = 0;
    // The newest score the game asked to report, sent when a sign-in answers after the ask.
    int wantedScore = 0;
    std::unique_ptr<IGameServices> services;
    std::function<std::unique_ptr<IGameServices>()> factoryForTests;
};
State& S() {
    static State state;
    return state;
}

// Runs the platform's answers at the start of each frame, before anything of the frame reads them.
class SocialSystemDispatch final : public EngineSystem {
public:
    void PollEvents() override { SocialSystemManager::DispatchCallbacks(); }
};

bool SignedIn() { return S().services && S().services->IsAuthenticated(); }

// A score asked for before the sign-in answered is reported the moment it succeeds.
void ReportWantedScore() { SocialSystemManager::SendScoreToLeaderboard(S().wantedScore); }

void OpenLeaderboardScreen() { S().services->ShowLeaderboardUI(GameServicesIds::leaderboard_total_score); }

}  // namespace

bool SocialSystemManager::isInit() { return S().isInit; }
int SocialSystemManager::lastReportedScore() { return S().lastReportedScore; }

void SocialSystemManager::Initialize() {
    State& s = S();
    if (s.isInit) return;
    s.services = s.factoryForTests ? s.factoryForTests() : std::make_unique<LocalGameServices>();
    s.services->Activate();
    if (Runtime::HasCurrent() && !Runtime::Current().GetSystem<SocialSystemDispatch>())
        Runtime::Current().AddSystem<SocialSystemDispatch>();
    s.isInit = true;
}

void SocialSystemManager::Authenticate() {
    if (!S().isInit || SignedIn()) return;
    if (Preferences::GetInt(AUTO_AUTHENTICATE_KEY, AUTO_AUTHENTICATE_ON) != AUTO_AUTHENTICATE_ON) return;
    S().services->Authenticate([](bool success) {
        if (!success) Preferences::SetInt(AUTO_AUTHENTICATE_KEY, AUTO_AUTHENTICATE_OFF);
        else if (S().services) ReportWantedScore();
    });
}

void SocialSystemManager::SendScoreToLeaderboard(int score) {
    if (!S().isInit) return;
    S().wantedScore = score;
    if (score == S().lastReportedScore || !SignedIn()) return;
    // A failed report leaves the last confirmed score, so the same score goes again next time.
    S().services->ReportScore(score, GameServicesIds::leaderboard_total_score, [score](bool success) {
        if (success) S().lastReportedScore = score;
    });
}

void SocialSystemManager::ShowLeaderboard() {
    if (!S().isInit) return;
    if (SignedIn()) {
        OpenLeaderboardScreen();
        return;
    }
    S().services->Authenticate([](bool success) {
        if (!success || !S().services) return;
        Preferences::SetInt(AUTO_AUTHENTICATE_KEY, AUTO_AUTHENTICATE_ON);
        ReportWantedScore();
        OpenLeaderboardScreen();
    });
}

void SocialSystemManager::DispatchCallbacks() {
    if (S().services) S().services->DispatchCallbacks();
}

void SocialSystemManager::ResetForTests() { S() = State{}; }

void SocialSystemManager::SetGameServicesFactoryForTests(std::function<std::unique_ptr<IGameServices>()> factory) {
    S().factoryForTests = std::move(factory);
}

}  // namespace salto
