// Things that run at the same time on the board: the hint search against a swap, a
// swap against a refused swap still gliding, and boards that never come to rest.

#include "BoardFixture.h"

#include "levels/LevelTimer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A timed goal made before the board, so it is told the board by hand.
class BoardTimer : public LevelTimer {
public:
    void Bind(Grid* board) { grid = board; }
};

using Rows_ = std::vector<std::string>;

class GridOverlapTest : public BoardTest {
protected:
    bool RunUntilMove(int maxFrames = 120) {
        const int before = recorder->moves;
        for (int i = 0; i < maxFrames && recorder->moves == before; ++i) Frame();
        return recorder->moves != before;
    }
    bool Logged(const std::string& part) const {
        return std::any_of(quiet.lines.begin(), quiet.lines.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }
};

// The only move is in the top row, which the search (bottom row first, a cell a frame)
// reaches last: a swap made before it gets there must resolve on the board as swapped.
TEST_F(GridOverlapTest, ASwapMadeWhileTheHintSearchRunsIsNotReshuffledAway) {
    const Rows_ board = {
        "y y p y",
        "b g b g",
        "p u p u",
        "g b g b",
    };
    for (int delay = 0; delay <= 14; ++delay) {
        SCOPED_TRACE("swap " + std::to_string(delay) + " frames after the board settles");
        Build(board);
        ASSERT_TRUE(Settle());
        Frames(delay);
        Drag(3, 0, 2, 0);
        ASSERT_TRUE(RunUntilMove());
        EXPECT_EQ(Rows(), (Rows_{". . y60 p", "b g b g", "p u p u", "g b g b"}));
        Teardown();
    }
}

TEST_F(GridOverlapTest, ASwapEnteredWhileARefusedSwapIsOutWaitsForItsReturn) {
    struct Case {
        const char* name;
        Rows_ board;
        int x2, y2, x3, y3;  // the second swap, entered 3 frames after the refused one
        bool moves;
        Rows_ after;  // at the move report, or a second after when there is none
    };
    const std::vector<Case> cases = {
        // The refused swap's piece, swapped on: back in its cell it is no neighbour of
        // the new partner, so the second swap is refused too and costs nothing.
        {"with a piece of the refused swap", {"y b g y y", "p u p p g"}, 1, 0, 2, 0, false,
         {"y b g y y", "p u p p g"}},
        // Elsewhere: judged on the board as it is again, it plays out in full.
        {"with other pieces", {"y b g y y", "u p y g p"}, 2, 1, 2, 0, true, {"y b y60 . .", "u p g g p"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.board);
        ASSERT_TRUE(SettleQuietly());
        Drag(0, 0, 1, 0);  // y with b: no line
        Frames(3);
        Drag(c.x2, c.y2, c.x3, c.y3);
        EXPECT_EQ(RunUntilMove(60), c.moves);
        EXPECT_EQ(Rows(), c.after);
        Teardown();
    }
}

// Time runs out while the last valid swap still glides: the level is decided on what
// that swap scores and reported only once the board has settled.
TEST_F(GridOverlapTest, ALimitReachedDuringTheLastSwapCountsItsPoints) {
    engine.BeginConstruction();
    auto* timer = engine.CreateObject("Level")->AddComponent<BoardTimer>();
    timer->timeInSeconds = 1;
    timer->targetScore = 10;
    engine.EndConstruction();
    Build({"y40 y40 p y40", "b g b g", "p u p u", "g b g b"}, "", timer);
    timer->Bind(grid);
    ASSERT_TRUE(Settle());
    Frames(static_cast<int>((1.0f - timer->Timer()) / kFrame) - 2);
    ASSERT_FALSE(timer->TimeOut());
    Drag(3, 0, 2, 0);
    Frames(4);
    ASSERT_TRUE(timer->TimeOut());
    EXPECT_FALSE(grid->isGameOver) << "reported while the swap still glides";
    Frames(60);
    EXPECT_TRUE(grid->isGameOver);
    EXPECT_TRUE(timer->IsWin());
    EXPECT_GE(timer->CurrentScore(), 10);
}

// Two by two can never hold a line: the board reshuffles without end unless it gives up.
TEST_F(GridOverlapTest, ABoardThatNeverOffersAMoveEndsTheLevelAsLost) {
    colorCount = 3;
    Build({"y p", "b y"});
    Seconds(60);
    EXPECT_TRUE(grid->gameOver);
    EXPECT_TRUE(grid->isGameOver) << "the lost level is reported";
    EXPECT_FALSE(goal->IsWin());
    EXPECT_TRUE(Logged("reshuffled"));
}

// One colour refills into a line every time: the fill would never end.
TEST_F(GridOverlapTest, AFillThatNeverStopsMatchingEndsTheLevelAsLost) {
    colorCount = 1;
    Build({". . .", ". . .", ". . ."}, "S S S");
    Frames(2000, 0.1f);
    EXPECT_TRUE(grid->gameOver);
    EXPECT_FALSE(grid->needsRefill);
    EXPECT_TRUE(grid->isGameOver);
    EXPECT_FALSE(goal->IsWin());
    EXPECT_TRUE(Logged("made matches"));
}

}  // namespace
