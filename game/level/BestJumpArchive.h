#pragma once
// Keeps the best-scoring landed jump of every classic level and jump index as a jump file in the
// `replays` folder of the data directory: one file per level jump, replaced only by a better score,
// always written whole (temporary file, then rename).
//
// The app points it at its folder at start; the level coordinator offers each landed classic jump
// when its recording stops; `salto --replays` lists what is kept. Without a folder (tests, tools)
// nothing is kept.
#include <string>
#include <vector>

#include "game/level/JumpFile.h"

namespace salto {

class JumpRecord;

class BestJumpArchive {
public:
    enum class OfferResult { Kept, NotBetter, Off, Failed };

    struct Entry {
        std::string path;
        JumpFileInfo info;
        std::string error;  // "" when the file reads well
    };

    static void SetDirectory(std::string directory);
    static const std::string& directory() { return _directory; }
    // "level-03-jump-2.jump": numbers as the game shows them, so the files sort by level.
    static std::string FileName(int levelIndex, int jumpIndex);
    static std::string PathFor(int levelIndex, int jumpIndex);

    // Writes the jump when no jump of its level and index is kept or the kept one scored less.
    // A kept file that cannot be read is replaced (it is no replay any more). On failure `error`
    // says why and the kept file is untouched.
    static OfferResult Offer(const JumpFileInfo& info, const JumpRecord& record, std::string* error = nullptr);

    // Every jump file in the folder, by file name; unreadable ones with their error.
    static std::vector<Entry> List();

    static void ResetForTests() { _directory.clear(); }

private:
    static inline std::string _directory;
};

}  // namespace salto
