#pragma once
// One game per data directory: an exclusive lock on a file in it, held for the whole run. A
// second process started on the same directory is refused at start with a clear message, rather
// than both waiting on each other's writes to the preference store. The lock goes with the
// process, however it ends (a kill included), so a crash never leaves the directory locked.
#include <filesystem>
#include <memory>
#include <string>

namespace salto {

class DataDirectoryLock {
public:
    static constexpr const char* FILE_NAME = "salto.lock";

    struct Result {
        // Null when the directory is held by another process, or cannot hold a lock file at all
        // (then nothing can be saved there either, and the run goes on without the lock).
        std::unique_ptr<DataDirectoryLock> lock;
        std::string error;  // set only when another process holds the directory
    };
    // Creates the directory when it is missing.
    static Result Acquire(const std::filesystem::path& dataDir);

    ~DataDirectoryLock();
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

private:
    explicit DataDirectoryLock(int fd) : _fd(fd) {}
    int _fd;
};

}  // namespace salto
