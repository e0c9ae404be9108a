// The board's searches over a full, settled 9 x 9 board.
#include "bench/AllocationCounter.h"
#include "bench/BenchBoard.h"
#include "board/Grid.h"

#include <benchmark/benchmark.h>

namespace {

// Runs `body` per iteration and reports the heap allocations it made per call.
template <class Body>
void Measure(benchmark::State& state, Body body) {
    body();  // first call: any buffer the search keeps is sized here
    const std::uint64_t before = AllocationCounter::Count();
    for (auto _ : state) body();
    const auto calls = static_cast<double>(state.iterations());
    state.counters["allocs_per_call"] = static_cast<double>(AllocationCounter::Count() - before) / calls;
}

// The check the refill makes after every fill: no match anywhere on a settled board.
void BM_ClearAllValidMatches(benchmark::State& state) {
    BenchBoard board;
    Grid& grid = board.Board();
    Measure(state, [&] { benchmark::DoNotOptimize(grid.ClearAllValidMatches()); });
}
BENCHMARK(BM_ClearAllValidMatches);

// GetMatch for every piece in its own cell: 81 calls.
void BM_GetMatchEveryCell(benchmark::State& state) {
    BenchBoard board;
    Grid& grid = board.Board();
    Measure(state, [&] {
        for (int x = 0; x < grid.xDim; ++x)
            for (int y = 0; y < grid.yDim; ++y) benchmark::DoNotOptimize(grid.GetMatch(grid.PieceAt(x, y), x, y));
    });
}
BENCHMARK(BM_GetMatchEveryCell);

// The hint search as the board runs it (one cell a frame, here all at once): cells from
// the bottom row up until one has a move.
void BM_HintSearchUntilFound(benchmark::State& state) {
    BenchBoard board;
    Grid& grid = board.Board();
    int cellsLooked = 0;
    Measure(state, [&] {
        cellsLooked = 0;
        for (int y = grid.yDim - 1; y >= 0; --y)
            for (int x = 0; x < grid.xDim; ++x) {
                ++cellsLooked;
                if (!grid.GetHintMatch(x, y).empty()) return;
            }
    });
    state.counters["cells"] = cellsLooked;
}
BENCHMARK(BM_HintSearchUntilFound);

// Every cell's hint: the search's cost on a board with no move left (before a reshuffle).
void BM_HintSearchWholeBoard(benchmark::State& state) {
    BenchBoard board;
    Grid& grid = board.Board();
    Measure(state, [&] {
        for (int y = grid.yDim - 1; y >= 0; --y)
            for (int x = 0; x < grid.xDim; ++x) benchmark::DoNotOptimize(grid.GetHintMatch(x, y));
    });
}
BENCHMARK(BM_HintSearchWholeBoard);

}  // namespace
