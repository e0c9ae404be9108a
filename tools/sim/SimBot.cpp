/*
 * Scores the swaps a settled board offers, picks one and repeats until the level is decided. Play
 * opens a session of its own and hands it to PlayIn, which loops over thinking, choosing, swapping
 * and settling. Choose takes the scored swaps from ValidMoves, which asks MatchValue what the
 * resulting matches are worth. Scoring exchanges two grid cells for a moment, so nothing else may
 * read the grid meanwhile.
 */
#include "tools/sim/SimBot.h"

#include "board/BoardColors.h"
#include "board/GamePiece.h"
#include "board/Grid.h"
#include "level_ui/HUD.h"
#include "levels/Level.h"
#include "levels/LevelBubble.h"
#include "board/ColorPiece.h"
#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>

namespace {
bool IsLineClearer(PieceType t) { return t == PieceType::ROW_CLEAR || t == PieceType::COLUMN_CLEAR; }
bool IsSpecial(PieceType t) { return IsLineClearer(t) || t == PieceType::RAINBOW; }

// What standing in the other's cell would make of a match, as greedy values it.
int MatchValue(const Grid& grid, const LevelBubble* glasses, const Grid::PieceList& match) {
    if (match.empty()) return 0;
    const int size = static_cast<int>(match.size());
    // Ten points a piece, and the two size bonuses add up: three plain pieces give 30, four give
    // 40 + 40 = 80, five give 50 + 40 + 60 = 150.
    int value = size * 10;
    if (size >= 4) value += 40;
    if (size >= 5) value += 60;
    int water = 0;
    for (GamePiece* piece : match) {
        if (!piece) continue;
        if (IsSpecial(piece->Type())) value += 50;
        if (const ColorPiece* color = piece->ColorComponent()) {
            water += color->WaterLevel();
            if (glasses && std::find(glasses->bubbleListCopy.begin(), glasses->bubbleListCopy.end(), color->Color()) !=
                               glasses->bubbleListCopy.end())
                value += 15;
        }
        // A bubble counts once for each matched piece beside it, so one that touches two of them
        // adds 50.
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            GamePiece* next = grid.PieceAt(piece->X() + dx, piece->Y() + dy);
            if (next && next->Type() == PieceType::BUBBLE) value += 25;
        }
    }
    if (water >= 100) value += 30;
    return value;
}

// Swaps the two grid slots and nothing else: the pieces are not told. A second call with the same
// cells undoes the first.
void Exchange(Grid& grid, int x1, int y1, int x2, int y2) {
    std::swap(grid.pieces[static_cast<std::size_t>(x1)][static_cast<std::size_t>(y1)],
              grid.pieces[static_cast<std::size_t>(x2)][static_cast<std::size_t>(y2)]);
}
}  // namespace

std::vector<SimBot::Move> SimBot::ValidMoves(const Grid& constGrid) {
    // The test swap exchanges two cells and puts them back before returning.
    Grid& grid = const_cast<Grid&>(constGrid);
    std::vector<Move> moves;
    const LevelBubble* glasses = dynamic_cast<const LevelBubble*>(grid.level.Get());
    // Most swaps line nothing up: the colours alone tell, before any piece is touched.
    BoardColors colors;
    colors.Read(grid);
    // Every cell takes part in up to four swaps: what each holds is read once.
    struct Cell {
        GamePiece* piece = nullptr;
        const ColorPiece* colour = nullptr;
        PieceType type = PieceType::EMPTY;
    };
    const int width = std::max(grid.xDim, 0), height = std::max(grid.yDim, 0);
    std::vector<Cell> cells(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const auto cellAt = [&](int x, int y) -> Cell& { return cells[static_cast<std::size_t>(x * height + y)]; };
    // Cells without a movable piece keep a null piece, and the loop below skips any swap with such
    // a cell.
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (GamePiece* p = grid.PieceAt(x, y); p && p->IsMovable()) cellAt(x, y) = {p, p->ColorComponent(), p->Type()};
    const auto linesUp = [&](const Cell& c, int atX, int atY, int fromX, int fromY) {
        // The cell left behind is passed with the code of the target cell, which is what the swap
        // would put there, so the board need not change for the test.
        return c.colour && colors.LinesUp(atX, atY, c.colour->Color(), {fromX, fromY, colors.CodeAt(atX, atY)});
    };
    Grid::PieceList match;  // every weighed swap's match, in one buffer
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const Cell& a = cellAt(x, y);
            if (!a.piece) continue;
            // Looking only towards higher x and y meets each neighbouring pair once.
            for (auto [dx, dy] : {std::pair{1, 0}, {0, 1}}) {
                const int nx = x + dx, ny = y + dy;
                if (nx >= width || ny >= height) continue;
                const Cell& b = cellAt(nx, ny);
                if (!b.piece) continue;
                int value = 0;
                const PieceType ta = a.type, tb = b.type;
                // A rainbow needs no match to be a move, except beside a seashell; two rainbows
                // give 150 + 100 = 250.
                if ((ta == PieceType::RAINBOW && tb != PieceType::SEASHELLS) ||
                    (tb == PieceType::RAINBOW && ta != PieceType::SEASHELLS))
                    value = 150 + (ta == tb ? 100 : 0);
                else if (IsLineClearer(ta) && IsLineClearer(tb))
                    value = 140;
                if (linesUp(a, nx, ny, x, y) || linesUp(b, x, y, nx, ny)) {
                    // Both pieces are weighed at their new cells before the exchange is undone; an
                    // exit in between would leave the board changed.
                    Exchange(grid, x, y, nx, ny);
                    grid.FindMatch(a.piece, nx, ny, match);
                    value += MatchValue(grid, glasses, match);
                    grid.FindMatch(b.piece, x, y, match);
                    value += MatchValue(grid, glasses, match);
                    Exchange(grid, x, y, nx, ny);
                }
                if (value > 0) moves.push_back({x, y, nx, ny, value});
            }
        }
    }
    return moves;
}

std::optional<SimBot::Move> SimBot::Choose(const Grid& grid) const {
    std::vector<Move> moves = ValidMoves(grid);
    if (moves.empty()) return std::nullopt;
    if (strategy == Strategy::Random) return moves[static_cast<std::size_t>(Random::Range(0, static_cast<int>(moves.size())))];
    int best = 0;
    for (const Move& m : moves) best = std::max(best, m.value);
    // Ties for the best value are settled by chance: with 30, 80 and 80 the draw is between the
    // last two.
    std::vector<Move> top;
    for (const Move& m : moves)
        if (m.value == best) top.push_back(m);
    return top[static_cast<std::size_t>(Random::Range(0, static_cast<int>(top.size())))];
}

SimBot::GameResult SimBot::Play(const SimSession::Options& options, int levelId) {
    // A throwaway game's settings are never read again: the disk would only slow it down.
    SimSession::Options own = options;
    own.settingsInMemory = own.dataDir.empty();
    // Only the results are reported: nobody sees the effects.
    own.unwatched = true;
    SimSession session(own);
    GameResult result = PlayIn(session, levelId);
    // PlayIn is not given the seed, so it is filled in here; a direct call to PlayIn leaves it 0.
    result.seed = options.seed;
    return result;
}

SimBot::GameResult SimBot::PlayIn(SimSession& session, int levelId) {
    GameResult result;
    result.levelId = levelId;
    session.OpenLevel(levelId);
    session.Settle();
    const double start = session.GameTime();
    // Rounds without a move count towards the limit too, so a board that stays stuck still ends
    // the loop.
    for (int move = 0; move < kMaxMoves; ++move) {
        Grid* grid = session.Board();
        if (!grid || grid->isGameOver) break;
        if (thinkSeconds > 0) session.RunIdle(thinkSeconds, fastIdle);
        // Time passes while thinking, so the level may end here; settling comes before the result
        // is read.
        if (grid->isGameOver || grid->gameOver) {
            session.Settle();
            break;
        }
        std::optional<Move> choice = Choose(*grid);
        if (!choice) {
            // No move: let the board reshuffle itself.
            session.RunFrames(60);
            session.Settle();
            continue;
        }
        std::string error;
        session.Swap(choice->fromX, choice->fromY, choice->toX, choice->toY, error);
        ++result.moves;
        session.Settle();
    }
    Grid* grid = session.Board();
    Level* goal = session.Goal();
    HUD* hud = session.Hud();
    // When the rounds run out first, finished and won are false and stars is 0, but the score is
    // still reported.
    result.finished = grid && grid->isGameOver;
    result.won = result.finished && goal && goal->IsWin();
    result.score = goal ? goal->CurrentScore() : 0;
    result.stars = result.won && hud ? hud->StarIdx() : 0;
    result.seconds = session.GameTime() - start;
    return result;
}
