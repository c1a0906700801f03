/*
 * Counts heap allocations per thread by replacing the global operator new and delete of the
 * program it is linked into. The forms of new go through Allocate or AllocateAligned, which add
 * one to the calling thread's counter and take memory from malloc or aligned_alloc. The throwing
 * forms turn a null result into std::bad_alloc, while the nothrow forms return it. The deletes
 * leave the counter alone, so it never goes down when memory is released.
 */
#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace salto::test {
// The counter is a plain integer with a constant start value, so reaching it from inside operator
// new allocates nothing itself.
std::size_t& ThreadAllocations() {
    static thread_local std::size_t n = 0;
    return n;
}
}  // namespace salto::test

// Every form of operator new and delete is replaced, so memory from any of them (the GL driver uses
// the nothrow and aligned ones) is released by the matching function, also under the sanitizers.
namespace {
// malloc(0) may return null, which the throwing forms would take for a failure, so an empty
// request asks for one byte.
void* Allocate(std::size_t size) {
    ++salto::test::ThreadAllocations();
    return std::malloc(size ? size : 1);
}
// The size is rounded up to a multiple of the alignment for aligned_alloc: 20 bytes at alignment
// 16 become 32, and 0 bytes become 16.
void* AllocateAligned(std::size_t size, std::align_val_t align) {
    ++salto::test::ThreadAllocations();
    std::size_t a = static_cast<std::size_t>(align);
    std::size_t rounded = (size + a - 1) / a * a;
    return std::aligned_alloc(a, rounded ? rounded : a);
}
}  // namespace

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    if (void* p = AllocateAligned(size, align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    if (void* p = AllocateAligned(size, align)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, align);
}
// free takes memory from both malloc and aligned_alloc and ignores null, so the deletes below need
// neither the size nor the alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
