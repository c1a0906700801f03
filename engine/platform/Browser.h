#pragma once
// Opens a web address in the system browser. Only http and https addresses pass, and the address
// reaches `xdg-open` as one argv entry through fork + exec: no shell ever parses it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace salto {

class Browser {
public:
    // Runs argv[0] with the given arguments without waiting for it; true when it was started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    static constexpr const char* OPENER = "xdg-open";

    // False for a rejected address or when the opener could not be started.
    static bool OpenUrl(std::string_view url);
    // http:// or https:// (any case), a non-empty host, printable ASCII only: no spaces, no
    // control characters (non-ASCII must be percent-encoded, as in any valid URL).
    static bool IsAllowedUrl(std::string_view url);

    // Replaces the launcher (tests record what would run); an empty function restores the real one.
    static void SetLauncher(Launcher launcher);
    // The real launcher: fork, then exec with PATH lookup in a detached grandchild, so the game
    // neither waits for the browser nor leaves a zombie behind. Reports a failed exec.
    static bool SpawnDetached(const std::vector<std::string>& argv);

private:
    static Launcher& launcher();
};

}  // namespace salto
