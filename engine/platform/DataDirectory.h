#pragma once
// Where the game keeps its data (preferences, records): the --data-dir given on the command line,
// else $XDG_DATA_HOME/salto, else $HOME/.local/share/salto.
#include <filesystem>
#include <string_view>

namespace salto {

inline constexpr const char* DATA_DIRECTORY_NAME = "salto";

// XDG_DATA_HOME counts only when absolute, as the XDG base directory rules say. Without a usable
// HOME the home directory comes from the password database; empty when there is none at all.
std::filesystem::path DataDirectory(std::string_view overrideDir = {});

}  // namespace salto
