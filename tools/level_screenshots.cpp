// Plays classic level 1 in a window with the solver's sequences through the page's buttons and
// writes screenshots along the way: before the first jump (twice, a second apart, to compare the
// wind's sway), in flight, the landing notification and the completed page. Run under Xvfb: xvfb-run -s "-screen 0 1280x720x24" level_screenshots DIR
// [--night] [--detail low]; a look other than day with high detail adds it to the file names
// ("jump_flight_night_low.png"), so the looks can be compared shot for shot. `--level N` (from 1)
// plays another classic level; `--glide` adds shots of the camera's glide to each next start
// ("glide_jump2_frame1.png": the first frames after the landing of jump 1), where a high start
// follows a low landing.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Harness.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/EngineSetup.h"
#include "engine/platform/Preferences.h"
#include "game/data/GameDatabase.h"
#include "game/data/SettingsManager.h"
#include "game/data/GameLevelData.h"
#include "game/data/LocationData.h"
#include "game/level/GameLevelCoordinator.h"
#include "game/level/JumpSolver.h"
#include "game/level/LevelBoot.h"
#include "game/level/PagePlayer.h"

using namespace salto;

namespace {

// Takes a screenshot `after` frames from now, stepping until it is written.
bool Shoot(Harness& h, DesktopPlatform& p, const std::string& path, int after) {
    p.RequestScreenshot(path, p.framesPresented() + after);
    for (int i = 0; i < after + 2 && p.screenshotPending(); ++i) h.Step(1);
    if (!p.screenshotError().empty()) {
        std::fprintf(stderr, "level_screenshots: %s\n", p.screenshotError().c_str());
        return false;
    }
    std::printf("wrote %s\n", path.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = ".";
    bool night = false, lowDetail = false, glide = false;
    int levelIndex = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--night") {
            night = true;
        } else if (a == "--detail" && i + 1 < argc && (std::string(argv[i + 1]) == "low" || std::string(argv[i + 1]) == "high")) {
            lowDetail = std::string(argv[++i]) == "low";
        } else if (a == "--glide") {
            glide = true;
        } else if (a == "--level" && i + 1 < argc && std::atoi(argv[i + 1]) >= 1) {
            levelIndex = std::atoi(argv[++i]) - 1;
        } else if (a.rfind("--", 0) == 0) {
            std::fprintf(stderr, "usage: level_screenshots [DIR] [--level N] [--glide] [--night] [--detail low|high]\n");
            return 2;
        } else {
            dir = a;
        }
    }
    const std::string look = std::string(night ? "_night" : "") + (lowDetail ? "_low" : "");
    auto shot = [&](const char* name) { return dir + "/" + name + look + ".png"; };
    Preferences::Use(nullptr);
    std::vector<JumpInput> inputs;
    for (const auto& in : JumpSolver::SolveLevel(GameMode::Standard, levelIndex, JumpSolver::LandsInZone))
        inputs.push_back(in.value_or(JumpInput{}));
    Harness h;
    EngineSetupOptions setup;
    setup.headless = false;
    EngineSetupResult engine = SetUpEngine(h.runtime(), setup);
    if (!engine.platform) {
        std::fprintf(stderr, "level_screenshots: %s\n", engine.error.c_str());
        return 1;
    }
    if (std::string err = BootGame(h.runtime(), h.assets()); !err.empty()) {
        std::fprintf(stderr, "level_screenshots: %s\n", err.c_str());
        return 1;
    }
    GameDatabase::ChangeCurrentDayTime(night ? DayTime::Night : DayTime::Day);
    SettingsManager::SetHighDetailOnState(!lowDetail);
    LevelBootResult level = StartLevel(h.runtime(), levelIndex, GameMode::Standard);
    if (!level.coordinator) {
        std::fprintf(stderr, "level_screenshots: %s\n", level.error.c_str());
        return 1;
    }
    DesktopPlatform& p = *engine.platform;
    bool ok = Shoot(h, p, shot("level_start"), 30);
    // The same view a second later: the wind has moved the trees and the grass (with high detail).
    ok = Shoot(h, p, shot("level_start_later"), 60) && ok;
    PagePlayer player(h, *level.coordinator->character());
    for (std::size_t j = 0; j < inputs.size(); ++j) {
        if (j == 0) {
            // The flight of the first jump: press, then shoot part-way through.
            JumpInput in = inputs[j];
            int flightFrame = (in.releaseFrame > 0 ? in.releaseFrame : 110) + 22;
            p.RequestScreenshot(shot("jump_flight"), p.framesPresented() + flightFrame);
            player.PlayJump(in);
            if (!p.screenshotError().empty()) ok = false;
            ok = Shoot(h, p, shot("landing_notification"), 20) && ok;
        } else {
            player.PlayJump(inputs[j]);
        }
        h.StepUntil([&] { return level.coordinator->loadTarget() == GameplayLoadTarget::None; }, 600);
        if (glide && j + 1 < inputs.size()) {
            // The next start has just begun: the camera glides from the landing to it.
            const std::string next = "glide_jump" + std::to_string(j + 2) + "_frame";
            int shotFrame = 0;
            for (const int frame : {1, 4, 10, 30}) {
                ok = Shoot(h, p, shot((next + std::to_string(frame)).c_str()), frame - shotFrame) && ok;
                shotFrame = frame;
            }
        } else {
            h.Step(3);
        }
    }
    ok = Shoot(h, p, shot("level_completed"), 20) && ok;
    return ok ? 0 : 1;
}
