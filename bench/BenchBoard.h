#pragma once

#include "tools/sim/SimSession.h"

#include <string>

class Grid;

// The real level screen, headless, on a full 9 x 9 board of five colours with moves
// enough for any run (bench/levels.json), settled and ready for a move.
class BenchBoard {
public:
    explicit BenchBoard(std::uint64_t seed = 7);

    SimSession& Session() { return session; }
    Grid& Board() { return *grid; }

    // Steps frames until the hint search has finished and the hint pulses: from then
    // on an untouched board repeats the same frame for ever.
    void ReachIdle();
    // Puts two line clearers in the middle of the board, rainbows below them, and swaps
    // the clearers: a row and a column go, a rainbow is caught and fires, and the refill
    // cascades. The frames after this call are the cascade.
    void StartCascade();

private:
    static SimSession::Options OptionsFor(std::uint64_t seed);
    SimSession session;
    Grid* grid = nullptr;
};
