/*
 * Replaces a file's content in one step and reads whole files back into memory. Both write entry
 * points end in WriteReplacing, which differs between them only in whether it flushes and runs a
 * hook. Failures travel back as text, and an empty string means success.
 */
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace salto {

namespace {

// Reads errno, so it must run before any other call that could overwrite it.
std::string Reason(const std::string& what, const std::string& path) {
    return what + " '" + path + "': " + std::strerror(errno);
}

// Closes on every path out of Write.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

std::string WriteReplacing(const std::string& path, std::span<const std::uint8_t> bytes,
                           const std::function<void()>& beforeRename, bool flush);

}  // namespace

std::string AtomicFile::Write(const std::string& path, std::span<const std::uint8_t> bytes,
                              const std::function<void()>& beforeRename) {
    return WriteReplacing(path, bytes, beforeRename, true);
}

std::string AtomicFile::WriteUnflushed(const std::string& path, std::span<const std::uint8_t> bytes) {
    return WriteReplacing(path, bytes, {}, false);
}

namespace {

std::string WriteReplacing(const std::string& path, std::span<const std::uint8_t> bytes,
                           const std::function<void()>& beforeRename, bool flush) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
        if (ec) return "cannot create '" + target.parent_path().string() + "': " + ec.message();
    }
    // The process id keeps two games on one directory from writing the same temporary file.
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    {
        Fd f;
        f.fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (f.fd < 0) return Reason("cannot create", temp);
        // One write may take fewer bytes than asked: of 10 bytes it may take 4, so done becomes 4
        // and the next call offers the 6 from offset 4.
        std::size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::write(f.fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // The message comes first because unlink may change errno.
                std::string why = Reason("cannot write", temp);
                ::unlink(temp.c_str());
                return why;
            }
            done += static_cast<std::size_t>(n);
        }
        // The data must reach the disk before the rename, or a power cut could leave the new name
        // on incomplete content.
        if (flush && ::fsync(f.fd) != 0) {
            std::string why = Reason("cannot flush", temp);
            ::unlink(temp.c_str());
            return why;
        }
    }
    if (beforeRename) beforeRename();
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        std::string why = Reason("cannot replace", path);
        ::unlink(temp.c_str());
        return why;
    }
    if (!flush) return "";
    // The rename itself lives in the directory; flush it too so a power cut keeps the new name.
    const std::string dir = target.has_parent_path() ? target.parent_path().string() : std::string(".");
    Fd d;
    d.fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place here, so a failed directory flush is not reported as a
    // failed write.
    if (d.fd >= 0) ::fsync(d.fd);
    return "";
}

}  // namespace

std::string AtomicFile::Read(const std::string& path, std::vector<std::uint8_t>& out, std::size_t maxBytes) {
    out.clear();
    Fd f;
    f.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (f.fd < 0) return Reason("cannot open", path);
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) return Reason("cannot read", path);
    if (S_ISDIR(st.st_mode)) return "'" + path + "' is a directory, not a file";
    // Checked before the resize, so an oversized file costs no allocation; a size equal to
    // maxBytes passes.
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes)
        return "'" + path + "' is too large (" + std::to_string(st.st_size) + " bytes; at most " +
               std::to_string(maxBytes) + ")";
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < out.size()) {
        ssize_t n = ::read(f.fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out.clear();
            return Reason("cannot read", path);
        }
        // The file shrank after fstat: stop, and the resize below trims out to the bytes really
        // read. Growth is ignored, since the loop stops at the size fstat gave.
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    out.resize(done);
    return "";
}

}  // namespace salto
