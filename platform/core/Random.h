#pragma once

#include <cstdint>
#include <random>

// The one engine-wide generator; tests, replays and the simulator seed it.
class Random {
public:
    static void Seed(std::uint64_t seed);
    // Uniform integer in [lo, hi); returns lo when the range is empty.
    static int Range(int lo, int hi);
    // Uniform float in [lo, hi].
    static float Range(float lo, float hi);
    static std::mt19937_64& Generator();
};
