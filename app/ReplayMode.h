#pragma once
// The salto executable's replay entries: `--replays` lists the kept best jumps, `--replay FILE`
// plays one in the window in a loop, `--replay FILE --export OUT.gif` writes it as an animated GIF.
#include "app/AppOptions.h"

namespace salto {

// Both return the process exit code.
int ListReplays(const AppOptions& options);
int RunReplay(const AppOptions& options);

}  // namespace salto
