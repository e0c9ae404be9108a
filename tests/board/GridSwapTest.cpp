// Swapping by press and enter: validity, the glide there and back, specials placed at
// the moved piece, rainbow and two-clearer combinations, input gating and pausing.

#include "BoardFixture.h"

#include "model/Audio.h"
#include "board/ClearColorPiece.h"
#include "board/ColorPiece.h"
#include "platform/core/AudioSource.h"
#include "platform/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Rows_ = std::vector<std::string>;

// Expected results are read right after the move is counted, when matches are gone but nothing has
// fallen yet. Later the refill would bring in new pieces and the cells could no longer be
// predicted.
class GridSwapTest : public BoardTest {
protected:
    // Steps until the goal hears of a move; the board is then as the swap left it,
    // before the refill's first step.
    bool RunUntilMove(int maxFrames = 120) {
        // Compares with the count at the start, so it also works after earlier moves. The loop
        // ends in the very frame in which the count changes; false means that maxFrames passed
        // without a move.
        const int before = recorder->moves;
        for (int i = 0; i < maxFrames && recorder->moves == before; ++i) Frame();
        return recorder->moves != before;
    }
    // The captured log only grows during a test, so callers compare the number before and after a
    // drag instead of expecting a fixed value.
    int HideLines() const {
        return static_cast<int>(std::count(quiet.lines.begin(), quiet.lines.end(), std::string("Hide Hint Animation")));
    }
    int Count(PieceType type) const { return static_cast<int>(grid->GetPiecesOfType(type).size()); }
};

// The clearer's kind follows the direction of the swap, not that of the line. In the first board
// blue moves sideways from (0,2) to (1,2) and completes a column of four, yet a row clearer
// results; in the second it moves down into a row of four and leaves a column clearer.
TEST_F(GridSwapTest, FourInALineLeavesAClearerAtTheMovedPieceOrientedByTheSwap) {
    const Rows_ column = {
        "y b u",
        "p b y",
        "b p u",
        "u b y",
    };
    const Rows_ row = {
        "y u b u",
        "b b p b",
        "u y u y",
    };
    struct Case {
        const char* name;
        Rows_ board;
        int px, py, ex, ey;  // pressed, entered
        int cx, cy;          // where the clearer appears
        PieceType kind;
    };
    const std::vector<Case> cases = {
        {"sideways, moved piece pressed", column, 0, 2, 1, 2, 1, 2, PieceType::ROW_CLEAR},
        {"sideways, moved piece entered", column, 1, 2, 0, 2, 1, 2, PieceType::ROW_CLEAR},
        {"up-down, moved piece pressed", row, 2, 0, 2, 1, 2, 1, PieceType::COLUMN_CLEAR},
        {"up-down, moved piece entered", row, 2, 1, 2, 0, 2, 1, PieceType::COLUMN_CLEAR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.board);
        // A freshly built board still refuses input, so each case has to settle before it drags.
        ASSERT_TRUE(SettleQuietly());
        Drag(c.px, c.py, c.ex, c.ey);
        ASSERT_TRUE(RunUntilMove());
        EXPECT_EQ(TypeAt(c.cx, c.cy), c.kind);
        EXPECT_EQ(ColorAt(c.cx, c.cy), ColorType::Blue);
        EXPECT_EQ(Count(PieceType::EMPTY), 3);  // the other three merged into it
        EXPECT_EQ(recorder->moves, 1);
        Teardown();
    }
}

TEST_F(GridSwapTest, FiveAndTShapesMadeByASwapLeaveARainbowThere) {
    struct Case {
        Rows_ board;
        int px, py, ex, ey;
    };
    // Each cell must be a single letter in these boards, because the check below finds the letter
    // of column x at string index x * 2. For px = 2 in "y u b u y" that is index 4, a 'b'. A
    // two-letter cell would shift everything to its right.
    const std::vector<Case> cases = {
        {{"y u b u y", "b b p b b", "u y u y u"}, 2, 0, 2, 1},              // five in a row
        {{"y b p u", "u b y p", "b p b b", "u y p y"}, 0, 2, 1, 2},       // L: a row of three, two above its end
        {{"y u b u y", "p b p b p", "u y b y u", "y u b u y"}, 2, 0, 2, 1},  // T: a row of three, two below its middle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board[1]);
        Build(c.board);
        ASSERT_TRUE(SettleQuietly());
        Drag(c.px, c.py, c.ex, c.ey);
        ASSERT_TRUE(RunUntilMove());
        // The blue piece that moved sits at the entered cell if it was pressed, else at the pressed one.
        const bool pressedIsBlue = c.board[static_cast<std::size_t>(c.py)][static_cast<std::size_t>(c.px * 2)] == 'b';
        const int x = pressedIsBlue ? c.ex : c.px;
        const int y = pressedIsBlue ? c.ey : c.py;
        EXPECT_EQ(TypeAt(x, y), PieceType::RAINBOW);
        EXPECT_EQ(Count(PieceType::RAINBOW), 1);
        Teardown();
    }
}

// Blue moves from (2,1) to (1,1) and completes column 1, while the purple piece it replaces makes
// no match at (2,1). Several tests below use this same board and drag as their known valid swap.
TEST_F(GridSwapTest, AValidSwapClosesInputForOneGlideThenResolvesAndCountsOnce) {
    Build({
        "y b u",
        "p u b",
        "u b y",
    });
    ASSERT_TRUE(SettleQuietly());
    GamePiece* moved = At(2, 1);
    GamePiece* other = At(1, 1);
    Drag(2, 1, 1, 1);
    // Exchanged in the array at once; the move is not yet counted.
    EXPECT_EQ(At(1, 1), moved);
    EXPECT_EQ(At(2, 1), other);
    EXPECT_FALSE(grid->isNextMatch);
    EXPECT_FALSE(grid->InputAccepted());
    // Brackets the length of the glide: after five frames nothing is resolved, and the move has to
    // be counted within the next four.
    Frames(5);
    EXPECT_EQ(recorder->moves, 0);
    EXPECT_EQ(TypeAt(1, 1), PieceType::NORMAL);
    ASSERT_TRUE(RunUntilMove(4));
    // Counted after the match clearing, before the refill.
    EXPECT_EQ(recorder->inputOpenAtMove, (std::vector<bool>{true}));
    EXPECT_TRUE(grid->needsRefill);
    // Three blue pieces matched and two were merged into the moved one, which stays a normal
    // piece: 9 - 3 + 1 = 7.
    EXPECT_EQ(Count(PieceType::NORMAL), 9 - 3 + 1);
    // The moved piece took the merge; the refill's first step comes one fillTime later.
    EXPECT_EQ(At(1, 1), moved);
    EXPECT_EQ(LevelAt(1, 1), 60);
    Frames(5);
    EXPECT_EQ(At(1, 1), moved);
    // Seven frames after the move the piece has dropped one cell, into the space that the merged
    // blue piece below it left.
    Frames(2);
    EXPECT_EQ(At(1, 2), moved);
    ASSERT_TRUE(SettleQuietly());
    // Cascades during the refill may clear more pieces, but they add no moves.
    EXPECT_EQ(recorder->moves, 1);
}

// Exchanging yellow at (0,0) with blue at (1,0) lines up nothing. Each glide takes about seven
// frames, so the array is right again after the first seven and the pieces are back in place after
// the second seven.
TEST_F(GridSwapTest, AnInvalidSwapGlidesBackCostsNothingAndForgetsThePair) {
    Build({
        "y b u",
        "p u b",
        "u b y",
    });
    ASSERT_TRUE(SettleQuietly());
    const Rows_ before = Rows();
    GamePiece* a = At(0, 0);
    GamePiece* b = At(1, 0);
    const Vector3 aHome = a->GetTransform().Position();
    Drag(0, 0, 1, 0);
    EXPECT_FALSE(grid->pressedPiece);
    EXPECT_FALSE(grid->enteredPiece);
    EXPECT_TRUE(grid->InputAccepted());  // another swap may start while these glide back
    EXPECT_EQ(At(1, 0), a);
    Frames(7);
    EXPECT_EQ(At(0, 0), a);  // swapped back after one glide
    EXPECT_EQ(At(1, 0), b);
    // Both fields are set to values that the end of the glide back has to overwrite; otherwise the
    // checks at the end could pass without any reset.
    grid->hintTime = 1;
    grid->isShowingHideAnimation = true;
    Frames(7);
    EXPECT_EQ(Rows(), before);
    EXPECT_FLOAT_EQ(a->GetTransform().Position().x, aHome.x);
    EXPECT_EQ(recorder->moves, 0);
    // The glide back ends by restarting the hint timer.
    EXPECT_GT(grid->hintTime, 3.9f);
    EXPECT_FALSE(grid->isShowingHideAnimation);
}

// A refused enter leaves the pressed piece remembered, so the player can still complete the drag
// with a proper neighbour. A piece is not adjacent to itself, and a null piece is adjacent to
// nothing.
TEST_F(GridSwapTest, OnlyAPressedPieceAndAnOrthogonalNeighbourSwap) {
    Build({
        "y b u",
        "p u b",
        "u b y",
    });
    ASSERT_TRUE(SettleQuietly());
    const Rows_ before = Rows();
    GamePiece* centre = At(1, 1);
    centre->OnPointerPressed();
    At(0, 0)->OnPointerEntered();  // diagonal
    centre->OnPointerEntered();    // itself
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(grid->pressedPiece.Get(), centre);
    EXPECT_FALSE(grid->IsAdjacent(centre, centre));
    EXPECT_FALSE(grid->IsAdjacent(centre, nullptr));
    EXPECT_TRUE(grid->IsAdjacent(centre, At(1, 0)));
    EXPECT_TRUE(grid->IsAdjacent(At(2, 1), centre));

    // Press, release, later enter the right-hand neighbour: the pressed piece is still remembered.
    centre->OnPointerReleased();
    EXPECT_EQ(grid->pressedPiece.Get(), centre);
    // Entering from the other side works as well: the pressed purple piece goes right, and the
    // blue one it displaces completes column 1.
    At(2, 1)->OnPointerEntered();
    EXPECT_EQ(At(2, 1), centre);
    ASSERT_TRUE(RunUntilMove());
}

// The drag would be a valid swap on a settled board, so only the input gate can stop it. Neither
// piece is remembered, which means that nothing is left to fire once the board has filled.
TEST_F(GridSwapTest, InputIsRefusedWhileTheBoardFills) {
    Build({
        "y b u",
        "p u b",
        "u b y",
    });
    EXPECT_TRUE(grid->needsRefill);
    Drag(2, 1, 1, 1);
    EXPECT_FALSE(grid->pressedPiece);
    EXPECT_FALSE(grid->enteredPiece);
    EXPECT_EQ(TypeAt(1, 1), PieceType::NORMAL);
    EXPECT_EQ(ColorAt(1, 1), ColorType::Purple);
}

TEST_F(GridSwapTest, APressedPieceThatWasDestroyedCountsAsAbsent) {
    Build({
        "y b u",
        "p u b",
        "u b y",
    });
    ASSERT_TRUE(SettleQuietly());
    At(2, 1)->OnPointerPressed();
    // The cell gets an EMPTY piece at once, so the array does not keep a pointer to the destroyed
    // one. The remembered piece must then read as null when its neighbour is entered, and no swap
    // may start from it.
    engine.Destroy(At(2, 1)->GetGameObject());
    grid->SpawnNewPiece(2, 1, PieceType::EMPTY);
    At(1, 1)->OnPointerEntered();
    EXPECT_EQ(ColorAt(1, 1), ColorType::Purple);
    EXPECT_FALSE(grid->pressedPiece);
    Frames(20);
    EXPECT_EQ(recorder->moves, 0);
}

// Unlike an invalid swap between movable pieces, this one keeps the pressed piece. The pair is not
// exchanged even for a moment, and the only trace is one more hide line in the log.
TEST_F(GridSwapTest, SwappingWithAPieceThatCannotMoveHidesTheHintAndChangesNothing) {
    Build({
        "y b u",
        "p O b",
        "u b y",
    });
    ASSERT_TRUE(SettleQuietly());
    const Rows_ before = Rows();
    const int hides = HideLines();
    Drag(2, 1, 1, 1);
    EXPECT_EQ(HideLines(), hides + 1);
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(grid->pressedPiece.Get(), At(2, 1));
    Frames(20);
    EXPECT_EQ(recorder->moves, 0);
}

// After GameOver even the hide line is missing, so the drag is refused earlier than one onto a
// piece that cannot move.
TEST_F(GridSwapTest, AfterTheLevelIsDecidedASwapDoesNothingAtAll) {
    Build({
        "y b u",
        "p u b",
        "u b y",
    });
    ASSERT_TRUE(SettleQuietly());
    grid->GameOver();
    const Rows_ before = Rows();
    const int hides = HideLines();
    Drag(2, 1, 1, 1);
    EXPECT_EQ(HideLines(), hides);
    EXPECT_EQ(Rows(), before);
    Frames(20);
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(recorder->moves, 0);
}

TEST_F(GridSwapTest, ARainbowSwappedWithAColouredPieceClearsThatColour) {
    Build({
        "W g b p",
        "b p g b",
        "u b y u",
    });
    ASSERT_TRUE(SettleQuietly());
    Drag(0, 0, 1, 0);  // the rainbow takes green
    ASSERT_TRUE(RunUntilMove());
    EXPECT_EQ(Count(PieceType::RAINBOW), 0);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 3; ++y)
            if (At(x, y)->IsColored()) {
                EXPECT_NE(ColorAt(x, y), ColorType::Green) << x << "," << y;
            }
    // Two greens are reported: the partner at (1,0) and the one at (2,1), which the swap did not
    // touch.
    EXPECT_EQ(std::count(recorder->clearedColors.begin(), recorder->clearedColors.end(), ColorType::Green), 2);
    EXPECT_EQ(std::count(recorder->cleared.begin(), recorder->cleared.end(), PieceType::RAINBOW), 1);
}

// The row clearer in the middle and the bubble below it are there to show that specials and
// neighbours are cleared along with the plain pieces. Each rainbow still has to be reported just
// once.
TEST_F(GridSwapTest, TwoRainbowsClearEveryColouredPiece) {
    Build({
        "W W b",
        "b Rp g",
        "u O y",
    });
    ASSERT_TRUE(SettleQuietly());
    Drag(1, 0, 0, 0);
    ASSERT_TRUE(RunUntilMove());
    // Everything coloured goes, and the bubble with its cleared neighbours.
    EXPECT_EQ(Rows(), (Rows_{". . .", ". . .", ". . ."}));
    EXPECT_EQ(std::count(recorder->cleared.begin(), recorder->cleared.end(), PieceType::RAINBOW), 2);
}

TEST_F(GridSwapTest, ARainbowAndASeashellSwapOnlyWhenTheyMakeAMatch) {
    Build({
        "W H p",
        "b p b",
        "y u y",
    });
    ASSERT_TRUE(SettleQuietly());
    Drag(0, 0, 1, 0);
    // Fourteen frames cover the glide out and the glide back, so both pieces are in their old
    // cells again.
    Frames(14);
    EXPECT_EQ(recorder->moves, 0);
    EXPECT_EQ(TypeAt(0, 0), PieceType::RAINBOW);
    EXPECT_EQ(TypeAt(1, 0), PieceType::SEASHELLS);
}

// The cross is centred on the cell where the pressed piece ends up, whatever the kinds of the two
// clearers. In the first case two row clearers meet, the pressed one lands on (2,1), and row 1 and
// column 2 are emptied.
TEST_F(GridSwapTest, TwoLineClearersMakeOneRowAndOneColumnThroughThePressedPiece) {
    struct Case {
        const char* name;
        Rows_ board;
        int px, py, ex, ey;
        Rows_ after;  // right after the move
    };
    const std::vector<Case> cases = {
        {"two row clearers side by side",
         {"y u y u", "p Rb Rg p", "u y u y"}, 1, 1, 2, 1,
         {"y u . u", ". . . .", "u y . y"}},
        {"row above column, upper pressed and dragged down",
         {"y u y", "p Rb u", "g Cp g", "u y u"}, 1, 1, 1, 2,
         {"y . y", "p . u", ". . .", "u . u"}},
        {"column above row, lower pressed and dragged up",
         {"y u y", "p Cb u", "g Rp g", "u y u"}, 1, 2, 1, 1,
         {"y . y", ". . .", "g . g", "u . u"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.board);
        ASSERT_TRUE(SettleQuietly());
        Drag(c.px, c.py, c.ex, c.ey);
        ASSERT_TRUE(RunUntilMove());
        EXPECT_EQ(Rows(), c.after);
        Teardown();
    }
}

TEST_F(GridSwapTest, EverySwapAttemptPlaysTheSwapSoundUntilTheLevelIsDecided) {
    HeadlessBackend backend(engine);
    GameObject* sound = engine.CreateObject("Audio");
    sound->AddComponent<AudioSource>();
    sound->AddComponent<Audio>()->bubbleSwipeClip = AudioClip{"bubble_swipe", 0.2f};
    Build({
        "y b u",
        "p O b",
        "u b y",
    });
    ASSERT_TRUE(SettleQuietly());
    Drag(0, 0, 1, 0);  // invalid
    // Lets the invalid swap finish its way back before the next drag, so that the two attempts do
    // not overlap.
    Frames(14);
    Drag(2, 1, 1, 1);  // with a piece that cannot move
    EXPECT_EQ(backend.Audio().CountAudible("bubble_swipe"), 2);
    grid->GameOver();
    Drag(0, 0, 1, 0);
    EXPECT_EQ(backend.Audio().CountAudible("bubble_swipe"), 2);
}

TEST_F(GridSwapTest, PauseFreezesASwapAndItsGlide) {
    Build({
        "y b u",
        "p u b",
        "u b y",
    });
    ASSERT_TRUE(SettleQuietly());
    GamePiece* moved = At(2, 1);
    Drag(2, 1, 1, 1);
    Frames(2);
    const Vector3 where = moved->GetTransform().Position();
    engine.SetTimeScale(0);
    // A swap resolves in fewer than ten frames when time runs, so 120 frames without a move show
    // that it is really held. The position was taken two frames into the glide and must not change
    // either.
    Frames(120);
    EXPECT_EQ(recorder->moves, 0);
    EXPECT_EQ(moved->GetTransform().Position(), where);
    engine.SetTimeScale(1);
    ASSERT_TRUE(RunUntilMove());
}

}  // namespace
