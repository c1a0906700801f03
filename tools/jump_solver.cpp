// Finds button timings that land the authored jumps, headless.
//   jump_solver [--level N] [--mode classic|freedom] [--jump J] [--skill S] [--verbose] [--content-dir DIR]
//   jump_solver --margins [--mode classic|freedom|tutorial] [--level N] [--write FILE]
// Levels are counted from 1, as the levels page counts them. Without --level every level of the mode
// is solved. --margins prints the margin table (how wide the windows of good button releases are at
// skill level 0, every mode unless --mode names one); --write puts the measured rows into FILE, keeping
// its rows of other levels. Each level is measured in a process of its own, as the content test does.
// Exit code 1 when a jump cannot be landed.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Harness.h"
#include "engine/platform/EngineSetup.h"
#include "engine/platform/Preferences.h"
#include "game/data/GameDatabase.h"
#include "game/level/JumpMarginTable.h"
#include "game/level/JumpSolver.h"
#include "game/level/LevelBoot.h"

using namespace salto;

namespace {
bool ParseInt(const std::string& s, int& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

constexpr const char* TABLE_HEADER =
    "# Timing margins of every authored jump at skill level 0, written by tools/jump_solver --margins --write.\n"
    "# group level jump kind, release FIRST..LAST: frames after the press at which the jump button may be\n"
    "# released; trick FIRST..LAST: frames after take-off at which the trick button may be released;\n"
    "# margin: the narrower of the two (at most 40). After the bar: the landing the windows are measured around.\n";

int GroupOrder(MarginGroup g) { return static_cast<int>(g); }

bool WriteTable(const std::string& path, std::vector<JumpMarginRow> measured) {
    std::vector<JumpMarginRow> rows;
    if (std::ifstream in(path); in) {
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        rows = ParseMarginTable(text.str(), error);
        if (!error.empty()) {
            std::fprintf(stderr, "jump_solver: %s: %s\n", path.c_str(), error.c_str());
            return false;
        }
    }
    // Measured levels replace their old rows.
    std::erase_if(rows, [&](const JumpMarginRow& r) {
        return std::any_of(measured.begin(), measured.end(),
                           [&](const JumpMarginRow& m) { return m.group == r.group && m.level == r.level; });
    });
    rows.insert(rows.end(), measured.begin(), measured.end());
    std::sort(rows.begin(), rows.end(), [](const JumpMarginRow& a, const JumpMarginRow& b) {
        if (a.group != b.group) return GroupOrder(a.group) < GroupOrder(b.group);
        if (a.level != b.level) return a.level < b.level;
        return a.jump < b.jump;
    });
    std::ofstream out(path);
    out << TABLE_HEADER;
    for (const auto& r : rows) out << r.Format() << "\n";
    return static_cast<bool>(out);
}
// For the shell: the text in single quotes, its own quotes escaped.
std::string Quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Measures each level by this program in a process of its own, CHILDREN at a time.
std::vector<JumpMarginRow> MeasureInChildren(const std::vector<std::pair<MarginGroup, int>>& levels,
                                             const std::string& contentDir, std::string& error) {
    constexpr std::size_t CHILDREN = 4;
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        error = "cannot find this program's path";
        return {};
    }
    self[n] = 0;
    std::vector<JumpMarginRow> rows;
    for (std::size_t first = 0; first < levels.size(); first += CHILDREN) {
        std::vector<std::pair<std::string, FILE*>> running;
        for (std::size_t i = first; i < std::min(levels.size(), first + CHILDREN); ++i) {
            const auto& [group, level] = levels[i];
            std::string what = std::string(MarginGroupName(group)) + " " + std::to_string(level);
            std::string command = Quoted(self) + " --margins --mode " + MarginGroupName(group) + " --level " +
                                  std::to_string(level) + " --content-dir " + Quoted(contentDir);
            running.push_back({what, popen(command.c_str(), "r")});
        }
        for (auto& [what, pipe] : running) {
            if (!pipe) {
                error = what + ": cannot start the measuring process";
                continue;
            }
            std::string text;
            char buf[512];
            while (std::fgets(buf, sizeof buf, pipe)) text += buf;
            const int status = pclose(pipe);
            std::string parseError;
            auto got = ParseMarginTable(text, parseError);
            if (!parseError.empty() || got.empty() || (status != 0 && WEXITSTATUS(status) != 1))
                error = what + ": the measuring process failed" + (parseError.empty() ? "" : ": " + parseError);
            else
                std::fprintf(stderr, "measured %s\n", what.c_str());
            rows.insert(rows.end(), got.begin(), got.end());
        }
        if (!error.empty()) return {};
    }
    return rows;
}
}  // namespace

int main(int argc, char** argv) {
    int level = 0, jumpNumber = 0, skill = 0;
    bool verbose = false, margins = false;
    std::string mode, contentDir = SALTO_CONTENT_DIR, writePath;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](int& out) {
            if (i + 1 >= argc || !ParseInt(argv[++i], out)) {
                std::fprintf(stderr, "jump_solver: %s needs a number\n", a.c_str());
                std::exit(2);
            }
        };
        if (a == "--level") value(level);
        else if (a == "--jump") value(jumpNumber);
        else if (a == "--skill") value(skill);
        else if (a == "--verbose") verbose = true;
        else if (a == "--margins") margins = true;
        else if (a == "--write" && i + 1 < argc) writePath = argv[++i];
        else if (a == "--mode" && i + 1 < argc) mode = argv[++i];
        else if (a == "--content-dir" && i + 1 < argc) contentDir = argv[++i];
        else {
            std::fprintf(stderr,
                         "usage: jump_solver [--level N] [--mode classic|freedom] [--jump J] [--skill S] [--verbose]\n"
                         "       jump_solver --margins [--mode classic|freedom|tutorial] [--level N] [--write FILE]\n");
            return 2;
        }
    }
    if (mode != "" && mode != "classic" && mode != "freedom" && !(margins && mode == "tutorial")) {
        std::fprintf(stderr, "jump_solver: unknown mode %s\n", mode.c_str());
        return 2;
    }
    Preferences::Use(nullptr);  // in memory: solving never touches the player's progress
    Harness harness(contentDir);
    SetUpEngine(harness.runtime(), {});
    if (std::string err = BootGame(harness.runtime(), harness.assets()); !err.empty()) {
        std::fprintf(stderr, "jump_solver: %s\n", err.c_str());
        return 1;
    }

    if (margins) {
        std::vector<JumpMarginRow> measured;
        bool allLanded = true;
        if (!mode.empty() && (level > 0 || mode == "tutorial")) {
            // One level, in this process as booted above: exactly how its content test measures it.
            MarginGroup g = mode == "freedom" ? MarginGroup::Freedom
                            : mode == "tutorial" ? MarginGroup::Tutorial : MarginGroup::Classic;
            std::string err;
            measured = MeasureLevelMargins(harness, g, std::max(level, 1) - 1, err);
            if (!err.empty()) {
                std::fprintf(stderr, "jump_solver: %s %d: %s\n", mode.c_str(), level, err.c_str());
                return 1;
            }
        } else {
            // A run depends on everything the process ran before it (the frame/step rhythm, the physics
            // world's caches), and each content test runs in a process of its own: so does each level.
            std::vector<std::pair<MarginGroup, int>> todo;
            for (MarginGroup g : {MarginGroup::Classic, MarginGroup::Freedom, MarginGroup::Tutorial})
                if (mode.empty() || mode == MarginGroupName(g))
                    for (int l = 1; l <= MarginGroupLevelCount(g); ++l)
                        if (level <= 0 || l == level) todo.push_back({g, l});
            std::string error;
            measured = MeasureInChildren(todo, contentDir, error);
            if (!error.empty()) {
                std::fprintf(stderr, "jump_solver: %s\n", error.c_str());
                return 1;
            }
        }
        for (const auto& r : measured) {
            std::printf("%s\n", r.Format().c_str());
            allLanded = allLanded && r.solved;
        }
        if (!writePath.empty() && !WriteTable(writePath, measured)) {
            std::fprintf(stderr, "jump_solver: cannot write %s\n", writePath.c_str());
            return 1;
        }
        return allLanded ? 0 : 1;
    }

    const auto& levels = mode == "freedom" ? GameDatabase::gameLevelsFreedom() : GameDatabase::gameLevels();
    bool allLanded = true;
    for (int l = 0; l < static_cast<int>(levels.size()); ++l) {
        if (level > 0 && l + 1 != level) continue;
        const auto& data = *levels[static_cast<std::size_t>(l)].data;
        if (std::string err = LoadLevelLocation(harness.runtime(), data); !err.empty()) {
            std::fprintf(stderr, "jump_solver: %s\n", err.c_str());
            return 1;
        }
        JumpSolver solver(harness);
        for (int j = 0; j < data.levelJumpCount(); ++j) {
            if (jumpNumber > 0 && j + 1 != jumpNumber) continue;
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
