/*
 * Records marks in static storage and writes them out only in Finish, so no printing falls between
 * two marks. Begin has to run first, since tracing starts disabled.
 */
#include "engine/core/StartupTrace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace salto {

std::int64_t StartupTrace::Now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

void StartupTrace::Begin() {
    const char* v = std::getenv("SALTO_STARTUP_TRACE");
    _enabled = v && std::strcmp(v, "1") == 0;
    _count = 0;
    Mark("main");
}

void StartupTrace::Mark(const char* what) {
    if (!_enabled || _count >= CAPACITY) return;
    _entries[_count++] = {Now(), what};
}

void StartupTrace::Finish(const char* what) {
    if (!_enabled) return;
    Mark(what);
    // Begin's own mark is entry 0, so its line prints +0.0 and a mark 2,500,000 ns later prints
    // +2.5.
    const std::int64_t start = _entries[0].ns;
    for (int i = 0; i < _count; ++i)
        std::fprintf(stderr, "salto: startup %lld +%.1f %s\n", static_cast<long long>(_entries[i].ns),
                     static_cast<double>(_entries[i].ns - start) / 1e6, _entries[i].what);
    std::fflush(stderr);
    _enabled = false;
}

}  // namespace salto
