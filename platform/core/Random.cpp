/*
 * Draws every number from one shared generator with a fixed starting seed, so an extra draw
 * anywhere shifts all later results.
 */
#include "platform/core/Random.h"

std::mt19937_64& Random::Generator() {
    static std::mt19937_64 generator(20261223u);
    return generator;
}

void Random::Seed(std::uint64_t seed) { Generator().seed(seed); }

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Our own mapping so that a seed gives the same game with every standard library.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    // The largest multiple of span that fits. Draws at or above it are rejected, because the
    // leftover values would make small remainders likelier.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t draw;
    do {
        draw = Generator()();
    } while (draw >= limit);
    return static_cast<int>(lo + static_cast<std::int64_t>(draw % span));
}

float Random::Range(float lo, float hi) {
    // The top 53 bits fill a double exactly, giving a unit in [0, 1); narrowing to float can still
    // round up to hi.
    const double unit = static_cast<double>(Generator()() >> 11) * (1.0 / 9007199254740992.0);
    return static_cast<float>(lo + (hi - lo) * unit);
}
