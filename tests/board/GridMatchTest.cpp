// Match detection and resolution: lines and crossings, merging water levels, pops and
// the special pieces that matches leave.

#include "BoardFixture.h"

#include "board/BoardColors.h"
#include "board/ColorPiece.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>

namespace {

using Cells = std::vector<std::pair<int, int>>;
using Rows_ = std::vector<std::string>;

// Builds small boards from text rows and checks two entry points against them. GetMatch is treated
// as a pure query whose returned cells, and their order, are compared with a table.
// ClearAllValidMatches is run on a fresh board and judged by what it leaves in the cells and by
// the clears the fixture's recorder noted. Tests that loop over several boards call Teardown
// before the next Build, since they all share the fixture's one grid and recorder. The last test
// holds BoardColors to the same answers as GetMatch.
class GridMatchTest : public BoardTest {
protected:
    // Keeps the list's order, so comparing the result also checks the order in which pieces were
    // found. It reads each piece's own X and Y, which need not be the cell a match was asked
    // about.
    Cells CellsOf(const Grid::PieceList& list) const {
        Cells cells;
        for (const GamePiece* p : list) cells.emplace_back(p->X(), p->Y());
        return cells;
    }
    int CountType(PieceType type) const { return static_cast<int>(grid->GetPiecesOfType(type).size()); }
};

TEST_F(GridMatchTest, GetMatchFindsLinesAndOneCrossingInScanOrder) {
    struct Case {
        const char* name;
        Rows_ board;
        int x, y;
        Cells expected;  // empty: no match
    };
    // The expected order is the asked cell, then its line outward in one direction and then the
    // other, then the crossing line. From x 2 in a row of five that gives 2, 1, 0, 3, 4. A
    // crossing joins only with at least two more cells of its own: the lone piece beside a
    // column's foot is left out, while one on each side of the middle is taken in.
    const std::vector<Case> cases = {
        {"row of three from its left end", {"b b b"}, 0, 0, {{0, 0}, {1, 0}, {2, 0}}},
        {"row of three from the middle: left first", {"b b b"}, 1, 0, {{1, 0}, {0, 0}, {2, 0}}},
        {"column of three: up first", {"b", "b", "b"}, 0, 1, {{0, 1}, {0, 0}, {0, 2}}},
        {"row of five", {"b b b b b"}, 2, 0, {{2, 0}, {1, 0}, {0, 0}, {3, 0}, {4, 0}}},
        {"L: the corner's column joins", {"b . .", "b . .", "b b b"}, 0, 2, {{0, 2}, {1, 2}, {2, 2}, {0, 1}, {0, 0}}},
        {"T: the middle's column joins", {". b .", ". b .", "b b b"}, 0, 2, {{0, 2}, {1, 2}, {2, 2}, {1, 1}, {1, 0}}},
        {"plus: the row wins, then its own column", {". b .", "b b b", ". b ."}, 1, 1, {{1, 1}, {0, 1}, {2, 1}, {1, 0}, {1, 2}}},
        {"column with one beside its foot", {"b .", "b .", "b b"}, 0, 0, {{0, 0}, {0, 1}, {0, 2}}},
        {"column whose middle has a row of two", {". b .", "b b b", ". b ."}, 1, 0, {{1, 0}, {1, 1}, {1, 2}, {0, 1}, {2, 1}}},
        {"line clearers match like normal pieces", {"b Rb Cb"}, 0, 0, {{0, 0}, {1, 0}, {2, 0}}},
        {"2x2 square", {"b b", "b b"}, 0, 0, {}},
        {"two of a colour", {"b b p"}, 0, 0, {}},
        {"other colours end the line", {"b p b b"}, 2, 0, {}},
        {"broken by a rainbow", {"b W b b"}, 0, 0, {}},
        {"broken by a rainbow, other side", {"b W b b"}, 2, 0, {}},
        {"broken by a bubble", {"b O b b"}, 2, 0, {}},
        {"broken by a seashell", {"b H b b"}, 2, 0, {}},
        {"broken by a free cell", {"b . b b"}, 2, 0, {}},
        {"rainbows never match", {"W W W"}, 1, 0, {}},
        {"no colour, no match", {"O b b"}, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.board);
        EXPECT_EQ(CellsOf(grid->GetMatch(At(c.x, c.y), c.x, c.y)), c.expected);
        Teardown();
    }
}

TEST_F(GridMatchTest, GetMatchCountsThePieceAtTheGivenCellAndIgnoresWhatStandsThere) {
    Build({
        "b p y",
        "y b b",
    });
    GamePiece* blue = At(0, 0);
    // The blue piece stands at (0,0) but is weighed at (0,1), where a yellow stands. With the
    // blues at (1,1) and (2,1) it makes a row of three.
    const Grid::PieceList match = grid->GetMatch(blue, 0, 1);
    ASSERT_EQ(match.size(), 3u);
    EXPECT_EQ(match[0], blue);
    // The blue piece still reports (0,0) as its cell, so it is compared by pointer above and only
    // the other two by position.
    EXPECT_EQ(CellsOf({match[1], match[2]}), (Cells{{1, 1}, {2, 1}}));
    // The yellow weighed at (0,0) has at best one yellow below it, which is the piece itself in
    // its old cell, so the line is too short.
    EXPECT_TRUE(grid->GetMatch(At(0, 1), 0, 0).empty());
    EXPECT_TRUE(grid->GetMatch(nullptr, 0, 0).empty());
    EXPECT_EQ(Rows(), (Rows_{"b p y", "y b b"}));  // looking changes nothing
}

// A plain piece brings 20, so three of them merge to 60 and stay. One at 60 with two plain ones
// gives 60 + 20 + 20 = 100 and pops, wherever it stands in the row, while 40 + 20 + 20 = 80 does
// not.
TEST_F(GridMatchTest, MergingAddsTheWaterLevelsAndPopsAtOneHundred) {
    struct Case {
        Rows_ board;
        bool pops;
        int merged;
    };
    const std::vector<Case> cases = {
        {{"b b b", "O O O"}, false, 60},
        {{"b60 b b", "O O O"}, true, 100},
        {{"b b60 b", "O O O"}, true, 100},
        {{"b b b60", "O O O"}, true, 100},
        {{"b40 b b", "O O O"}, false, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board[0]);
        Build(c.board);
        std::vector<Ref<GameObject>> objects;
        // The references are taken before the clear because the merged pieces leave their cells at
        // once, while their objects live on for a while and can no longer be reached through the
        // board.
        for (int x = 0; x < 3; ++x) objects.emplace_back(At(x, 0)->GetGameObject());

        EXPECT_TRUE(grid->ClearAllValidMatches());
        int left = 0;
        for (int x = 0; x < 3; ++x) left += TypeAt(x, 0) == PieceType::EMPTY ? 0 : 1;
        if (c.pops) {
            EXPECT_EQ(left, 0);
            EXPECT_EQ(recorder->cleared, (std::vector<PieceType>{PieceType::NORMAL, PieceType::BUBBLE}));
            // The pop clears the bubble under the target, and only that one.
            EXPECT_EQ(CountType(PieceType::BUBBLE), 2);
        } else {
            // Stops the case here if the count is wrong, since the next line takes the first
            // normal piece without checking that there is one.
            ASSERT_EQ(left, 1);
            EXPECT_EQ(grid->GetPiecesOfType(PieceType::NORMAL)[0]->ColorComponent()->WaterLevel(), c.merged);
            EXPECT_TRUE(recorder->cleared.empty());
            EXPECT_EQ(CountType(PieceType::BUBBLE), 3);
        }
        // The merged pieces glide for one fillTime, then vanish without a score.
        Frames(8);
        int alive = 0;
        for (const auto& o : objects) alive += o.alive() ? 1 : 0;
        EXPECT_EQ(alive, 1) << "only the target (or its clearing animation) is left";
        Frames(30);
        EXPECT_EQ(recorder->cleared.size(), c.pops ? 2u : 0u);
        Teardown();
    }
}

// Three plain pieces merge to 60, short of a pop, so the one normal piece left marks the target.
// Fixed seeds make the outcome repeatable, and over the 20 rounds each of the three cells has to
// be chosen at least once.
TEST_F(GridMatchTest, TheMergeTargetIsRandomWithoutASwapPair) {
    std::set<int> targets;
    for (int seed = 1; seed <= 20; ++seed) {
        Random::Seed(static_cast<std::uint64_t>(seed));
        Build({"b b b"});
        grid->ClearAllValidMatches();
        for (int x = 0; x < 3; ++x)
            if (TypeAt(x, 0) == PieceType::NORMAL) targets.insert(x);
        Teardown();
    }
    EXPECT_EQ(targets, (std::set<int>{0, 1, 2}));
}

TEST_F(GridMatchTest, FourInALineWithoutASwapPairGivesAClearerOfEitherDirection) {
    std::set<PieceType> kinds;
    for (int seed = 1; seed <= 20; ++seed) {
        Random::Seed(static_cast<std::uint64_t>(seed));
        Build({"g g g g"});
        EXPECT_TRUE(grid->ClearAllValidMatches());
        // Collects both kinds of clearer in one list, so that a single size check proves that
        // exactly one was made, whichever direction was drawn.
        const Grid::PieceList specials = [&] {
            Grid::PieceList l = grid->GetPiecesOfType(PieceType::ROW_CLEAR);
            for (GamePiece* p : grid->GetPiecesOfType(PieceType::COLUMN_CLEAR)) l.push_back(p);
            return l;
        }();
        ASSERT_EQ(specials.size(), 1u);
        kinds.insert(specials[0]->Type());
        EXPECT_EQ(specials[0]->ColorComponent()->Color(), ColorType::Green);
        // The clearer starts empty instead of taking over the merged 4 x 20 = 80. As 80 is below
        // 100, the one recorded clear comes from replacing the target, not from a pop.
        EXPECT_EQ(specials[0]->ColorComponent()->WaterLevel(), 0);
        EXPECT_EQ(CountType(PieceType::EMPTY), 3);
        // The target made room for the clearer and scored.
        EXPECT_EQ(recorder->cleared, (std::vector<PieceType>{PieceType::NORMAL}));
        Teardown();
    }
    EXPECT_EQ(kinds, (std::set<PieceType>{PieceType::ROW_CLEAR, PieceType::COLUMN_CLEAR}));
}

// Six in a row gives the same single rainbow as five, and so do the two crossings of three by
// three. No normal piece may remain, so the target is used up as well.
TEST_F(GridMatchTest, FiveLAndTLeaveARainbow) {
    for (const Rows_& board : std::vector<Rows_>{
             {"p p p p p"},
             {"p p p p p p"},
             {"p . .", "p . .", "p p p"},
             {". p .", ". p .", "p p p"},
         }) {
        SCOPED_TRACE(board.back());
        Build(board);
        EXPECT_TRUE(grid->ClearAllValidMatches());
        const Grid::PieceList rainbows = grid->GetPiecesOfType(PieceType::RAINBOW);
        ASSERT_EQ(rainbows.size(), 1u);
        EXPECT_EQ(rainbows[0]->ColorComponent()->Color(), ColorType::Any);
        EXPECT_EQ(CountType(PieceType::NORMAL), 0);
        Teardown();
    }
}

TEST_F(GridMatchTest, AClearerThatIsTheTargetOfAPlainMatchFiresItsLine) {
    Build({
        "b Rb b p",
        "y u y u",
    });
    grid->pressedPiece = At(1, 0);  // the pressed piece becomes the target
    EXPECT_TRUE(grid->ClearAllValidMatches());
    EXPECT_EQ(Rows()[0], ". . . .");
    EXPECT_EQ(Rows()[1], "y u y u");
    // A multiset compares how many of each type were cleared without regard to order. Two entries
    // are enough: the clearer itself and the pink piece its line reaches at x 3. The two blues
    // merged into it are not reported.
    std::multiset<PieceType> cleared(recorder->cleared.begin(), recorder->cleared.end());
    EXPECT_EQ(cleared, (std::multiset<PieceType>{PieceType::ROW_CLEAR, PieceType::NORMAL}));
    EXPECT_EQ(recorder->clearedColors.back(), ColorType::Pink);  // the pink piece, not the merged blues
}

// Both rows add up to 60 + 20 + 20 = 100, so both pop whichever piece becomes the target. Each pop
// records one colour, which makes the order of resolution visible. The middle row touches both
// pops and must stay as it is.
TEST_F(GridMatchTest, SeparateMatchesResolveBottomRowFirst) {
    Build({
        "p60 p p",
        "y u y",
        "b60 b b",
    });
    EXPECT_TRUE(grid->ClearAllValidMatches());
    EXPECT_EQ(recorder->clearedColors, (std::vector<ColorType>{ColorType::Blue, ColorType::Pink}));
    EXPECT_EQ(Rows(), (Rows_{". . .", "y u y", ". . ."}));
}

TEST_F(GridMatchTest, ABoardWithoutMatchesOnlyReopensInput) {
    Build({"b p b", "p b p"});
    grid->pressedPiece = At(0, 0);
    grid->enteredPiece = At(1, 0);
    // Set to the opposite of the expected value, so the check below proves that the call reopened
    // it.
    grid->isNextMatch = false;
    EXPECT_FALSE(grid->ClearAllValidMatches());
    EXPECT_FALSE(grid->pressedPiece);
    EXPECT_FALSE(grid->enteredPiece);
    EXPECT_TRUE(grid->isNextMatch);
    EXPECT_EQ(Rows(), (Rows_{"b p b", "p b p"}));
}

// The colour copy decides whether a full scan may run: it must say "lines up" exactly
// where GetMatch finds a match, for pieces where they stand and for swaps being weighed.
TEST_F(GridMatchTest, BoardColorsLineUpExactlyWhereGetMatchFindsAMatch) {
    // Blue is listed three times and once more as a line clearer, which makes lines on the random
    // boards more likely than with an even draw.
    const std::vector<std::string> tokens = {"y", "p", "b", "g", "u", "b", "b", "W", "O", "H", ".", "Rb", "Cp"};
    // A fixed seed gives the same 40 random boards on every run, so a failure can be repeated.
    std::mt19937 draw(7);
    std::vector<Rows_> boards = {
        {"b b b"}, {"b W b b"}, {"W W W"}, {"b", "b", "b"}, {". b .", "b b b", ". b ."}, {"b b", "b b"},
    };
    for (int n = 0; n < 40; ++n) {
        Rows_ rows;
        for (int y = 0; y < 5; ++y) {
            std::string row;
            for (int x = 0; x < 5; ++x) row += (x ? " " : "") + tokens[draw() % tokens.size()];
            rows.push_back(row);
        }
        boards.push_back(rows);
    }
    for (const Rows_& board : boards) {
        SCOPED_TRACE(::testing::PrintToString(board));
        Build(board);
        BoardColors colors;
        // Read once per board. The swaps below change the grid but not this copy, so LinesUp has
        // to learn of them through the override.
        colors.Read(*grid);
        for (int x = 0; x < grid->xDim; ++x) {
            for (int y = 0; y < grid->yDim; ++y) {
                GamePiece* piece = At(x, y);
                // Only pieces with a colour component are compared. Rainbows have one, so they are
                // checked too and must line up nowhere.
                if (!piece || !piece->ColorComponent()) continue;
                EXPECT_EQ(colors.LinesUp(x, y, piece->ColorComponent()->Color()), !grid->GetMatch(piece, x, y).empty())
                    << "at " << x << "," << y;
                // Weighed as a swap with the right neighbour: `piece` stands there, the neighbour here.
                GamePiece* other = At(x + 1, y);
                if (!other) continue;
                // One override is enough for a swap: the piece being weighed is described by the
                // position and colour arguments, and only the cell it left needs the neighbour's
                // colour code.
                const BoardColors::Override swapped{x, y, colors.CodeAt(x + 1, y)};
                std::swap(grid->pieces[x][y], grid->pieces[x + 1][y]);
                const bool found = !grid->GetMatch(piece, x + 1, y).empty();
                // Undone before anything else is compared, as later cells would otherwise be
                // judged on a grid that no longer agrees with the copy.
                std::swap(grid->pieces[x][y], grid->pieces[x + 1][y]);
                EXPECT_EQ(colors.LinesUp(x + 1, y, piece->ColorComponent()->Color(), swapped), found)
                    << "swap at " << x << "," << y;
            }
        }
        Teardown();
    }
}

}  // namespace
