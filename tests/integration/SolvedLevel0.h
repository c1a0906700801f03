#pragma once
// Landing sequences for every jump of classic level 0, found once per test process by the solver in
// the real location. Used by the tests that play a whole level through the pages.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Harness.h"
#include "engine/platform/EngineSetup.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Preferences.h"
#include "game/data/GameDatabase.h"
#include "game/data/GameLevelData.h"
#include "game/level/JumpSolver.h"
#include "game/level/LevelBoot.h"

namespace salto {

// Landing sequences for every jump of classic level 0, solved once for the whole suite.
struct Solved {
    std::vector<JumpInput> landings;
    std::string error;
};

// The full search takes about a minute in a debug build; the level's jumps are all landed by a
// release at frame 80 with the first trick from take-off, so that family is tried first, under the
// solver's own rule (every start phase must land in the zone).
inline std::optional<JumpInput> QuickLanding(JumpSolver& solver, const JumpData& jump) {
    // A search that takes its first candidate puts the skill-0 settings into the solver's character.
    solver.Search(jump, 0, [](const JumpOutcome&) { return true; });
    for (int up = 6; up <= 60; up += 3) {
        JumpInput in;
        in.releaseFrame = 80;
        in.trickNumber = 1;
        in.trickDownFrame = 0;
        in.trickUpFrame = up;
        bool all = true;
        for (int settle : JumpSolver::START_PHASES) all = all && solver.Run(jump, in, false, settle).inZone;
        if (all) return in;
    }
    return std::nullopt;
}

inline const Solved& SolvedLevel0() {
    static const Solved solved = [] {
        Solved s;
        MemoryPreferenceStore store;
        Preferences::Use(&store);
        GameDatabase::ResetForTests();
        {
            Harness h;
            SetUpEngine(h.runtime(), {});
            s.error = BootGame(h.runtime(), h.assets());
            if (s.error.empty()) {
                const GameLevelData& data = *GameDatabase::gameLevels()[0].data;
                s.error = LoadLevelLocation(h.runtime(), data);
                JumpSolver solver(h);
                for (int j = 0; s.error.empty() && j < data.levelJumpCount(); ++j) {
                    std::optional<JumpInput> in = QuickLanding(solver, data.GetJumpData(j));
                    if (!in) in = solver.Solve(data.GetJumpData(j), 0);
                    if (!in) s.error = "no landing found for jump " + std::to_string(j + 1);
                    else s.landings.push_back(*in);
                }
            }
        }
        GameDatabase::ResetForTests();
        Preferences::Use(nullptr);
        return s;
    }();
    return solved;
}

}  // namespace salto
