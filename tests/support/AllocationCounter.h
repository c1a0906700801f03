#pragma once
// Counts heap allocations made on the current thread while an instance is alive. The global
// operator new replacement lives in AllocationCounter.cpp (linked into the test binary).
#include <cstddef>

namespace salto::test {
std::size_t& ThreadAllocations();
}

class AllocationCounter {
public:
    AllocationCounter() : _start(salto::test::ThreadAllocations()) {}
    std::size_t count() const { return salto::test::ThreadAllocations() - _start; }

private:
    std::size_t _start;
};
