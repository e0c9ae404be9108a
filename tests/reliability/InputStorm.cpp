/*
 * Plays a level with random pointer input, one action at most per frame, and then hands it to a
 * bot to finish. Run reads the current phase, frees the storm from phases that last too long, lets
 * Provoke stage a rare situation, sends one input and steps a frame. Frame then updates the
 * counters and timers that the next turn of Run relies on, and reports a board that stays busy too
 * long. Decide is meant to come after Run: it lets go of a held pointer and plays moves until the
 * game is over.
 */
#include "reliability/InputStorm.h"

#include "board/GamePiece.h"
#include "board/Grid.h"
#include "model/Const.h"
#include "board/ColorPiece.h"
#include "platform/core/Engine.h"
#include "tools/sim/SimSession.h"

#include <algorithm>

namespace {
// How long a phase that the storm cannot be relied on to leave may last before the
// storm steps in: the map or a decided level, then the level is opened again; a pause,
// then it is closed.
constexpr int kOffBoardFrames = 10 * 60;
constexpr int kDecidedFrames = 15 * 60;
constexpr int kPausedFrames = 5 * 60;
// A rearranged board moves its pieces to their new cells over a fill step or so.
constexpr int kReshuffleWindowFrames = 30;
// Counts turns of the loop in Decide, so closing a pause or waiting for a move uses them up just
// as a swap does.
constexpr int kDecideMoves = 400;
// How often the storm deals a board without a move, and opens the pause overlay.
constexpr int kMovelessEveryFrames = 1500;
constexpr int kPauseEveryFrames = 2500;
}  // namespace

// Opens the level at once, so Run can start on it. Points, actions and chances share one
// generator, so adding or reordering a single draw changes all the draws after it.
InputStorm::InputStorm(SimSession& session_, int levelId_, std::uint32_t seed)
    : session(session_), levelId(levelId_), random(seed) {
    session.OpenLevel(levelId);
}

// The order of the tests matters: a finished game counts as Decided even if time is stopped, and a
// stopped clock counts as Paused whatever the board says about input.
InputStorm::Phase InputStorm::Now() const {
    Engine& engine = session.Backend().GetEngine();
    const Grid* grid = session.Board();
    if (engine.Scenes().ActiveName() != Const::SCENE_LEVEL || !grid) return Phase::OffBoard;
    if (grid->isGameOver) return Phase::Decided;
    if (engine.TimeScale() == 0) return Phase::Paused;
    return grid->InputAccepted() ? Phase::Ready : Phase::Busy;
}

Vector2 InputStorm::AnyPoint() {
    const float w = 1080, h = 1920;
    // Braces evaluate from left to right, so x is drawn before y and a seed gives the same points
    // each time.
    return {std::uniform_real_distribution<float>(0, w)(random), std::uniform_real_distribution<float>(0, h)(random)};
}

// Without an offset this picks a new random cell and remembers it; with one it steps on from the
// remembered cell, so a drag leads to a neighbour of the last cell chosen. With no usable board it
// falls back to any point on the screen.
Vector2 InputStorm::BoardPoint(int dx, int dy) {
    const Grid* grid = session.Board();
    if (!grid || grid->xDim <= 0 || grid->yDim <= 0) return AnyPoint();
    if (dx == 0 && dy == 0) {
        cellX = std::uniform_int_distribution<int>(0, grid->xDim - 1)(random);
        cellY = std::uniform_int_distribution<int>(0, grid->yDim - 1)(random);
    } else {
        // A neighbour, or one step off the board at the edge.
        cellX += dx;
        cellY += dy;
    }
    // One draw shifts both axes by at most 0.3 of the cell spacing, so the point stays nearer to
    // its own cell than to the next one.
    const float jitter = std::uniform_real_distribution<float>(-0.3f, 0.3f)(random) * Grid::kCellSpacing;
    const Vector2 world = grid->GetWorldPosition(cellX, cellY);
    return session.Backend().WorldToScreen(Vector3(world.x + jitter, world.y - jitter));
}

// A press is followed by moves and idle frames until a release. While the pointer is down, a frame
// drags with chance 0.45, releases with 0.55 * 0.8 = 0.44 and does nothing with the remaining
// 0.11.
void InputStorm::Input(Phase phase) {
    HeadlessBackend& backend = session.Backend();
    if (!pressed) {
        pressPoint = Chance(0.7) ? BoardPoint() : AnyPoint();
        backend.PressAt(pressPoint);
        pressed = true;
        ++counts.presses;
        if (phase == Phase::Busy) ++counts.pressesWhileBusy;
        if (phase == Phase::Paused) ++counts.pressesWhilePaused;
        if (phase == Phase::Decided) ++counts.pressesOnGameOver;
        // Counted on top of the phase, so one press can appear both here and as a press while
        // busy.
        if (reshuffleFramesLeft > 0) ++counts.pressesInReshuffle;
        return;
    }
    if (Chance(0.45)) {
        static constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        const auto& step = kSteps[std::uniform_int_distribution<int>(0, 3)(random)];
        backend.MoveTo(Chance(0.8) ? BoardPoint(step[0], step[1]) : AnyPoint());
        ++counts.drags;
    } else if (Chance(0.8)) {
        // Letting go where it was pressed is a tap: what presses a button.
        backend.ReleaseAt(Chance(0.3) ? pressPoint : Chance(0.9) ? BoardPoint(0, 0) : AnyPoint());
        pressed = false;
        ++counts.releases;
    }
}

// Compares the piece in each cell with the frame before. The old pointers are only compared, never
// followed, since their pieces may be gone by now.
void InputStorm::WatchForReshuffle(const Grid& grid) {
    std::vector<const GamePiece*> cells;
    for (const auto& column : grid.pieces)
        for (const auto& piece : column) cells.push_back(piece.Get());
    if (cells.size() == lastCells.size()) {
        int moved = 0;
        for (std::size_t i = 0; i < cells.size(); ++i) moved += cells[i] != lastCells[i];
        // The same pieces, many of them in new cells: a swap moves two, a fill brings new ones.
        if (moved > 4) {
            sortedNow = cells;
            sortedLast = lastCells;
            std::sort(sortedNow.begin(), sortedNow.end());
            std::sort(sortedLast.begin(), sortedLast.end());
            // Equal sorted lists mean that no piece came or went, which tells a rearranged board
            // from a refilled one.
            if (sortedNow == sortedLast) {
                ++counts.reshuffles;
                reshuffleFramesLeft = kReshuffleWindowFrames;
            }
        }
    }
    // Stored even when the sizes differ, so the first call, or a board of another size, just sets
    // the base for the next comparison.
    lastCells = std::move(cells);
}

// Colours by (x + 2y) mod n leave no swap that lines up three for n >= 4; the board's own
// hint search confirms it before the board is asked to look for a move.
bool InputStorm::DealBoardWithoutMoves(Grid& grid) {
    // With 5 colours, cell (1, 2) gets (1 + 4) % 5 = 0. With 2 colours, x + 2y leaves x % 2, so a
    // whole column has one colour, and the check below then refuses the deal.
    const int colours = std::clamp(grid.colorCount, 1, 5);
    for (int x = 0; x < grid.xDim; ++x)
        for (int y = 0; y < grid.yDim; ++y) {
            GamePiece* piece = grid.PieceAt(x, y);
            // Only normal coloured pieces are repainted; the others stay and may still allow a
            // move, which is why the result is searched.
            if (!piece || piece->Type() != PieceType::NORMAL || !piece->IsColored()) continue;
            piece->ColorComponent()->SetColor(static_cast<ColorType>((x + 2 * y) % colours));
        }
    for (int x = 0; x < grid.xDim; ++x)
        for (int y = 0; y < grid.yDim; ++y) {
            GamePiece* piece = grid.PieceAt(x, y);
            if (!piece) continue;
            if (!grid.GetMatch(piece, x, y).empty() || !grid.GetHintMatch(x, y).empty()) return false;
        }
    // As after a move: the board settles, finds no move and rearranges its pieces.
    grid.StartSequence(grid.Fill());
    return true;
}

void InputStorm::Provoke(Phase phase) {
    // Acts only on a board at rest with the pointer up, so that the new colours do not land in the
    // middle of a fill or a drag.
    if (phase != Phase::Ready || pressed) return;
    Grid* grid = session.Board();
    if (!grid) return;
    if (counts.frames - lastMoveless >= kMovelessEveryFrames) {
        // Set before the deal is tried, so a refused deal also waits the full interval before the
        // next attempt.
        lastMoveless = counts.frames;
        if (DealBoardWithoutMoves(*grid)) ++counts.movelessBoardsDealt;
    } else if (counts.frames - lastPause >= kPauseEveryFrames) {
        lastPause = counts.frames;
        std::string ignored;
        if (session.Click("GamePause.OnPauseClick", ignored)) ++counts.pausesOpened;
    }
}

bool InputStorm::Frame(std::string& error) {
    session.RunFrames(1);
    ++counts.frames;
    // Counted down before the watch below may set it again, so a new window covers the next 30
    // inputs in full.
    if (reshuffleFramesLeft > 0) --reshuffleFramesLeft;
    const Phase phase = Now();
    // Needs lastPhase from the frame before, so lastPhase is updated only afterwards. The first
    // frame of a phase counts as 0.
    phaseFrames = phase == lastPhase ? phaseFrames + 1 : 0;
    if (phase == Phase::Decided && lastPhase != Phase::Decided) ++counts.gamesDecided;
    lastPhase = phase;
    if (const Grid* grid = session.Board(); grid && phase != Phase::OffBoard) WatchForReshuffle(*grid);
    busyFrames = phase == Phase::Busy ? busyFrames + 1 : 0;
    counts.longestBusyFrames = std::max(counts.longestBusyFrames, busyFrames);
    if (busyFrames > kBusyLimitFrames) {
        error = "level " + std::to_string(levelId) + ": the board took no input for a minute at frame " +
                std::to_string(session.Frame());
        return false;
    }
    return true;
}

bool InputStorm::Run(int frames, std::string& error) {
    for (int i = 0; i < frames; ++i) {
        const Phase phase = Now();
        if ((phase == Phase::OffBoard && phaseFrames > kOffBoardFrames) ||
            (phase == Phase::Decided && phaseFrames > kDecidedFrames)) {
            // Lets go first, so the reopened level does not start with a pointer held down from
            // the old one.
            if (pressed) session.Backend().ReleaseAt(AnyPoint());
            pressed = false;
            session.OpenLevel(levelId);
            ++counts.reopened;
            phaseFrames = 0;
            // This turn is used up without stepping a frame, so a run with reopened levels or
            // closed pauses steps fewer frames than asked for.
            continue;
        }
        if (phase == Phase::Paused && phaseFrames > kPausedFrames) {
            std::string ignored;
            if (pressed) session.Backend().ReleaseAt(AnyPoint());
            pressed = false;
            session.Click("GamePause.OnPlayClick", ignored);
            // Restarts the wait, so if the pause is still open, the next click comes only after
            // the full limit again.
            phaseFrames = 0;
            continue;
        }
        Provoke(phase);
        // The phase is read again because Provoke may have just opened the pause or set the board
        // moving, and the press has to be counted under the new phase.
        Input(Now());
        if (!Frame(error)) return false;
    }
    return true;
}

bool InputStorm::Decide(std::string& error) {
    if (pressed) session.Backend().ReleaseAt(AnyPoint());
    pressed = false;
    // Gives the game a frame to act on the release, which may itself leave the level or open an
    // overlay, before the phase is read.
    session.RunFrames(1);
    if (Now() == Phase::OffBoard) session.OpenLevel(levelId);
    std::string ignored;
    for (int move = 0; move < kDecideMoves; ++move) {
        if (Now() == Phase::Paused) {
            // Settling waits on game time, which a pause stops.
            session.Click("GamePause.OnPlayClick", ignored);
            session.RunFrames(30);
            continue;
        }
        if (!session.Settle()) {
            error = "level " + std::to_string(levelId) + ": the board never came to rest after the storm";
            return false;
        }
        Grid* grid = session.Board();
        if (!grid) break;
        // Tested before choosing a move, so a level that the storm already decided passes without
        // a swap.
        if (grid->isGameOver) return true;
        if (std::optional<SimBot::Move> m = bot.Choose(*grid))
            session.Swap(m->fromX, m->fromY, m->toX, m->toY, ignored);
        else
            session.RunFrames(60);
    }
    // The last swap may have ended the game after the test inside the loop, so it is looked at
    // once more. A board that is gone counts as not decided.
    const Grid* grid = session.Board();
    if (grid && grid->isGameOver) return true;
    error = "level " + std::to_string(levelId) + ": not decided after the storm and " + std::to_string(kDecideMoves) +
            " greedy moves";
    return false;
}

std::string InputStorm::Describe() const {
    const Counts& c = counts;
    return std::to_string(c.frames) + " frames, " + std::to_string(c.presses) + " presses (" +
           std::to_string(c.pressesWhileBusy) + " while busy, " + std::to_string(c.pressesWhilePaused) +
           " paused, " + std::to_string(c.pressesOnGameOver) + " on game over, " + std::to_string(c.pressesInReshuffle) +
           " in a reshuffle), " + std::to_string(c.drags) + " drags, " + std::to_string(c.releases) + " releases, " +
           std::to_string(c.reshuffles) + " reshuffles (" +
           std::to_string(c.movelessBoardsDealt) + " boards dealt without a move), " + std::to_string(c.pausesOpened) +
           " pauses opened, " + std::to_string(c.gamesDecided) + " games decided, " +
           std::to_string(c.reopened) + " reopened, longest busy " + std::to_string(c.longestBusyFrames) + " frames";
}
