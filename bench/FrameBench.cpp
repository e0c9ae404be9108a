// What one frame of the level screen costs the game logic, headless (no drawing).
#include "bench/AllocationCounter.h"
#include "bench/BenchBoard.h"
#include "bench/FrameTimes.h"

#include "platform/core/DrawListCache.h"
#include "platform/core/Engine.h"

#include <benchmark/benchmark.h>

namespace {

// The player thinking: the board at rest, the hint pulsing.
void BM_IdleFrame(benchmark::State& state) {
    BenchBoard board;
    board.ReachIdle();
    FrameTimes times;
    for (auto _ : state) {
        times.Begin();
        board.Session().RunFrames(1);
        times.End();
    }
    times.Report(state);
}
BENCHMARK(BM_IdleFrame)->MinTime(2.0);

// Idle frames must not touch the heap: anything allocated per frame is a leak in
// waiting or a cost paid sixty times a second.
void BM_IdleFrameAllocations(benchmark::State& state) {
    BenchBoard board;
    board.ReachIdle();
    board.Session().RunFrames(120);
    std::uint64_t frames = 0;
    const std::uint64_t before = AllocationCounter::Count();
    for (auto _ : state) {
        board.Session().RunFrames(1);
        ++frames;
    }
    const std::uint64_t allocations = AllocationCounter::Count() - before;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_IdleFrameAllocations)->Iterations(3600);

// One second of the hint pulse as the desktop runs it: it wakes for each of the pulse's
// twelve poses a second and steps the five frames it slept through, bringing the draw
// list up to date in the last one only. With warm caches: the desktop's wakes find them
// cold, and its first step after each sleep costs many times the others.
void BM_PulseSecond(benchmark::State& state) {
    BenchBoard board;
    board.ReachIdle();
    Engine& engine = Engine::Get();
    DrawListCache drawList;
    bool drawn = false;
    engine.drawPhase = [&] {
        if (drawn) drawList.Update(false);
    };
    constexpr int kWakes = 12, kStepsPerWake = 5;
    for (auto _ : state)
        for (int wake = 0; wake < kWakes; ++wake)
            for (int step = 0; step < kStepsPerWake; ++step) {
                drawn = step == kStepsPerWake - 1;
                board.Session().RunFrames(1);
            }
    engine.drawPhase = nullptr;
}
BENCHMARK(BM_PulseSecond)->MinTime(2.0);

// Frames from a swap of two line clearers until the board is at rest again: a row and a
// column clear, a rainbow fires, pieces fall and new matches cascade.
void BM_CascadeFrame(benchmark::State& state) {
    BenchBoard board;
    FrameTimes times;
    std::uint64_t cascades = 0;
    bool running = false;
    for (auto _ : state) {
        if (!running || board.Session().IsSettled()) {
            state.PauseTiming();
            board.StartCascade();
            ++cascades;
            running = true;
            state.ResumeTiming();
        }
        times.Begin();
        board.Session().RunFrames(1);
        times.End();
    }
    times.Report(state);
    state.counters["cascades"] = static_cast<double>(cascades);
}
BENCHMARK(BM_CascadeFrame)->MinTime(3.0);

}  // namespace
