#include "game/level/BestJumpArchive.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace salto {

void BestJumpArchive::SetDirectory(std::string directory) { _directory = std::move(directory); }

std::string BestJumpArchive::FileName(int levelIndex, int jumpIndex) {
    char name[64];
    std::snprintf(name, sizeof name, "level-%02d-jump-%d%s", levelIndex + 1, jumpIndex + 1, JumpFile::EXTENSION);
    return name;
}

std::string BestJumpArchive::PathFor(int levelIndex, int jumpIndex) {
    return (std::filesystem::path(_directory) / FileName(levelIndex, jumpIndex)).string();
}

BestJumpArchive::OfferResult BestJumpArchive::Offer(const JumpFileInfo& info, const JumpRecord& record,
                                                    std::string* error) {
    if (_directory.empty() || info.mode != GameMode::Standard) return OfferResult::Off;
    const std::string path = PathFor(info.levelIndex, info.jumpIndex);
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        JumpFileInfo kept;
        if (JumpFile::Read(path, kept, nullptr).empty() && kept.score >= info.score) return OfferResult::NotBetter;
    }
    std::string err = JumpFile::Write(path, info, record);
    if (!err.empty()) {
        if (error) *error = err;
        return OfferResult::Failed;
    }
    return OfferResult::Kept;
}

std::vector<BestJumpArchive::Entry> BestJumpArchive::List() {
    std::vector<Entry> out;
    if (_directory.empty()) return out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(_directory, ec)) {
        if (!e.is_regular_file(ec) || e.path().extension() != JumpFile::EXTENSION) continue;
        Entry entry;
        entry.path = e.path().string();
        entry.error = JumpFile::Read(entry.path, entry.info, nullptr);
        out.push_back(std::move(entry));
    }
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.path < b.path; });
    return out;
}

}  // namespace salto
