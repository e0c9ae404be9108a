#pragma once

#include "tools/sim/SimSession.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Grid;

// Plays levels on the real board and collects how it went.
class SimBot {
public:
    enum class Strategy { Random, Greedy };

    struct Move {
        int fromX = 0, fromY = 0, toX = 0, toY = 0;
        int value = 0;
    };

    struct GameResult {
        int levelId = 0;
        std::uint64_t seed = 0;
        bool won = false;
        bool finished = false;  // the level was decided and its result shown
        int score = 0;
        int stars = 0;
        int moves = 0;
        double seconds = 0;
    };

    SimBot(Strategy strategy, float thinkSeconds, bool fastIdle = true)
        : strategy(strategy), thinkSeconds(thinkSeconds), fastIdle(fastIdle) {}

    // One whole game of a level in a fresh session.
    GameResult Play(const SimSession::Options& options, int levelId);
    // The same in a session already open, so that one session can play many levels.
    GameResult PlayIn(SimSession& session, int levelId);

    // Every swap the board would take as a move, each with the value greedy sees.
    static std::vector<Move> ValidMoves(const Grid& grid);
    std::optional<Move> Choose(const Grid& grid) const;

    static constexpr int kMaxMoves = 400;

private:
    Strategy strategy;
    float thinkSeconds;
    bool fastIdle;
};
