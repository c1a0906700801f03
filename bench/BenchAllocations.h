#pragma once
// Counts heap allocations in a benchmark program: replaces the global operator new. Include it from
// exactly one source of a benchmark (each bench/*.cpp is a program of its own).
#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long> gAllocations{0};
}

// The replacement new takes its memory from malloc, so free is the matching release; GCC only sees
// the inlined pair and warns.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
