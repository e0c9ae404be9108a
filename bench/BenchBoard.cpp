/*
 * Prepares a repeatable board for the benchmarks by driving a simulator session. The constructor
 * opens level 1 and lets it settle; the other methods settle it again before bringing it to rest
 * or setting off a cascade.
 */
#include "bench/BenchBoard.h"

#include "board/Grid.h"

#include <stdexcept>

#ifndef TIDEWELL_BENCH_LEVELS
#define TIDEWELL_BENCH_LEVELS "bench/levels.json"
#endif

SimSession::Options BenchBoard::OptionsFor(std::uint64_t seed) {
    SimSession::Options options;
    options.levelsFile = TIDEWELL_BENCH_LEVELS;
    options.seed = seed;
    options.screenWidth = 540;
    options.screenHeight = 960;
    return options;
}

BenchBoard::BenchBoard(std::uint64_t seed) : session(OptionsFor(seed)) {
    session.OpenLevel(1);
    if (!session.Settle()) throw std::runtime_error("bench board: the level in " TIDEWELL_BENCH_LEVELS " never settles");
    grid = session.Board();
    // StartCascade uses fixed cells, so the size is checked here.
    if (!grid || grid->xDim != 9 || grid->yDim != 9)
        throw std::runtime_error("bench board: " TIDEWELL_BENCH_LEVELS " must hold a 9 x 9 level 1");
}

void BenchBoard::ReachIdle() {
    session.Settle();
    // The search looks at one cell a frame; the hint shows after four seconds.
    session.RunFrames(static_cast<int>((Grid::kHintDelay + 1.0f) * 60));
}

void BenchBoard::StartCascade() {
    session.Settle();
    std::string error;
    // The swap is tried only if the pieces were placed.
    const bool placed = session.Set({{4, 4, "ROW_CLEAR:Blue:0"}, {5, 4, "COLUMN_CLEAR:Pink:0"}, {4, 7, "RAINBOW:Any:0"},
                                     {5, 7, "RAINBOW:Any:0"}},
                                    error) &&
                        session.Swap(4, 4, 5, 4, error);
    if (!placed) throw std::runtime_error("bench board: cannot start a cascade: " + error);
}
