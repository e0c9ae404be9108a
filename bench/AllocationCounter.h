#pragma once

#include <cstdint>

// Counts calls of the global operator new in this program (the benchmarks replace it).
class AllocationCounter {
public:
    static std::uint64_t Count();
};
