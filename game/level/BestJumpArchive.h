#pragma once
// Keeps the best-scoring landed jump of every classic level and jump index as a jump file in the
// `replays` folder of the data directory: one file per level jump, replaced only by a better score,
// always written whole (temporary file, flush, rename).
//
// The app points it at its folder at start; the level coordinator offers each landed classic jump
// when its recording stops; `salto --replays` lists what is kept. Without a folder (tests, tools)
// nothing is kept.
//
// A kept file costs a flush to the disk (~10 ms), too long for a frame, so files are written by a
// writer thread of this class: an offer encodes the jump on the caller's thread and queues the
// bytes. The kept scores are read from the folder once, on the writer thread, when the folder is
// set; an offer that is not better is refused from that table without touching the disk. Whatever
// reads the folder in this process (List, and the app before it exits) first waits for the queue.
#include <string>
#include <vector>

#include "game/level/JumpFile.h"

namespace salto {

class JumpRecord;

class BestJumpArchive {
public:
    // Kept: better than what is kept, and queued for writing (Flush says whether it was written).
    enum class OfferResult { Kept, NotBetter, Off };

    struct Entry {
        std::string path;
        JumpFileInfo info;
        std::string error;  // "" when the file reads well
    };

    // Finishes the writes queued for the folder before, then reads the new folder's kept scores.
    static void SetDirectory(std::string directory);
    static const std::string& directory() { return _directory; }
    // "level-03-jump-2.jump": numbers as the game shows them, so the files sort by level.
    static std::string FileName(int levelIndex, int jumpIndex);
    static std::string PathFor(int levelIndex, int jumpIndex);

    // Queues the jump when no jump of its level and index is kept or the kept one scored less.
    // A kept file that cannot be read counts as none (it is no replay any more). A write that
    // fails leaves the kept file untouched and is said once a run on stderr.
    static OfferResult Offer(const JumpFileInfo& info, const JumpRecord& record);

    // Waits until every queued file is on the disk; "" or why writes since the last Flush failed.
    static std::string Flush();

    // Every jump file in the folder, by file name; unreadable ones with their error. Queued files
    // are written first.
    static std::vector<Entry> List();

    static void ResetForTests() { SetDirectory(""); }

private:
    static inline std::string _directory;
};

}  // namespace salto
