/*
 * Measures how wide the timing windows of authored jumps are and moves the results to and from a
 * text table. MeasureLevelMargins loads a location, runs JumpSolver over its jumps and fills one
 * row per jump; Format turns a row into a line, and ParseMarginTable turns such lines back into
 * rows. Writing and reading share one grammar, so a change to the wording in Format needs the
 * matching change in the parser. Failures are reported through the error string, with the rows
 * returned beside it.
 */
#include "game/level/JumpMarginTable.h"

#include <charconv>
#include <cstdio>
#include <iterator>
#include <sstream>

#include "engine/core/Harness.h"
#include "game/data/GameDatabase.h"
#include "game/data/GameLevelData.h"
#include "game/data/TutorialLevelData.h"
#include "game/level/LevelBoot.h"
#include "game/world/LocationLoader.h"

namespace salto {

namespace {

// The word ends up in JumpMarginRow::kind, which SameMeasure compares and the parser reads as one
// word. Changing it makes recorded rows differ from newly measured ones, and a space in it would
// shift the words after it.
const char* KindName(JumpType t) {
    switch (t) {
        case JumpType::HorizontalBar: return "bar";
        case JumpType::Straight: return "straight";
        case JumpType::Standard: break;
    }
    return "standard";
}

const char* KindName(CharacterJumpType t) {
    switch (t) {
        case CharacterJumpType::HorizontalBar: return "bar";
        case CharacterJumpType::Straight: return "straight";
        case CharacterJumpType::FromHands: return "handstand";
        case CharacterJumpType::Standard: break;
    }
    return "standard";
}

// Succeeds only if the number takes up the whole string, so "12x", " 12", "+12" and "" fail while
// "-3" passes. On "12x" v has already been set to 12 when false comes back.
bool ParseInt(const std::string& s, int& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// "12..30" into its two ends.
bool ParseRange(const std::string& s, int& first, int& last) {
    // For "12..30" the dots are at 2, so the ends are the text before 2 and the text from 4 on.
    auto dots = s.find("..");
    return dots != std::string::npos && ParseInt(s.substr(0, dots), first) && ParseInt(s.substr(dots + 2), last);
}

// The landing text after a row's bar, as JumpInput::Describe writes it, back into the sequence:
// "hold to take-off" or "release at frame N", then ", trick T from take-off +D to +U" (or
// "... +D never released") when it holds a trick.
bool ParseLanding(const std::string& text, JumpInput& out) {
    // Without a comma find gives npos, and substr then takes the whole text as the release part.
    const auto comma = text.find(',');
    std::istringstream release(text.substr(0, comma));
    std::vector<std::string> w{std::istream_iterator<std::string>(release), std::istream_iterator<std::string>()};
    // Filled locally and copied to out at the end, so a failed parse leaves the caller's landing
    // untouched.
    JumpInput in;
    // A held landing has no frame number, so releaseFrame keeps its JumpInput default.
    const bool held = w == std::vector<std::string>{"hold", "to", "take-off"};
    if (!held && !(w.size() == 4 && w[0] == "release" && w[1] == "at" && w[2] == "frame" && ParseInt(w[3], in.releaseFrame)))
        return false;
    if (comma != std::string::npos) {
        std::istringstream trick(text.substr(comma + 1));
        w.assign(std::istream_iterator<std::string>(trick), std::istream_iterator<std::string>());
        // from_chars rejects a leading plus, so the sign is checked and cut off first.
        auto plus = [](const std::string& word, int& v) { return word.size() > 1 && word[0] == '+' && ParseInt(word.substr(1), v); };
        // Both endings give seven words: "trick 2 from take-off +10 to +19" and "trick 2 from
        // take-off +10 never released".
        if (w.size() != 7 || w[0] != "trick" || !ParseInt(w[1], in.trickNumber) || w[2] != "from" || w[3] != "take-off" ||
            !plus(w[4], in.trickDownFrame))
            return false;
        // -1 stands for a trick button that is not released.
        if (w[5] == "never" && w[6] == "released") in.trickUpFrame = -1;
        else if (w[5] != "to" || !plus(w[6], in.trickUpFrame)) return false;
    }
    out = in;
    return true;
}

}  // namespace

const char* MarginGroupName(MarginGroup g) {
    switch (g) {
        case MarginGroup::Freedom: return "freedom";
        case MarginGroup::Tutorial: return "tutorial";
        case MarginGroup::Classic: break;
    }
    return "classic";
}

std::string JumpMarginRow::Format() const {
    char buf[160];
    // An unsolved row has no windows to write and ends here; the parser stops at the same word.
    if (!solved) {
        std::snprintf(buf, sizeof buf, "%s %d %d %s unsolved", MarginGroupName(group), level, jump, kind.c_str());
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%s %d %d %s release %d..%d trick ", MarginGroupName(group), level, jump, kind.c_str(),
                  margin.releaseFirst, margin.releaseLast);
    std::string s = buf;
    if (margin.hasTrick)
        s += std::to_string(margin.trickFirst) + ".." + std::to_string(margin.trickLast);
    else
        s += "none";
    // The margin follows from the windows, and ParseMarginTable recomputes it to check the line.
    s += " margin " + std::to_string(margin.frames()) + " | " + landing.Describe();
    return s;
}

bool JumpMarginRow::SameMeasure(const JumpMarginRow& o) const {
    if (group != o.group || level != o.level || jump != o.jump || kind != o.kind || solved != o.solved) return false;
    // Two unsolved rows of the same jump match, since neither has measured windows. Trick ends
    // likewise count only when both rows have a trick.
    if (!solved) return true;
    const JumpMargin &a = margin, &b = o.margin;
    return a.releaseFirst == b.releaseFirst && a.releaseLast == b.releaseLast && a.hasTrick == b.hasTrick &&
           (!a.hasTrick || (a.trickFirst == b.trickFirst && a.trickLast == b.trickLast));
}

// The error string is written only on failure and not cleared on success, so pass it in empty. An
// empty result alone does not mean failure: a table of comments gives one too.
std::vector<JumpMarginRow> ParseMarginTable(const std::string& text, std::string& error) {
    std::vector<JumpMarginRow> rows;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;
        // Only the part before the bar is split into words. Words the line lacks stay empty and
        // fail the checks below.
        std::istringstream words(line.substr(0, line.find('|')));
        std::string group, level, jump, kind, w1, release, w2, trick, w3, frames;
        words >> group >> level >> jump >> kind >> w1;
        JumpMarginRow row;
        // Returns an empty list, so rows read before the bad line are dropped as well.
        auto fail = [&](const char* what) {
            error = "line " + std::to_string(lineNumber) + ": " + what + ": \"" + line + "\"";
            return std::vector<JumpMarginRow>{};
        };
        if (group == "classic") row.group = MarginGroup::Classic;
        else if (group == "freedom") row.group = MarginGroup::Freedom;
        else if (group == "tutorial") row.group = MarginGroup::Tutorial;
        else return fail("expected classic, freedom or tutorial");
        if (!ParseInt(level, row.level) || !ParseInt(jump, row.jump)) return fail("expected level and jump numbers");
        row.kind = kind;
        if (w1 == "unsolved") {
            rows.push_back(row);
            continue;
        }
        words >> release >> w2 >> trick >> w3 >> frames;
        row.solved = true;
        if (w1 != "release" || !ParseRange(release, row.margin.releaseFirst, row.margin.releaseLast))
            return fail("expected release FIRST..LAST");
        if (w2 != "trick") return fail("expected trick FIRST..LAST or none");
        // Any word but "none" has to be a range, so a missing trick word is reported as an error.
        row.margin.hasTrick = trick != "none";
        if (row.margin.hasTrick && !ParseRange(trick, row.margin.trickFirst, row.margin.trickLast))
            return fail("expected trick FIRST..LAST or none");
        int recorded = 0;
        if (w3 != "margin" || !ParseInt(frames, recorded)) return fail("expected margin N");
        // Release 40..52 is 13 frames wide and trick 10..19 is 10, so the line must say margin 10.
        if (recorded != row.margin.frames()) return fail("the margin is not the narrower window");
        // The landing is read back too, so rewriting the table keeps it for the rows not measured again.
        if (const auto bar = line.find('|'); bar != std::string::npos && !ParseLanding(line.substr(bar + 1), row.landing))
            return fail("expected the landing after the bar (hold to take-off, or release at frame N, and the trick)");
        rows.push_back(row);
    }
    return rows;
}

int MarginGroupLevelCount(MarginGroup group) {
    switch (group) {
        case MarginGroup::Freedom: return static_cast<int>(GameDatabase::gameLevelsFreedom().size());
        case MarginGroup::Tutorial: return 1;
        case MarginGroup::Classic: break;
    }
    return static_cast<int>(GameDatabase::gameLevels().size());
}

// The level index is 0-based while rows count from 1, and it is ignored for the tutorial. If the
// location fails to load, the rows are empty and the error is set.
std::vector<JumpMarginRow> MeasureLevelMargins(Harness& harness, MarginGroup group, int levelIndex, std::string& error) {
    std::vector<JumpMarginRow> rows;
    auto inZone = [](const JumpOutcome& o) { return o.inZone; };
    auto measure = [&](JumpSolver& solver, JumpMarginRow& row, const JumpSettings& js, const CharacterSettings& cs,
                       bool canHold) {
        // A jump without a solution is still added, as an unsolved row, so the rows match the
        // level's jumps one for one.
        auto found = solver.Search(js, cs, canHold, inZone);
        if (found) {
            row.solved = true;
            row.margin = solver.Margin(js, *found);
            // Keeps the middle of the measured windows, not the sequence the search happened to
            // find first.
            row.landing = row.margin.centre;
        }
        rows.push_back(row);
    };
    if (group == MarginGroup::Tutorial) {
        const auto& tutorial = *GameDatabase::tutorialLevelData();
        // Assigns and tests in one step: a successful load also clears an older error.
        if (error = LocationLoader::LoadLocationNow(tutorial.LocationIndex()); !error.empty()) return rows;
        JumpSolver solver(harness);
        for (int j = 0; j < tutorial.levelJumpCount(); ++j) {
            const auto& jump = tutorial.GetTutorialJumpData(j);
            JumpMarginRow row{group, 1, j + 1, KindName(jump.characterJumpType())};
            measure(solver, row, JumpSolver::SettingsFor(jump), JumpSolver::TutorialSettings(jump),
                    jump.characterJumpType() != CharacterJumpType::Straight);
        }
        return rows;
    }
    const auto& list = group == MarginGroup::Freedom ? GameDatabase::gameLevelsFreedom() : GameDatabase::gameLevels();
    // Checked before the list is indexed below; an empty list rejects every index.
    if (levelIndex < 0 || levelIndex >= static_cast<int>(list.size())) {
        error = "no such level";
        return rows;
    }
    const auto& data = *list[static_cast<std::size_t>(levelIndex)].data;
    if (error = LoadLevelLocation(harness.runtime(), data); !error.empty()) return rows;
    JumpSolver solver(harness);
    for (int j = 0; j < data.levelJumpCount(); ++j) {
        const auto& jump = data.GetJumpData(j);
        JumpMarginRow row{group, levelIndex + 1, j + 1, KindName(jump.jumpType())};
        measure(solver, row, JumpSolver::SettingsFor(jump, false), JumpSolver::SkillSettings(0),
                jump.jumpType() != JumpType::Straight);
    }
    return rows;
}

}  // namespace salto
