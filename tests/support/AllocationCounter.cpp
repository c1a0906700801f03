#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace salto::test {
std::size_t& ThreadAllocations() {
    static thread_local std::size_t n = 0;
    return n;
}
}  // namespace salto::test

void* operator new(std::size_t size) {
    ++salto::test::ThreadAllocations();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    ++salto::test::ThreadAllocations();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
