#pragma once
// Timestamps of the way from process start to the first presented frame, for finding where start-up
// time goes. Off unless the environment sets SALTO_STARTUP_TRACE=1; then every Mark is kept (on the
// monotonic clock) and the first frame's mark prints the list to stderr, one line each:
//   salto: startup <monotonic ns> +<ms since main> <what>
// The absolute time lets a parent process (bench_startup) measure from before it started the game.
// Marks come from the main thread only; a mark past the list's capacity is dropped.
#include <cstdint>

namespace salto {

class StartupTrace {
public:
    static constexpr int CAPACITY = 64;

    // Reads the environment and takes the first mark ("main"). Call first thing in main.
    static void Begin();
    static bool enabled() { return _enabled; }
    // `what` must outlive the trace (a string literal).
    static void Mark(const char* what);
    // Marks `what`, prints the list and stops tracing: later marks are ignored.
    static void Finish(const char* what);
    // CLOCK_MONOTONIC in nanoseconds, the clock the lines carry.
    static std::int64_t Now();

private:
    struct Entry {
        std::int64_t ns;
        const char* what;
    };
    static inline bool _enabled = false;
    static inline int _count = 0;
    static inline Entry _entries[CAPACITY]{};
};

}  // namespace salto
