#include "game/level/BestJumpArchive.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/platform/AtomicFile.h"

namespace salto {

namespace {

// Every jump file in a folder, read for its header, in the folder's order.
std::vector<BestJumpArchive::Entry> ReadFolder(const std::string& directory) {
    std::vector<BestJumpArchive::Entry> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(directory, ec)) {
        if (!e.is_regular_file(ec) || e.path().extension() != JumpFile::EXTENSION) continue;
        BestJumpArchive::Entry entry;
        entry.path = e.path().string();
        entry.error = JumpFile::Read(entry.path, entry.info, nullptr);
        out.push_back(std::move(entry));
    }
    return out;
}

// What is kept in a folder: the score of every readable jump file, by path. Unreadable files are
// left out, so any landed jump replaces them.
std::map<std::string, int> ReadKeptScores(const std::string& directory) {
    std::map<std::string, int> kept;
    for (const BestJumpArchive::Entry& e : ReadFolder(directory))
        if (e.error.empty()) kept[e.path] = e.info.score;
    return kept;
}

// The writer thread and what it shares with the game's thread. Jobs run in order, so a folder's
// table is read before any file queued after it is written.
class Writer {
public:
    struct Job {
        std::string directory;  // reads this folder's table when set; writes `path` otherwise
        std::string path;
        int score = 0;
        std::optional<int> previous;  // the table's entry before this job; put back if it fails
        std::vector<std::uint8_t> bytes;
    };

    ~Writer() {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _changed.notify_all();
        // Queued files are still written: a jump offered just before the game ends is kept.
        if (_thread.joinable()) _thread.join();
    }

    void UseDirectory(const std::string& directory) {
        std::lock_guard lock(_mutex);
        _kept.clear();
        _tableRead = directory.empty();
        if (!directory.empty()) Push(Job{directory, {}, 0, {}, {}});
    }

    // Claims `path` for `score` in the table when it beats what is kept; the bytes follow in Queue.
    bool Claim(const std::string& path, int score, std::optional<int>& previous) {
        std::unique_lock lock(_mutex);
        // Normally read long before: the folder is set at start, the first landing comes later.
        _changed.wait(lock, [&] { return _tableRead; });
        const auto it = _kept.find(path);
        if (it != _kept.end() && it->second >= score) return false;
        previous = it != _kept.end() ? std::optional<int>(it->second) : std::nullopt;
        _kept[path] = score;
        return true;
    }

    void Queue(std::string path, int score, std::optional<int> previous, std::vector<std::uint8_t> bytes) {
        std::lock_guard lock(_mutex);
        Push(Job{{}, std::move(path), score, previous, std::move(bytes)});
    }

    std::string Flush() {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [&] { return _jobs.empty() && !_working; });
        return std::exchange(_errors, std::string());
    }

private:
    void Push(Job job) {
        _jobs.push_back(std::move(job));
        if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
        _changed.notify_all();
    }

    void Run() {
        std::unique_lock lock(_mutex);
        for (;;) {
            _changed.wait(lock, [&] { return _stopping || !_jobs.empty(); });
            if (_jobs.empty()) return;
            Job job = std::move(_jobs.front());
            _jobs.pop_front();
            _working = true;
            lock.unlock();
            if (!job.directory.empty()) {
                std::map<std::string, int> kept = ReadKeptScores(job.directory);
                lock.lock();
                _kept = std::move(kept);
                _tableRead = true;
            } else {
                const std::string error = AtomicFile::Write(job.path, job.bytes);
                lock.lock();
                if (!error.empty()) Failed(job, error);
            }
            _working = false;
            _changed.notify_all();
        }
    }

    // The old file is untouched, so the table goes back to it unless a later offer claimed the path.
    void Failed(const Job& job, const std::string& error) {
        const auto it = _kept.find(job.path);
        if (it != _kept.end() && it->second == job.score) {
            if (job.previous) it->second = *job.previous;
            else _kept.erase(it);
        }
        if (!_errors.empty()) _errors += "; ";
        _errors += error;
        // Once a run: a full or read-only disk would otherwise say it after every landing.
        if (!_warned) {
            _warned = true;
            std::fprintf(stderr, "salto: the jump could not be kept (no more warnings of this): %s\n", error.c_str());
        }
    }

    std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<Job> _jobs;
    bool _working = false;
    bool _stopping = false;
    bool _tableRead = true;
    bool _warned = false;
    std::map<std::string, int> _kept;
    std::string _errors;
    std::thread _thread;
};

Writer& TheWriter() {
    static Writer writer;
    return writer;
}

}  // namespace

void BestJumpArchive::SetDirectory(std::string directory) {
    Writer& writer = TheWriter();
    writer.Flush();
    _directory = std::move(directory);
    writer.UseDirectory(_directory);
}

std::string BestJumpArchive::FileName(int levelIndex, int jumpIndex) {
    char name[64];
    std::snprintf(name, sizeof name, "level-%02d-jump-%d%s", levelIndex + 1, jumpIndex + 1, JumpFile::EXTENSION);
    return name;
}

std::string BestJumpArchive::PathFor(int levelIndex, int jumpIndex) {
    return (std::filesystem::path(_directory) / FileName(levelIndex, jumpIndex)).string();
}

BestJumpArchive::OfferResult BestJumpArchive::Offer(const JumpFileInfo& info, const JumpRecord& record) {
    if (_directory.empty() || info.mode != GameMode::Standard) return OfferResult::Off;
    std::string path = PathFor(info.levelIndex, info.jumpIndex);
    std::optional<int> previous;
    if (!TheWriter().Claim(path, info.score, previous)) return OfferResult::NotBetter;
    // Encoded here: the record is the recorder's and is refilled by the next jump.
    TheWriter().Queue(std::move(path), info.score, previous, JumpFile::Encode(info, record));
    return OfferResult::Kept;
}

std::string BestJumpArchive::Flush() { return TheWriter().Flush(); }

std::vector<BestJumpArchive::Entry> BestJumpArchive::List() {
    std::vector<Entry> out;
    if (_directory.empty()) return out;
    Flush();
    out = ReadFolder(_directory);
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.path < b.path; });
    return out;
}

}  // namespace salto
