#pragma once
// Files that are either wholly the old version or wholly the new one, whatever happens to the
// process: the bytes go to a temporary file beside the target, are flushed to the disk, and the
// temporary file is renamed over the target (a rename within one directory is atomic).
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace salto {

class AtomicFile {
public:
    // "" or the reason the file could not be written (the old file is then untouched). Missing
    // parent directories are created. `beforeRename` runs between the flush and the rename; tests
    // use it to stop the process at the worst moment.
    static std::string Write(const std::string& path, std::span<const std::uint8_t> bytes,
                             const std::function<void()>& beforeRename = {});
    // The same without flushing to the disk: for caches, whose files check themselves and are made
    // again when a crash cut them short. A reader still never sees half a file.
    static std::string WriteUnflushed(const std::string& path, std::span<const std::uint8_t> bytes);
    // "" or the reason; `out` is left empty on failure. Files over `maxBytes` are refused.
    static std::string Read(const std::string& path, std::vector<std::uint8_t>& out, std::size_t maxBytes);
};

}  // namespace salto
