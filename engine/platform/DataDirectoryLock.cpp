#include "engine/platform/DataDirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace salto {

DataDirectoryLock::Result DataDirectoryLock::Acquire(const std::filesystem::path& dataDir) {
    Result result;
    if (dataDir.empty()) return result;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const std::filesystem::path file = dataDir / FILE_NAME;
    // Close-on-exec: a browser started from the game must not carry the lock on.
    int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A read-only directory may still hold a lock file from earlier runs; a lock works on it too.
    if (fd < 0) fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return result;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(fd);
        if (error == EWOULDBLOCK)
            result.error = "another salto is already running with the data directory " + dataDir.string() +
                           " (close it first, or give this one its own --data-dir)";
        return result;
    }
    result.lock.reset(new DataDirectoryLock(fd));
    return result;
}

DataDirectoryLock::~DataDirectoryLock() { close(_fd); }

}  // namespace salto
