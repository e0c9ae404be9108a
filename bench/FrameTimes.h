#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

// Each timed frame's duration, so that a run reports its median and tail, not only the
// mean Google Benchmark prints.
class FrameTimes {
public:
    FrameTimes() { samples.reserve(1 << 20); }

    void Begin() { start = std::chrono::steady_clock::now(); }
    void End() {
        if (samples.size() < samples.capacity())
            samples.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    // Adds p50_us, p90_us, p99_us and max_us counters.
    void Report(benchmark::State& state);
    // The share'th quantile (0..1) of the samples; 0 without samples.
    double Quantile(double share);

private:
    std::vector<double> samples;
    std::chrono::steady_clock::time_point start;
};
