// Plays the guided tutorial in a window, following its prompts through the page's buttons, and
// writes screenshots of its moments: the bar filling while the jump button is held, the frozen
// prompt in the air, and the first landing. Run under Xvfb:
//   xvfb-run -s "-screen 0 1280x720x24" tutorial_screenshots DIR
#include <cstdio>
#include <string>

#include "engine/core/Harness.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/EngineSetup.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Image.h"
#include "game/character/Character.h"
#include "game/level/GameLevelCoordinator.h"
#include "game/level/LevelBoot.h"
#include "game/level/TutorialPlayer.h"
#include "game/ui/TutorialPage.h"

using namespace salto;

namespace {

// Frames the landing is given to settle before its picture: the turn onto the feet, the flags' crackers.
constexpr int LANDING_SETTLE_FRAMES = 24;
// Fill of the bar at which the hold is pictured.
constexpr float FILLING_SHOT_AMOUNT = 0.55f;

}  // namespace

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : ".";
    Preferences::Use(nullptr);  // in memory: never touches the player's progress
    Harness h;
    EngineSetupOptions setup;
    setup.headless = false;
    EngineSetupResult engine = SetUpEngine(h.runtime(), setup);
    if (!engine.platform) {
        std::fprintf(stderr, "tutorial_screenshots: %s\n", engine.error.c_str());
        return 1;
    }
    if (std::string err = BootGame(h.runtime(), h.assets()); !err.empty()) {
        std::fprintf(stderr, "tutorial_screenshots: %s\n", err.c_str());
        return 1;
    }
    LevelBootResult started = StartTutorial(h.runtime());
    if (!started.coordinator) {
        std::fprintf(stderr, "tutorial_screenshots: %s\n", started.error.c_str());
        return 1;
    }
    GameLevelCoordinator& level = *started.coordinator;
    auto* page = h.runtime().FindComponent<TutorialPage>();
    DesktopPlatform& p = *engine.platform;
    h.Step(30);

    struct Shot {
        const char* name;
        bool requested = false;
    } filling{"tutorial_filling.png"}, frozen{"tutorial_prompt.png"}, landing{"tutorial_landing.png"};
    auto request = [&](Shot& shot, int after) {
        if (shot.requested || p.screenshotPending()) return;
        shot.requested = true;
        p.RequestScreenshot(dir + "/" + shot.name, p.framesPresented() + after);
    };
    TutorialPlayer player(h, level);
    player.PlayJump(1, [&] {
        const int step = level.tutorialJumpProgressStep();
        if (step == TutorialStep::HoldForJump && page->progressBar()->fillAmount() >= FILLING_SHOT_AMOUNT)
            request(filling, 1);
        if (step == TutorialStep::WaitForTrickTouch) request(frozen, 1);
        if (level.character()->jumpState() == JumpState::Ended) request(landing, LANDING_SETTLE_FRAMES);
    });
    for (int i = 0; i < LANDING_SETTLE_FRAMES && p.screenshotPending(); ++i) h.Step(1);
    if (!p.screenshotError().empty()) {
        std::fprintf(stderr, "tutorial_screenshots: %s\n", p.screenshotError().c_str());
        return 1;
    }
    bool ok = true;
    for (const Shot* shot : {&filling, &frozen, &landing}) {
        if (shot->requested) {
            std::printf("wrote %s/%s\n", dir.c_str(), shot->name);
        } else {
            std::fprintf(stderr, "tutorial_screenshots: the first jump never reached %s\n", shot->name);
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
