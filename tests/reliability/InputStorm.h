#pragma once

#include "platform/core/Vector2.h"
#include "tools/sim/SimBot.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

class GamePiece;
class Grid;
class SimSession;

// Random pointer presses, drags and releases every frame through the real pointer path:
// mostly on board cells, the rest anywhere on the screen, so buttons and overlays (pause,
// game over, the map) are hit as well. Keeps the storm on one level: a level left for
// the map or shown as decided for long is opened again.
class InputStorm {
public:
    struct Counts {
        std::uint64_t frames = 0;
        std::uint64_t presses = 0, drags = 0, releases = 0;
        // Presses while the board was filling, swapping or clearing; while paused; on the
        // game-over overlay; in the frames after a reshuffle.
        std::uint64_t pressesWhileBusy = 0, pressesWhilePaused = 0, pressesOnGameOver = 0, pressesInReshuffle = 0;
        int reshuffles = 0;
        // Boards dealt without a move, and pauses opened by the storm itself.
        int movelessBoardsDealt = 0;
        int pausesOpened = 0;
        int gamesDecided = 0;
        int reopened = 0;
        int longestBusyFrames = 0;
    };

    InputStorm(SimSession& session, int levelId, std::uint32_t seed);

    // False (and why) when the board stayed busy for a minute of game time: a deadlock.
    bool Run(int frames, std::string& error);
    // Ends the storm and plays on with the greedy bot; false when the level is never decided.
    bool Decide(std::string& error);
    const Counts& Totals() const { return counts; }
    std::string Describe() const;

    static constexpr int kBusyLimitFrames = 60 * 60;

private:
    enum class Phase { Busy, Ready, Paused, Decided, OffBoard };

    void Input(Phase phase);
    // Runs one frame and watches what it did; false on a deadlock.
    bool Frame(std::string& error);
    Phase Now() const;
    void WatchForReshuffle(const Grid& grid);
    // What the storm does on its own now and then, so that reshuffles and the pause
    // overlay come up in every run and not only when the random presses happen on them.
    void Provoke(Phase phase);
    bool DealBoardWithoutMoves(Grid& grid);
    Vector2 BoardPoint(int dx = 0, int dy = 0);
    Vector2 AnyPoint();
    bool Chance(double p) { return std::bernoulli_distribution(p)(random); }

    SimSession& session;
    int levelId;
    std::mt19937 random;
    SimBot bot{SimBot::Strategy::Greedy, 0.0f};
    Counts counts;
    bool pressed = false;
    Vector2 pressPoint;
    int cellX = 0, cellY = 0;
    int busyFrames = 0, phaseFrames = 0;
    int reshuffleFramesLeft = 0;
    std::uint64_t lastMoveless = 0, lastPause = 0;
    Phase lastPhase = Phase::OffBoard;
    std::vector<const GamePiece*> lastCells, sortedLast, sortedNow;
};
