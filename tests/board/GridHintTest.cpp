// Hints: the pattern table, special pairs, the search over frames, the idle timer and
// its display, and the reshuffle of a board without moves.

#include "BoardFixture.h"

#include "board/ColorPiece.h"
#include "platform/core/Animator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

namespace {

using Cells = std::vector<std::pair<int, int>>;

// A sparse board, the cell asked about and the hint expected there.
struct HintCase {
    const char* name;
    // Keyed by (x, y); cells that are not listed become holes.
    std::map<std::pair<int, int>, std::string> cells;
    int x, y;
    // Compared in order as well as content; empty means that no hint is expected.
    Cells hint;
};
using Rows_ = std::vector<std::string>;

// Adds helpers that turn pieces, patterns and sparse boards into plain cell lists and tokens, so
// that expected hints can be written as coordinates.
class GridHintTest : public BoardTest {
protected:
    Cells CellsOf(const Grid::PieceList& list) const {
        Cells cells;
        for (const GamePiece* p : list) cells.emplace_back(p->X(), p->Y());
        return cells;
    }
    std::string StateOf(int x, int y) const { return At(x, y)->Object().GetComponent<Animator>()->CurrentState(); }
    // Counts the log lines since the capture began, so tests take a starting count and compare
    // differences.
    int ShowLines() const {
        return static_cast<int>(std::count(quiet.lines.begin(), quiet.lines.end(), std::string("Show Hint Animation")));
    }
    // A 7 x 7 board of holes with tokens at the given cells.
    static Rows_ Sparse(const std::map<std::pair<int, int>, std::string>& cells) {
        Rows_ rows;
        for (int y = 0; y < 7; ++y) {
            std::string row;
            for (int x = 0; x < 7; ++x) {
                const auto it = cells.find({x, y});
                row += (x ? " " : "") + (it == cells.end() ? std::string("#") : it->second);
            }
            rows.push_back(row);
        }
        return rows;
    }
    // Turns a pattern's comma-separated offsets into cells around (x, y), in the pattern's order.
    static Cells OffsetsOf(const std::string& pattern, int x, int y) {
        Cells cells;
        std::istringstream in(pattern);
        for (std::string o; std::getline(in, o, ',');) {
            // An offset is an axis, a sign and one digit. Around (3,3), y+2 gives d = 2 and the
            // cell (3,5), and x-1 gives d = -1 and the cell (2,3).
            const int d = (o[1] == '+' ? 1 : -1) * (o[2] - '0');
            cells.emplace_back(o[0] == 'x' ? x + d : x, o[0] == 'x' ? y : y + d);
        }
        return cells;
    }
};

TEST_F(GridHintTest, EveryPatternNamesAMoveThatMakesItsLine) {
    // Which neighbour of the tested cell has to move into it, and the line it then makes.
    const std::vector<std::pair<std::pair<int, int>, std::size_t>> moves = {
        {{0, 1}, 5},  {{0, -1}, 5}, {{-1, 0}, 5}, {{1, 0}, 5},  {{0, 1}, 3},  {{0, -1}, 3}, {{1, 0}, 3},
        {{-1, 0}, 3}, {{0, 1}, 3},  {{0, -1}, 3}, {{0, 1}, 3},  {{0, -1}, 3}, {{-1, 0}, 3}, {{1, 0}, 3},
        {{-1, 0}, 3}, {{1, 0}, 3},  {{0, 1}, 3},  {{0, -1}, 3}, {{-1, 0}, 3}, {{1, 0}, 3},
    };
    // This grid is never built; it is here only to read the pattern table.
    const Grid patterns;
    // The two tables are matched by index, so a pattern added, removed or moved needs the same
    // change in moves.
    ASSERT_EQ(moves.size(), patterns.colorMatchPatterns.size());
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const std::string& pattern = patterns.colorMatchPatterns[i];
        SCOPED_TRACE("pattern " + std::to_string(i) + " " + pattern);
        const Cells cells = OffsetsOf(pattern, 3, 3);
        // The tested cell gets a different colour from the pattern cells, so the line can only
        // come from the move.
        std::map<std::pair<int, int>, std::string> tokens{{{3, 3}, "p"}};
        for (const auto& c : cells) tokens[c] = "b";
        Build(Sparse(tokens));

        EXPECT_EQ(CellsOf(grid->GetHint(3, 3)), cells);
        const auto [dx, dy] = moves[i].first;
        GamePiece* moving = At(3 + dx, 3 + dy);
        // The neighbour that moves must itself be one of the hinted cells, or the hint would leave
        // out the piece to drag.
        ASSERT_EQ(std::count(cells.begin(), cells.end(), std::make_pair(3 + dx, 3 + dy)), 1);
        // Make the swap in the array and look at the line it forms.
        std::swap(grid->pieces[3][3], grid->pieces[static_cast<std::size_t>(3 + dx)][static_cast<std::size_t>(3 + dy)]);
        // In the first entry the piece at (3,4) moves up into (3,3) and must complete a line of
        // five there.
        EXPECT_EQ(grid->GetMatch(moving, 3, 3).size(), moves[i].second);
        // Only the array was changed, not the pieces' own coordinates, so the swap is undone
        // before the board is torn down.
        std::swap(grid->pieces[3][3], grid->pieces[static_cast<std::size_t>(3 + dx)][static_cast<std::size_t>(3 + dy)]);
        Teardown();
    }
}

TEST_F(GridHintTest, APatternNeedsOneColourAndColouredPiecesOnTheBoard) {
    // In the first case the blue at (3,5) moves left into (2,5) and lines up with the two at (0,5)
    // and (1,5). The last case shows that the tested cell need not hold a coloured piece; only the
    // pattern cells must.
    const std::vector<HintCase> cases = {
        {"two, a gap, one: pattern 6", {{{0, 5}, "b"}, {{1, 5}, "b"}, {{2, 5}, "p"}, {{3, 5}, "b"}}, 2, 5, {{0, 5}, {1, 5}, {3, 5}}},
        {"two colours", {{{1, 3}, "b"}, {{2, 3}, "g"}, {{3, 3}, "p"}, {{4, 3}, "b"}}, 3, 3, {}},
        {"a bubble among them", {{{1, 3}, "b"}, {{2, 3}, "O"}, {{3, 3}, "p"}, {{4, 3}, "b"}}, 3, 3, {}},
        {"a seashell among them", {{{1, 3}, "b"}, {{2, 3}, "H"}, {{3, 3}, "p"}, {{4, 3}, "b"}}, 3, 3, {}},
        {"patterns reaching off the board are skipped", {{{0, 3}, "b"}, {{1, 3}, "p"}, {{2, 3}, "b"}, {{3, 3}, "b"}}, 1, 3, {{0, 3}, {2, 3}, {3, 3}}},
        {"a seashell as the tested cell", {{{1, 3}, "b"}, {{2, 3}, "b"}, {{3, 3}, "H"}, {{4, 3}, "b"}}, 3, 3, {{1, 3}, {2, 3}, {4, 3}}},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.name);
        Build(Sparse(c.cells));
        EXPECT_EQ(CellsOf(grid->GetHintMatch(c.x, c.y)), c.hint);
        Teardown();
    }
}

TEST_F(GridHintTest, SpecialPiecesHintAtTheirPartners) {
    // The tested piece comes first in each pair. The cases on order together fix the search as
    // left, below, right, above. The last case is one-sided: a normal piece finds no pair with the
    // rainbow beside it, while the first case finds that pair from the rainbow's cell.
    const std::vector<HintCase> cases = {
        {"rainbow and a normal piece", {{{3, 3}, "W"}, {{4, 3}, "b"}}, 3, 3, {{3, 3}, {4, 3}}},
        {"left before below", {{{3, 3}, "W"}, {{2, 3}, "b"}, {{3, 4}, "g"}}, 3, 3, {{3, 3}, {2, 3}}},
        {"below before right", {{{3, 3}, "W"}, {{4, 3}, "b"}, {{3, 4}, "g"}}, 3, 3, {{3, 3}, {3, 4}}},
        {"right before above", {{{3, 3}, "W"}, {{4, 3}, "b"}, {{3, 2}, "g"}}, 3, 3, {{3, 3}, {4, 3}}},
        {"rainbow and rainbow", {{{3, 3}, "W"}, {{3, 2}, "W"}}, 3, 3, {{3, 3}, {3, 2}}},
        {"rainbow and a clearer", {{{3, 3}, "W"}, {{3, 2}, "Cy"}}, 3, 3, {{3, 3}, {3, 2}}},
        {"rainbow among bubbles and seashells", {{{3, 3}, "W"}, {{2, 3}, "O"}, {{4, 3}, "H"}}, 3, 3, {}},
        {"row clearer and column clearer", {{{3, 3}, "Rb"}, {{3, 4}, "Cg"}}, 3, 3, {{3, 3}, {3, 4}}},
        {"row clearer and normal pieces", {{{3, 3}, "Rb"}, {{3, 4}, "g"}, {{2, 3}, "b"}}, 3, 3, {}},
        {"column 0 still looks below", {{{0, 3}, "W"}, {{0, 4}, "y"}}, 0, 3, {{0, 3}, {0, 4}}},
        {"a normal piece beside a rainbow is no pair", {{{3, 3}, "b"}, {{4, 3}, "W"}}, 3, 3, {}},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.name);
        Build(Sparse(c.cells));
        EXPECT_EQ(CellsOf(grid->GetHint(c.x, c.y)), c.hint);
        // GetHintMatch must pass on the special pair that GetHint finds, unchanged.
        EXPECT_EQ(CellsOf(grid->GetHintMatch(c.x, c.y)), c.hint);
        Teardown();
    }
}

TEST_F(GridHintTest, TheSearchRunsBottomUpOneCandidatePerFrameAndStopsAtTheFirstHint) {
    // Two hints: the top one (rainbow) and the bottom one (pattern 6 at (3,5)); holes cost nothing.
    Build(Sparse({{{0, 0}, "W"}, {{1, 0}, "b"}, {{0, 5}, "y"}, {{1, 5}, "g"}, {{2, 5}, "g"}, {{3, 5}, "p"}, {{4, 5}, "g"}}));
    ASSERT_TRUE(Settle());
    int frames = 0;
    // The limit ends the wait if the search never finds a hint.
    while (grid->hintList.empty() && frames < 100) {
        Frame();
        ++frames;
    }
    // Cells (0,5) .. (3,5) were tried, one per frame after the first.
    EXPECT_EQ(CellsOf({grid->hintList[0].Get(), grid->hintList[1].Get(), grid->hintList[2].Get()}),
              (Cells{{1, 5}, {2, 5}, {4, 5}}));
    // The candidates up to the hit are the four pieces at (0,5) to (3,5), hence at most four
    // frames. A search from the top would have met the rainbow pair at (0,0) first.
    EXPECT_GE(frames, 2);
    EXPECT_LE(frames, 4);
}

TEST_F(GridHintTest, TheHintPlaysOnceInTheFirstFrameAfterFourIdleSeconds) {
    Build({
        "y b u",
        "p u b",
        "u b y",
    });
    ASSERT_TRUE(Settle());
    ASSERT_FALSE(grid->isShowingHideAnimation);
    const int shows = ShowLines();
    // At 60 frames a second 239 frames are about 3.98 s; the two after them cross the four-second
    // mark.
    Frames(239);
    EXPECT_EQ(ShowLines(), shows) << "shown before four seconds";
    Frames(2);
    EXPECT_EQ(ShowLines(), shows + 1);
    ASSERT_FALSE(grid->hintList.empty());
    for (const Ref<GamePiece>& p : grid->hintList) EXPECT_EQ(StateOf(p->X(), p->Y()), "PieceHint");
    // Ten more idle seconds would be enough for a repeating timer to fire twice.
    Frames(600);
    EXPECT_EQ(ShowLines(), shows + 1) << "shown again";

    // Starting a swap puts every piece back to its still state.
    Drag(0, 0, 1, 0);
    // All nine pieces are checked, not only the hinted ones.
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) EXPECT_EQ(StateOf(x, y), "New State");
}

TEST_F(GridHintTest, ABoardAtRestNeedsNoFrameUntilTheHintIsDue) {
    Build({
        "y b u",
        "p u b",
        "u b y",
    });
    ASSERT_TRUE(SettleQuietly());
    Frames(2);
    ASSERT_FALSE(engine.NeedsNextFrame());
    // At rest the engine's next due frame is the hint itself, so the wait it reports must match
    // the time in hintTime.
    EXPECT_NEAR(engine.NextFrameDue() - engine.GameTime(), grid->hintTime, 1e-4);
    EXPECT_LE(grid->hintTime, 4.0f);
    const int shows = ShowLines();
    // The version stands for what has been drawn; if it holds still up to the hint, the skipped
    // frames would have shown nothing new.
    const std::uint64_t version = engine.SceneVersion();
    while (engine.NextFrameDue() > engine.GameTime() + kFrame + 1e-6) Frame();
    EXPECT_EQ(engine.SceneVersion(), version) << "the frames before the hint draw nothing new";
    EXPECT_EQ(ShowLines(), shows);
    Frames(2);
    EXPECT_EQ(ShowLines(), shows + 1) << "the hint plays when it said it would";
    // The pulse is decoration: it asks for the frames its poses reach the screen in.
    EXPECT_FALSE(engine.NeedsNextFrame());
    // poseInterval is in seconds, so this is poses per second; an interval of 0.1 would give 10,
    // the least the next check accepts.
    const double poses = 1.0 / PieceTemplates::HintClip()->poseInterval;
    ASSERT_GE(poses, 10) << "the pulse still reads as a smooth beat";
    EXPECT_LE(engine.NextFrameDue() - engine.GameTime(), 1.0 / poses + 1e-6);
    int drawnFrames = 0;
    // Sixty frames are one second, so the number of frames that change the scene should equal the
    // poses per second, give or take one at the edges.
    for (int i = 0; i < 60; ++i) {
        const std::uint64_t before = engine.SceneVersion();
        Frame();
        if (engine.SceneVersion() != before) ++drawnFrames;
    }
    EXPECT_NEAR(drawnFrames, poses, 1) << "the clip's poses a second reach the screen";

    // A swap glides, then the board falls and refills: every frame is needed until
    // it rests again.
    Drag(0, 0, 1, 0);
    int frames = 0;
    // InputAccepted turning true marks the board at rest again; the limit of 600 frames stops a
    // board that never settles.
    while (!grid->InputAccepted() && frames++ < 600) {
        EXPECT_TRUE(engine.NeedsNextFrame()) << "frame " << frames;
        Frame();
    }
}

TEST_F(GridHintTest, PauseStopsTheHintTimer) {
    Build({
        "y b u",
        "p u b",
        "u b y",
    });
    ASSERT_TRUE(Settle());
    const int shows = ShowLines();
    // Two of the four idle seconds pass before the pause.
    Frames(120);
    engine.SetTimeScale(0);
    Frames(600);
    EXPECT_EQ(ShowLines(), shows);
    engine.SetTimeScale(1);
    // With the earlier 120 frames this makes 245, about 4.08 s of running time. A timer that
    // started over after the pause would still have nearly two seconds to go.
    Frames(125);
    EXPECT_EQ(ShowLines(), shows + 1);
}

TEST_F(GridHintTest, ShowingTheHintDuringAFillOrWithGonePiecesIsSafe) {
    Build({
        "y b u",
        "p u b",
        "u b y",
    });
    // During the fill: the log line only.
    grid->hintList = {At(0, 0), At(1, 0)};
    const int shows = ShowLines();
    // The board has not settled yet, so the call writes its log line but must leave the pieces in
    // their still state.
    grid->ShowHintAnimation();
    EXPECT_EQ(ShowLines(), shows + 1);
    EXPECT_EQ(StateOf(0, 0), "New State");

    // The list set by hand is dropped so that it cannot pass for a hint found after the board
    // settles.
    grid->hintList.clear();
    ASSERT_TRUE(SettleQuietly());
    // An old hint whose first piece has been cleared since.
    GamePiece* gone = At(0, 0);
    GamePiece* stays = At(2, 2);
    grid->hintList = {gone, At(1, 0), stays};
    grid->ClearPiece(0, 0);
    // Gives the cleared piece time to be destroyed, which leaves a dead reference at the front of
    // the list.
    Frames(30);
    EXPECT_FALSE(grid->hintList[0].alive());
    grid->ShowHintAnimation();
    // The last entry still plays, so the dead one before it was skipped and did not end the loop.
    EXPECT_EQ(StateOf(2, 2), "PieceHint");
}

TEST_F(GridHintTest, RearrangeDealsTheColouredPiecesOutAmongTheColouredCells) {
    Build({
        "b O p",
        "g H Rb",
        "y W u",
    });
    // Keyed by the piece itself and without its cell, so the comparison after the shuffle ignores
    // where a piece went but catches one that was replaced, lost or altered.
    std::map<GamePiece*, std::pair<PieceType, std::pair<ColorType, int>>> before;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            if (At(x, y)->IsColored())
                before[At(x, y)] = {TypeAt(x, y), {ColorAt(x, y), LevelAt(x, y)}};
    // The bubble and the seashell have no colour to deal out and must keep their cells.
    GamePiece* bubble = At(1, 0);
    GamePiece* shell = At(1, 1);

    grid->RearrangePieces();
    EXPECT_TRUE(BoardIsConsistent(*grid));
    EXPECT_EQ(At(1, 0), bubble);
    EXPECT_EQ(At(1, 1), shell);
    std::map<GamePiece*, std::pair<PieceType, std::pair<ColorType, int>>> after;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            if (At(x, y)->IsColored()) after[At(x, y)] = {TypeAt(x, y), {ColorAt(x, y), LevelAt(x, y)}};
    EXPECT_EQ(after, before);  // the same pieces, with their colours, levels and kinds
    // They glide to their new cells in one fillTime.
    Frames(8);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) EXPECT_FLOAT_EQ(At(x, y)->GetTransform().Position().x, grid->GetWorldPosition(x, y).x);
}

TEST_F(GridHintTest, ASettledBoardWithoutMovesIsReshuffledAndRefilled) {
    // Each colour appears only twice, so no swap can line up three and the search has to come up
    // empty.
    Build({
        "b p u",
        "p u b",
    });
    ASSERT_TRUE(Settle());
    // Filled column by column with two rows each, so the piece from (x, y) is at index x * 2 + y,
    // as the comparison below reads it.
    std::vector<GamePiece*> cells;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y) cells.push_back(At(x, y));
    // One candidate per frame: six frames at most before the search gives up.
    bool refilled = false;
    // needsRefill turning true is the sign that the search gave up and the shuffle ran; eight
    // frames leave two to spare over the six candidates.
    for (int i = 0; i < 8 && !refilled; ++i) {
        Frame();
        refilled = grid->needsRefill;
    }
    EXPECT_TRUE(refilled);
    int changed = 0;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y) changed += At(x, y) != cells[static_cast<std::size_t>(x * 2 + y)] ? 1 : 0;
    // Some piece must have changed cells, since setting the refill flag alone would not prove a
    // shuffle.
    EXPECT_GT(changed, 0);
    // The refill resolves whatever the shuffle made, and the search starts again.
    ASSERT_TRUE(Settle());
}

}  // namespace
