#pragma once
// The margin table: for every authored jump (classic, freedom, tutorial) the solver's landing
// sequence at skill level 0 and how wide its timing windows are (JumpMargin). The jump_solver tool
// measures and writes it; the content test measures each level again against the recorded rows and
// checks the difficulty curve on the whole table, which a single test could not measure in time.
// One line per jump, so levels added by different people merge line by line.
#include <optional>
#include <string>
#include <vector>

#include "game/level/JumpSolver.h"

namespace salto {

class Harness;

enum class MarginGroup { Classic, Freedom, Tutorial };

struct JumpMarginRow {
    MarginGroup group = MarginGroup::Classic;
    int level = 1;  // 1-based, as the levels page counts (the tutorial is level 1)
    int jump = 1;   // 1-based
    std::string kind;  // "standard", "straight", "bar" (as authored)
    JumpInput landing;  // the sequence in the middle of the windows
    JumpMargin margin;
    bool solved = false;

    // "classic 3 2 bar release 40..52 trick 10..19 margin 10 | release at frame 45, ..."
    std::string Format() const;
    // Same group, level, jump and windows (the landing text is for people).
    bool SameMeasure(const JumpMarginRow& o) const;
};

const char* MarginGroupName(MarginGroup g);

// Parses a table written by Format lines; '#' starts a comment line. Sets `error` (file line and
// what is wrong) on the first bad line.
std::vector<JumpMarginRow> ParseMarginTable(const std::string& text, std::string& error);

// Solves and measures every jump of one level (or of the tutorial, level index 0) in the harness's
// runtime, which BootGame has set up; loads the level's location. Sets `error` when that fails.
std::vector<JumpMarginRow> MeasureLevelMargins(Harness& harness, MarginGroup group, int levelIndex, std::string& error);

// The number of levels of a group in the booted content (1 for the tutorial).
int MarginGroupLevelCount(MarginGroup group);

}  // namespace salto
