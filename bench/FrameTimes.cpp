/*
 * Reads quantiles out of the recorded frame durations by nearest rank, partly reordering the
 * samples in place on each query.
 */
#include "bench/FrameTimes.h"

#include <algorithm>
#include <cmath>

double FrameTimes::Quantile(double share) {
    if (samples.empty()) return 0;
    // With 101 samples a share of 0.9 gives index 90. A share outside 0..1 would index past the
    // samples.
    const auto index = static_cast<std::size_t>(std::lround(share * static_cast<double>(samples.size() - 1)));
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(index), samples.end());
    return samples[index];
}

void FrameTimes::Report(benchmark::State& state) {
    state.counters["p50_us"] = Quantile(0.5);
    state.counters["p90_us"] = Quantile(0.9);
    state.counters["p99_us"] = Quantile(0.99);
    state.counters["max_us"] = Quantile(1.0);
}
