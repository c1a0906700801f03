// Finds button timings that land the authored jumps, headless.
//   jump_solver [--level N] [--mode classic|freedom] [--jump J] [--skill S] [--content-dir DIR]
// Without --level every level of the mode is solved. Exit code 1 when a jump cannot be landed.
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Harness.h"
#include "engine/platform/EngineSetup.h"
#include "engine/platform/Preferences.h"
#include "game/data/GameDatabase.h"
#include "game/level/JumpSolver.h"
#include "game/level/LevelBoot.h"

using namespace salto;

namespace {
bool ParseInt(const std::string& s, int& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
}  // namespace

int main(int argc, char** argv) {
    int level = -1, jumpIndex = -1, skill = 0;
    bool verbose = false;
    std::string mode = "classic", contentDir = SALTO_CONTENT_DIR;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](int& out) {
            if (i + 1 >= argc || !ParseInt(argv[++i], out)) {
                std::fprintf(stderr, "jump_solver: %s needs a number\n", a.c_str());
                std::exit(2);
            }
        };
        if (a == "--level") value(level);
        else if (a == "--jump") value(jumpIndex);
        else if (a == "--skill") value(skill);
        else if (a == "--verbose") verbose = true;
        else if (a == "--mode" && i + 1 < argc) mode = argv[++i];
        else if (a == "--content-dir" && i + 1 < argc) contentDir = argv[++i];
        else {
            std::fprintf(stderr, "usage: jump_solver [--level N] [--mode classic|freedom] [--jump J] [--skill S] [--verbose]\n");
            return 2;
        }
    }
    Preferences::Use(nullptr);  // in memory: solving never touches the player's progress
    Harness harness(contentDir);
    SetUpEngine(harness.runtime(), {});
    if (std::string err = BootGame(harness.runtime(), harness.assets()); !err.empty()) {
        std::fprintf(stderr, "jump_solver: %s\n", err.c_str());
        return 1;
    }
    const auto& levels = mode == "freedom" ? GameDatabase::gameLevelsFreedom() : GameDatabase::gameLevels();
    bool allLanded = true;
    for (int l = 0; l < static_cast<int>(levels.size()); ++l) {
        if (level >= 0 && l != level) continue;
        const auto& data = *levels[static_cast<std::size_t>(l)].data;
        if (std::string err = LoadLevelLocation(harness.runtime(), data); !err.empty()) {
            std::fprintf(stderr, "jump_solver: %s\n", err.c_str());
            return 1;
        }
        JumpSolver solver(harness);
        for (int j = 0; j < data.levelJumpCount(); ++j) {
            if (jumpIndex >= 0 && j != jumpIndex) continue;
            if (verbose) {
                // What a few plain inputs do, to see why a jump cannot be landed.
                for (int rel : {-1, 30, 60, 90}) {
                    for (int up : {0, 20, 35, 50}) {
                        JumpInput in;
                        in.releaseFrame = rel;
                        if (up > 0) {
                            in.trickNumber = 1;
                            in.trickUpFrame = up;
                        }
                        JumpOutcome o = solver.Run(data.GetJumpData(j), in);
                        std::printf("  %-50s -> %s%s take-off %d end %d flips %d at x %.2f..%.2f y %.2f\n",
                                    in.Describe().c_str(), o.finished ? (o.landed ? "landed" : "fell") : "no end",
                                    o.inZone ? " in zone" : "", o.takeOffFrame, o.endFrame, o.result.flipCount,
                                    o.result.landingPointLeft.x, o.result.landingPointRight.x, o.result.landingPoint.y);
                    }
                }
            }
            int attempts = 0;
            auto found = solver.Solve(data.GetJumpData(j), skill, false, &attempts);
            if (found)
                std::printf("level %d jump %d: %s (%d tries)\n", l + 1, j + 1, found->Describe().c_str(), attempts);
            else
                std::printf("level %d jump %d: NO LANDING FOUND (%d tries)\n", l + 1, j + 1, attempts);
            allLanded = allLanded && found.has_value();
        }
    }
    return allLanded ? 0 : 1;
}
