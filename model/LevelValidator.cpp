/*
 * Checks a catalogue of levels and appends messages to one result: errors for what a level must
 * not have, warnings for what is legal but doubtful. Ids are compared across the whole list first;
 * then a short-lived checker takes one level at a time and confirms the board's size and shape
 * before it looks at cells by position. Questions about movement share one flood fill that starts
 * at the spawners and follows falls and diagonal slides. A faulty field does not end the pass, so
 * one run can report several problems per level.
 */
#include "model/LevelValidator.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <deque>
#include <map>

namespace {

// CheckSize and Run spell these limits out as 9 and 5 in their messages, so a change here needs
// the same change there.
constexpr int kMaxDim = 9;
constexpr int kMaxColors = 5;
constexpr int kMaxMoves = 100000;

// Cells that no piece ever stands in. EMPTY is not among them, because it marks a free cell that a
// piece can fill.
bool Blocks(PieceType type) {
    return type == PieceType::SPACE || type == PieceType::SPAWN || type == PieceType::EXIT;
}

// A cell that a falling piece can enter once it is free: everything but holes,
// spawners and exits (ice balls and pieces leave when cleared).
bool CanHoldPiece(PieceType type) { return !Blocks(type) && type != PieceType::COUNT; }

// Kinds that stay in place and so let pieces slide diagonally past them.
bool Immovable(PieceType type) { return Blocks(type) || type == PieceType::BUBBLE; }

// The kinds an OBSTACLE goal may list. Holes, spawners, exits, EMPTY, COUNT and SEASHELLS fall to
// the default and are refused, as would a kind added later without a case here.
bool Clearable(PieceType type) {
    switch (type) {
    case PieceType::NORMAL:
    case PieceType::BUBBLE:
    case PieceType::ROW_CLEAR:
    case PieceType::COLUMN_CLEAR:
    case PieceType::RAINBOW:
        return true;
    default:
        return false;
    }
}

// Collects the messages of one level under "<file>: level <id> (entry <n>): <field>: ".
class LevelCheck {
public:
    // The level, the source name and the result are kept by reference, so all three must outlive
    // the checker.
    LevelCheck(const LevelModel& level, int position, const std::set<std::string>* keys, const std::string& source,
               LevelLoadResult& result)
        : m(level), position(position), keys(keys), source(source), result(result) {}

    // Field checks come first because they need no valid board.
    void Run() {
        CheckKind();
        CheckStars();
        WarnStarlessWins();
        const bool sizeOk = CheckSize();
        // With one colour every three pieces in a row are a line: the board never settles.
        if (m.colorCount < 2 || m.colorCount > kMaxColors)
            Error("colorCount", "must be from 2 to 5 (one colour matches itself forever), found " +
                                    std::to_string(m.colorCount));
        if (sizeOk && m.xDim == 1 && m.yDim == 1) Error("xDim", "a 1 x 1 board has nothing to swap with and never settles");
        // The cell checks trust xDim and yDim, so they run only after both the size and the row
        // lengths hold. With a bad size the shape check is skipped too, as it would compare the
        // rows with a number already reported as wrong.
        if (sizeOk && CheckLayoutShape()) {
            CheckLayoutCells();
            CheckLineRoom();
            CheckReach();
            CheckGoalAgainstBoard();
        }
        // Runs even when the board is faulty: it reads only the goal lists and colorCount, never a
        // cell.
        CheckGoalEntries();
    }

private:
    std::string Prefix() const {
        return source + ": level " + std::to_string(m.levelId) + " (entry " + std::to_string(position) + "): ";
    }
    void Error(const std::string& field, const std::string& what) {
        result.errors.push_back(Prefix() + field + ": " + what);
    }
    void Warning(const std::string& field, const std::string& what) {
        result.warnings.push_back(Prefix() + field + ": " + what);
    }
    // Without a key set each field counts as given, so an absent number is then judged by its
    // value, 0, and not called missing.
    bool Given(const std::string& field) const { return !keys || keys->count(field) > 0; }
    std::string Kind() const { return ToString(m.type); }

    // Gives at most one error: a field that is missing is not also reported for holding 0.
    void NeedPositive(const std::string& field, int value) {
        if (!Given(field))
            Error(field, "missing (a " + Kind() + " level needs it)");
        else if (value <= 0)
            Error(field, "must be above 0 for a " + Kind() + " level, found " + std::to_string(value));
    }

    // The moves left at a win pay a bonus each; it must fit the score.
    void NeedMoves() {
        // A value of 0 or below cannot exceed kMaxMoves as well, so a given numMoves gets one
        // error at most.
        NeedPositive("numMoves", m.numMoves);
        if (m.numMoves > kMaxMoves)
            Error("numMoves", "must be at most " + std::to_string(kMaxMoves) + " (the bonus for moves left must fit the score), found " +
                                  std::to_string(m.numMoves));
    }

    // Takes the emptiness and not the list itself, because the goal lists hold different element
    // types.
    void NeedList(const std::string& field, bool empty) {
        if (!Given(field))
            Error(field, "missing (a " + Kind() + " level needs it)");
        else if (empty)
            Error(field, "must not be empty for a " + Kind() + " level");
    }

    // Demands just the fields that the record's goal kind uses; fields of other kinds may be
    // absent or hold anything.
    void CheckKind() {
        switch (m.type) {
        case LevelType::TIMER:
            NeedPositive("timeInSeconds", m.timeInSeconds);
            NeedPositive("targetScore", m.targetScore);
            break;
        case LevelType::MOVES:
            NeedMoves();
            NeedPositive("targetScore", m.targetScore);
            break;
        case LevelType::OBSTACLE:
            NeedMoves();
            NeedList("obstacleTypes", m.obstacleTypes.empty());
            break;
        case LevelType::SEASHELL:
            NeedMoves();
            NeedList("seashellCount", m.seashellCount.empty());
            break;
        case LevelType::BUBBLE:
            NeedMoves();
            NeedList("bubbleCount", m.bubbleCount.empty());
            break;
        // The enum can carry a number that names no kind, and such a record ends up here.
        default:
            Error("type", "unknown goal kind " + std::to_string(static_cast<int>(m.type)));
        }
    }

    // Only a win with a star is stored and unlocks the next level.
    void WarnStarlessWins() {
        // With targetScore 1000 and score1Star 1500, a win at 1200 earns no star. A target of 0 or
        // below is left out, since CheckKind has already reported it.
        if ((m.type == LevelType::MOVES || m.type == LevelType::TIMER) && m.targetScore > 0 &&
            m.score1Star > m.targetScore)
            Warning("score1Star", "above targetScore (" + std::to_string(m.targetScore) +
                                      "): a win below it earns no star and unlocks nothing");
        // The result is 0 for MOVES and TIMER levels, which keeps this second warning away from
        // the kinds that the first one covers.
        const int least = LeastCollectionWin();
        if (least > 0 && m.score1Star > least)
            Warning("score1Star", "above the " + std::to_string(least) +
                                      " points the goal itself scores: a win on the last move with no more "
                                      "earns no star and unlocks nothing");
    }

    // What completing a collection or obstacle goal scores by itself (the pieces' own
    // points, as the piece templates give them); 0 when the kind has a target instead.
    int LeastCollectionWin() const {
        // These repeat the points of the piece templates and must change with them, or the star
        // warning is measured against a wrong score.
        constexpr int kNormal = 10, kLineClear = 20, kRainbow = 30, kIceBall = 20, kSeashell = 50;
        // Counts come from the file: add in 64 bits and stop at the largest int.
        std::int64_t least = 0;
        // A negative count adds nothing. The product is formed in 64 bits before the cap:
        // 2000000000 seashells at 50 points make 100000000000, which is then held at 2147483647.
        const auto add = [&least](std::int64_t points, int count) {
            least = std::min<std::int64_t>(least + points * std::max(count, 0), std::numeric_limits<int>::max());
        };
        if (m.type == LevelType::BUBBLE)
            for (const BubbleCount& glass : m.bubbleCount) add(kNormal, glass.count);
        if (m.type == LevelType::SEASHELL)
            for (const SeashellCount& goal : m.seashellCount) add(kSeashell, goal.count);
        // Glass and seashell sums are complete here, and a kind with a target leaves with 0. Only
        // OBSTACLE levels go on to count cells.
        if (m.type != LevelType::OBSTACLE) return static_cast<int>(least);
        // Three ice balls on the board give 3 x 20 = 60, and the one piece that must pop beside
        // them adds 10. The least win is 70, so a score1Star of 100 draws the warning.
        bool iceBalls = false;
        for (PieceType kind : m.obstacleTypes)
            for (int x = 0; x < m.xDim; ++x)
                for (int y = 0; y < m.yDim; ++y) {
                    if (m.CellAt(x, y) != kind) continue;
                    iceBalls = iceBalls || kind == PieceType::BUBBLE;
                    add(kind == PieceType::BUBBLE                                      ? kIceBall
                        : kind == PieceType::RAINBOW                                   ? kRainbow
                        : kind == PieceType::ROW_CLEAR || kind == PieceType::COLUMN_CLEAR ? kLineClear
                                                                                       : kNormal,
                        1);
                }
        // An ice ball only goes when a piece beside it pops.
        if (iceBalls) add(kNormal, 1);
        return static_cast<int>(least);
    }

    // Thresholds must rise strictly: 1000, 1000, 2000 gives one error, for score2Star.
    void CheckStars() {
        const char* names[] = {"score1Star", "score2Star", "score3Star"};
        const int values[] = {m.score1Star, m.score2Star, m.score3Star};
        // Each threshold gets one error at most. If score1Star is missing and reads as 0, a
        // score2Star of 500 still passes, so one gap does not cause a chain of errors.
        for (int i = 0; i < 3; ++i) {
            if (!Given(names[i]))
                Error(names[i], "missing (every level needs its star thresholds)");
            else if (values[i] <= 0)
                Error(names[i], "must be above 0, found " + std::to_string(values[i]));
            else if (i > 0 && values[i] <= values[i - 1])
                Error(names[i], "must be above " + std::string(names[i - 1]) + " (" + std::to_string(values[i - 1]) +
                                    "), found " + std::to_string(values[i]));
        }
    }

    // Looks at both dimensions before answering, so a bad xDim does not hide a bad yDim.
    bool CheckSize() {
        bool ok = true;
        for (auto [field, value] : {std::pair{"xDim", m.xDim}, std::pair{"yDim", m.yDim}})
            if (value < 1 || value > kMaxDim) {
                Error(field, "must be from 1 to 9, found " + std::to_string(value));
                ok = false;
            }
        return ok;
    }

    // Names a row both as the file counts it and as the board does: r = 3 gives "row 3 (board row
    // 2)".
    static std::string RowName(int r) {
        if (r == 0) return "row 0 (header)";
        return "row " + std::to_string(r) + " (board row " + std::to_string(r - 1) + ")";
    }
    // Takes board coordinates, so the header row is y = -1 and becomes row 0.
    std::string CellName(int x, int y) const { return RowName(y + 1) + ", column " + std::to_string(x); }

    // A board with yDim 9 needs 10 rows. Once this returns true, each cell from the header to the
    // last board row is backed by a stored entry.
    bool CheckLayoutShape() {
        const int rows = static_cast<int>(m.initialPieces.size());
        bool ok = true;
        if (rows != m.yDim + 1) {
            Error("initialPieces", "needs yDim + 1 = " + std::to_string(m.yDim + 1) +
                                       " rows (a header row, then one per board row), found " + std::to_string(rows));
            ok = false;
        }
        // Walks the rows that are there and not the number expected, so wrong row lengths are
        // reported even when the row count is wrong too.
        for (int r = 0; r < rows; ++r) {
            const int cells = static_cast<int>(m.initialPieces[static_cast<std::size_t>(r)].row.size());
            if (cells != m.xDim) {
                Error("initialPieces", RowName(r) + ": needs xDim = " + std::to_string(m.xDim) + " cells, found " +
                                           std::to_string(cells));
                ok = false;
            }
        }
        return ok;
    }

    // The same stray entry weighs differently by place: COUNT in the header is only a warning,
    // while on the board it is an error.
    void CheckLayoutCells() {
        for (int x = 0; x < m.xDim; ++x) {
            const PieceType header = m.CellAt(x, -1);
            // EMPTY and SPACE are accepted as filler for header columns without a spawner.
            if (header != PieceType::SPAWN && header != PieceType::EMPTY && header != PieceType::SPACE)
                Warning("initialPieces", CellName(x, -1) + ": " + ToString(header) +
                                             " has no effect in the header row (only spawners do)");
            for (int y = 0; y < m.yDim; ++y)
                if (m.CellAt(x, y) == PieceType::COUNT)
                    Error("initialPieces", CellName(x, y) + ": COUNT cannot be placed on a board");
        }
    }

    // A line needs three cells side by side that can hold pieces; a board without them
    // would only ever reshuffle.
    void CheckLineRoom() {
        // Answers false outside the board, so the tests below can look two cells ahead at the
        // right and bottom edges.
        const auto holds = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < m.xDim && y < m.yDim && CanHoldPiece(m.CellAt(x, y));
        };
        std::string cells;
        int count = 0;
        for (int y = 0; y < m.yDim; ++y)
            for (int x = 0; x < m.xDim; ++x) {
                if (!holds(x, y)) continue;
                // Looking right and down is enough, because a line is found from its leftmost or
                // topmost cell. One such place settles the question for the whole board.
                if ((holds(x + 1, y) && holds(x + 2, y)) || (holds(x, y + 1) && holds(x, y + 2))) return;
                // The first six cells are named while the count goes on, so with eight cells the
                // message lists six and ends in " ...".
                if (count++ < 6) cells += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
            }
        Error("initialPieces", "no three cells in a row or column can hold pieces, so no swap can ever make a line; "
                               "the cells that hold pieces, at (x,y):" +
                                   (count == 0 ? std::string(" none") : cells) + (count > 6 ? " ..." : ""));
    }

    // Reports cells that could hold a piece but that no fall or slide from a spawner leads to.
    void CheckReach() {
        const auto reach = LevelValidator::ReachableCells(m);
        bool anySpawner = false;
        // Starts at -1 because spawners usually sit in the header row, which the board rows do not
        // include.
        for (int x = 0; x < m.xDim; ++x)
            for (int y = -1; y < m.yDim; ++y) anySpawner = anySpawner || m.CellAt(x, y) == PieceType::SPAWN;
        // Stops here because without a spawner nothing is reached, and the second warning would
        // merely list each cell that can hold a piece.
        if (!anySpawner) {
            Warning("initialPieces", "no spawner: the board is never refilled");
            return;
        }
        std::string unreached;
        int count = 0;
        for (int y = 0; y < m.yDim; ++y)
            for (int x = 0; x < m.xDim; ++x)
                if (CanHoldPiece(m.CellAt(x, y)) && !reach[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]) {
                    if (count++ < 6) unreached += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
                }
        if (count > 0)
            Warning("initialPieces", std::to_string(count) + " board cell(s) no spawner reaches, at (x,y):" +
                                         unreached + (count > 6 ? " ..." : ""));
    }

    // Needs a checked layout. TIMER, MOVES and BUBBLE goals ask nothing of the cells here.
    void CheckGoalAgainstBoard() {
        if (m.type == LevelType::SEASHELL) {
            // Trap warnings would add nothing when no seashell can leave at all, so they are given
            // only once an exit can be reached.
            if (!LevelValidator::SeashellCanExit(m))
                Error("initialPieces", "a SEASHELL level needs a spawner whose pieces can reach a cell above an exit (E)");
            else
                WarnSeashellTraps();
        }
        if (m.type == LevelType::OBSTACLE) {
            // Only zero or not zero matters in this sum. An empty obstacleTypes also gives zero,
            // but NeedList has reported it, so it is left out below.
            int obstacles = 0;
            for (int x = 0; x < m.xDim; ++x)
                for (int y = 0; y < m.yDim; ++y)
                    obstacles += static_cast<int>(
                        std::count(m.obstacleTypes.begin(), m.obstacleTypes.end(), m.CellAt(x, y)));
            if (!m.obstacleTypes.empty() && obstacles == 0)
                Error("initialPieces", "an OBSTACLE level needs at least one obstacle of the listed kinds on the board");
        }
    }

    // A seashell only leaves through an exit, and only falls or slides; where it can
    // come to rest with nothing below but a hole or the board's edge, only a lucky
    // sideways swap frees it.
    void WarnSeashellTraps() {
        const auto reach = LevelValidator::ReachableCells(m);
        std::string traps;
        int count = 0;
        for (int y = 0; y < m.yDim; ++y)
            for (int x = 0; x < m.xDim; ++x) {
                if (!reach[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]) continue;
                // The bottom row is treated as lying on a hole, so a seashell resting there counts
                // as stuck.
                const PieceType below = y + 1 < m.yDim ? m.CellAt(x, y + 1) : PieceType::SPACE;
                // An exit below lets the seashell out, and a cell that can hold a piece may become
                // free later; neither is a trap.
                if (below == PieceType::EXIT || CanHoldPiece(below)) continue;
                // One possible slide to either side is enough to move on. In the bottom row
                // CanSlide is false both ways, so a reached cell there is always listed.
                if (LevelValidator::CanSlide(m, x, y, -1) || LevelValidator::CanSlide(m, x, y, +1)) continue;
                if (count++ < 6) traps += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
            }
        if (count > 0)
            Warning("initialPieces", "seashells can get stuck at (x,y):" + traps + (count > 6 ? " ..." : ""));
    }

    // Checks the entries of the list that belongs to the goal kind, numbering them from 1 in the
    // messages.
    void CheckGoalEntries() {
        if (m.type == LevelType::OBSTACLE)
            for (std::size_t i = 0; i < m.obstacleTypes.size(); ++i)
                if (!Clearable(m.obstacleTypes[i]))
                    Error("obstacleTypes", "entry " + std::to_string(i + 1) + ": " + ToString(m.obstacleTypes[i]) +
                                               " can never be cleared");
        if (m.type == LevelType::BUBBLE)
            for (std::size_t i = 0; i < m.bubbleCount.size(); ++i) {
                const BubbleCount& glass = m.bubbleCount[i];
                const std::string where = "entry " + std::to_string(i + 1) + ": ";
                const int color = static_cast<int>(glass.colorType);
                // Colours are dealt from number 0 upwards: with colorCount 3 the numbers 0, 1 and
                // 2 pass and 3 is an error.
                if (color < 0 || color >= m.colorCount)
                    Error("bubbleCount", where + "colour " + ToString(glass.colorType) +
                                             " is not dealt on this board (colorCount " +
                                             std::to_string(m.colorCount) + " deals the first " +
                                             std::to_string(m.colorCount) + " of Yellow, Pink, Blue, Green, Purple)");
                if (glass.count <= 0)
                    Error("bubbleCount", where + "count must be above 0, found " + std::to_string(glass.count));
                // Searches earlier entries only and stops at the first match, so a colour listed
                // three times gives two warnings, both naming its first entry.
                for (std::size_t j = 0; j < i; ++j)
                    if (m.bubbleCount[j].colorType == glass.colorType) {
                        Warning("bubbleCount", where + ToString(glass.colorType) + " is listed already (entry " +
                                                   std::to_string(j + 1) + "): its glasses fill one after the other");
                        break;
                    }
            }
        if (m.type == LevelType::SEASHELL)
            for (std::size_t i = 0; i < m.seashellCount.size(); ++i) {
                const SeashellCount& goal = m.seashellCount[i];
                const std::string where = "entry " + std::to_string(i + 1) + ": ";
                const int kind = static_cast<int>(goal.seashellType);
                // Relies on Conch having the highest number; a kind added after it would be
                // refused until this bound moves.
                if (kind < 0 || kind > static_cast<int>(SeashellType::Conch))
                    Error("seashellCount", where + "unknown seashell kind " + std::to_string(kind));
                if (goal.count <= 0)
                    Error("seashellCount", where + "count must be above 0, found " + std::to_string(goal.count));
            }
    }

    const LevelModel& m;
    int position;
    // Null when the caller does not know which fields were given.
    const std::set<std::string>* keys;
    const std::string& source;
    LevelLoadResult& result;
};

// An id must equal its 1-based position. Ids 1, 2, 2, 4 give one error, at entry 3, while 1, 3, 4
// give errors at entries 2 and 3, because a gap shifts all that follows.
void CheckIds(const std::vector<LevelModel>& levels, const std::string& source, LevelLoadResult& result) {
    std::map<int, int> firstPosition;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const int position = static_cast<int>(i + 1);
        const int id = levels[i].levelId;
        const std::string where = source + ": level " + std::to_string(id) + " (entry " + std::to_string(position) + "): levelId: ";
        // emplace leaves an existing entry alone, so further repeats still point to the first
        // position. Ids out of order are recorded as well, which lets a later repeat of them be
        // found.
        auto [seen, fresh] = firstPosition.emplace(id, position);
        if (!fresh)
            result.errors.push_back(where + "used twice (first at entry " + std::to_string(seen->second) + ")");
        else if (id != position)
            result.errors.push_back(where + "ids must run 1, 2, 3 ... in order without gaps; expected " +
                                    std::to_string(position));
    }
}

}  // namespace

// Appends to the result and leaves messages already in it untouched.
void LevelValidator::Check(const std::vector<LevelModel>& levels, const std::vector<std::set<std::string>>* givenKeys,
                           const std::vector<bool>* readable, const std::string& sourceName, LevelLoadResult& result) {
    if (levels.empty()) {
        result.errors.push_back(sourceName + ": levels: holds no level");
        return;
    }
    // Covers unreadable levels too; leaving them out would shift the positions that later ids are
    // compared with.
    CheckIds(levels, sourceName, result);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // An unreadable level is skipped because its fields may not hold what the file says. A
        // list shorter than the levels leaves the rest treated as readable, and likewise as having
        // no key set.
        if (readable && i < readable->size() && !(*readable)[i]) continue;
        const std::set<std::string>* keys = givenKeys && i < givenKeys->size() ? &(*givenKeys)[i] : nullptr;
        LevelCheck(levels[i], static_cast<int>(i + 1), keys, sourceName, result).Run();
    }
}

// A breadth-first flood fill; the result is indexed [x][y], column first. Ice balls do not stop
// it, since their cells become free when cleared.
std::vector<std::vector<bool>> LevelValidator::ReachableCells(const LevelModel& level) {
    const int w = level.xDim, h = level.yDim;
    // A negative dimension becomes an empty grid here; converted directly to size_t it would ask
    // for an enormous one.
    std::vector<std::vector<bool>> reach(static_cast<std::size_t>(std::max(w, 0)),
                                         std::vector<bool>(static_cast<std::size_t>(std::max(h, 0)), false));
    std::deque<std::pair<int, int>> open;
    // Cells are marked before they are queued, so each enters the queue once at most and the loop
    // below must end.
    auto visit = [&](int x, int y) {
        if (x < 0 || x >= w || y < 0 || y >= h) return;
        auto& column = reach[static_cast<std::size_t>(x)];
        if (column[static_cast<std::size_t>(y)] || !CanHoldPiece(level.CellAt(x, y))) return;
        column[static_cast<std::size_t>(y)] = true;
        open.emplace_back(x, y);
    };
    // A spawner in layout row a feeds board cell (x, a): the header feeds the top row,
    // a spawner on the board feeds the cell below it.
    for (int x = 0; x < w; ++x)
        for (int y = -1; y < h; ++y)
            if (level.CellAt(x, y) == PieceType::SPAWN) visit(x, y + 1);
    while (!open.empty()) {
        // Copies the pair, so the coordinates stay valid after pop_front.
        auto [x, y] = open.front();
        open.pop_front();
        visit(x, y + 1);
        for (int d : {-1, +1})
            if (CanSlide(level, x, y, d)) visit(x + d, y + 1);
    }
    return reach;
}

// For a piece at (1,2) and d = +1 the target is (2,3), and the search looks at (2,2), (2,1) and
// (2,0). A hole or an ice ball in one of them allows the slide; with ordinary pieces in all three
// the answer is false.
bool LevelValidator::CanSlide(const LevelModel& level, int x, int y, int d) {
    const int c = x + d;
    // Rejects targets beyond the sides or below the last row before any cell is read.
    if (c < 0 || c >= level.xDim || y + 1 >= level.yDim || !CanHoldPiece(level.CellAt(c, y + 1))) return false;
    // Only past something that stays put above the target: a column fed from above
    // fills straight down instead.
    for (int k = y; k >= 0; --k)
        if (Immovable(level.CellAt(c, k))) return true;
    return false;
}

// Depends on the layout alone, not on the seashell goals. The loop pairs each cell with the one
// below it, so an exit in the top board row never counts.
bool LevelValidator::SeashellCanExit(const LevelModel& level) {
    const auto reach = ReachableCells(level);
    for (int x = 0; x < level.xDim; ++x)
        for (int y = 0; y + 1 < level.yDim; ++y)
            if (reach[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] &&
                level.CellAt(x, y + 1) == PieceType::EXIT)
                return true;
    return false;
}
