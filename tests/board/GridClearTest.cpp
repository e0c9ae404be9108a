// Clearing cells: the ClearPiece gate, ice balls beside cleared pieces, line and
// colour clears with their particles, the two-clearer cross and the board queries.

#include "BoardFixture.h"

#include "board/ClearColorPiece.h"
#include "board/ClearablePiece.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Cells = std::vector<std::pair<int, int>>;
using Rows_ = std::vector<std::string>;

// Adds two helpers to the board fixture: one finds the particles a colour clear sends out, the
// other gives a placed rainbow its colour.
class GridClearTest : public BoardTest {
protected:
    // Particles are pieces of type COUNT that stand in no cell, so they are searched for in the
    // engine and not in grid->pieces.
    std::vector<GamePiece*> Particles() const {
        std::vector<GamePiece*> found;
        for (GamePiece* p : engine.FindObjectsOfType<GamePiece>())
            if (p->Type() == PieceType::COUNT) found.push_back(p);
        return found;
    }
    // A failed ASSERT returns from this helper only; the calling test then runs on with the
    // rainbow's colour unset.
    void SetRainbowColour(int x, int y, ColorType c) {
        auto* rainbow = dynamic_cast<ClearColorPiece*>(At(x, y)->ClearableComponent());
        ASSERT_NE(rainbow, nullptr);
        rainbow->SetColor(c);
    }
};

TEST_F(GridClearTest, ClearPieceRefusesWhatCannotBeClearedOrIsBeingCleared) {
    Build({". # S H E b"});
    for (int x = 0; x < 5; ++x) EXPECT_FALSE(grid->ClearPiece(x, 0)) << x;
    // The blue piece is the one clearable piece in the row, so setting its flag by hand isolates
    // the second reason for a refusal.
    At(5, 0)->ClearableComponent()->isBeingCleared = true;
    EXPECT_FALSE(grid->ClearPiece(5, 0));
    EXPECT_EQ(Rows(), (Rows_{". # S H E b"}));
    EXPECT_TRUE(recorder->cleared.empty());
}

TEST_F(GridClearTest, ClearingAPieceTakesTheBubblesOnItsFourSidesInOrder) {
    Build({
        ". O .",
        "O b O",
        ". O .",
    });
    EXPECT_TRUE(grid->ClearPiece(1, 1));
    // The piece itself comes first, then left, right, above and below; row 0 is the top row.
    EXPECT_EQ(recorder->clearedCells, (Cells{{1, 1}, {0, 1}, {2, 1}, {1, 0}, {1, 2}}));
    EXPECT_EQ(Rows(), (Rows_{". . .", ". . .", ". . ."}));
}

TEST_F(GridClearTest, ABubbleClearedItselfOrBesideAPieceTakesNoFurtherBubbles) {
    Build({
        "O O b O O",
        "y u y u y",
    });
    EXPECT_TRUE(grid->ClearPiece(0, 0));  // as a line passing through the bubble does
    EXPECT_EQ(Rows()[0], ". O b O O");
    EXPECT_TRUE(grid->ClearPiece(2, 0));  // takes the bubbles beside it, not the one beyond
    EXPECT_EQ(Rows()[0], ". . . . O");
    EXPECT_EQ(recorder->cleared,
              (std::vector<PieceType>{PieceType::BUBBLE, PieceType::NORMAL, PieceType::BUBBLE, PieceType::BUBBLE}));
}

TEST_F(GridClearTest, ALineClearPassesThroughABubble) {
    Build({
        "Rb O y",
        "y O y",
    });
    // The row clearer takes row 0 across the bubble at (1,0). The bubble at (1,1) touches only
    // that bubble and no cleared piece, so it stays.
    EXPECT_TRUE(grid->ClearPiece(0, 0));
    EXPECT_EQ(Rows(), (Rows_{". . .", "y O y"}));
    EXPECT_EQ(recorder->clearedCells, (Cells{{0, 0}, {1, 0}, {2, 0}}));
}

TEST_F(GridClearTest, RowAndColumnClearsUseTheGateForEveryCell) {
    Build({
        "b O H",
        "p y g",
    });
    // The seashell refuses to be cleared both here and in the column clear below, where only the
    // green piece under it goes.
    grid->ClearRow(0);
    EXPECT_EQ(Rows(), (Rows_{". . H", "p y g"}));
    grid->ClearColumn(2);
    EXPECT_EQ(Rows(), (Rows_{". . H", "p y ."}));
}

TEST_F(GridClearTest, AColourClearGoesColumnByColumnAndSendsAParticleToEachCell) {
    Build({
        "b y b",
        "W b p",
        "y p b",
    });
    GamePiece* rainbow = At(0, 1);
    const Vector2 from = grid->GetWorldPosition(0, 1);
    grid->ClearColor(rainbow, ColorType::Blue, PieceType::NORMAL);
    // Blue stands at (0,0), (1,1), (2,0) and (2,2), and x is the outer loop, so (1,1) comes before
    // (2,0). The rainbow passed in is only the starting point and stays on the board.
    EXPECT_EQ(recorder->clearedCells, (Cells{{0, 0}, {1, 1}, {2, 0}, {2, 2}}));
    EXPECT_EQ(Rows(), (Rows_{". y .", "W . p", "y p ."}));

    // The references can still be asked whether their objects live after the flight, when raw
    // pointers would dangle.
    std::vector<Ref<GameObject>> particles;
    for (GamePiece* p : Particles()) {
        particles.emplace_back(p->GetGameObject());
        EXPECT_FLOAT_EQ(p->GetTransform().Position().x, from.x);
        EXPECT_FLOAT_EQ(p->GetTransform().Position().y, from.y);
        // A particle carries cell coordinates like any piece, but the array must not hold it
        // there.
        EXPECT_FALSE(grid->pieces[static_cast<std::size_t>(p->X())][static_cast<std::size_t>(p->Y())] == p);
    }
    ASSERT_EQ(particles.size(), 4u);
    // Eleven frames at 60 a second are about 0.18 s, and the three below bring it to about 0.23 s,
    // past the arrival.
    Frames(11);  // 0.2 s of flight
    for (const auto& p : particles) EXPECT_TRUE(p.alive());
    Frames(3);
    for (const auto& p : particles) EXPECT_FALSE(p.alive());
    // Arriving particles score nothing.
    EXPECT_EQ(recorder->cleared.size(), 4u);
}

TEST_F(GridClearTest, AColourClearOfEveryColourChainsThroughClearersAndRainbows) {
    Build({
        "W b Cp",
        "y W g",
    });
    SetRainbowColour(0, 0, ColorType::Any);
    SetRainbowColour(1, 1, ColorType::Green);
    EXPECT_TRUE(grid->ClearPiece(0, 0));
    EXPECT_EQ(Rows(), (Rows_{". . .", ". . ."}));
    // The caller's own cell, y, b, the second rainbow and its green, the clearer.
    EXPECT_EQ(Particles().size(), 6u);
    // The second rainbow at (1,1) clears its green at (2,1) before the outer clear reaches column
    // 2, so (2,1) precedes (2,0), and no cell is recorded twice.
    EXPECT_EQ(recorder->clearedCells, (Cells{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 1}, {2, 0}}));
}

TEST_F(GridClearTest, TwoClearersWithoutAnEnteredPieceCrossAtTheSecond) {
    Build({
        "y Rb y",
        "g Cp g",
        "u y u",
    });
    // The cross is centred on (1,1): column 1 and row 1 go, while the yellows in row 0, the first
    // clearer's own row, stay.
    grid->ClearTwoLineClear(At(1, 0), At(1, 1));
    // The first fires its column (taking the second), the second its row.
    EXPECT_EQ(Rows(), (Rows_{"y . y", ". . .", "u . u"}));
}

TEST_F(GridClearTest, BoardQueries) {
    Build({
        "b # b",
        "b b b",
        "b O b",
        "b b b",
        "b b b",
        "O b b",
    });
    // The list runs by column, so (0,5) comes before (1,2) although it lies lower.
    const Grid::PieceList bubbles = grid->GetPiecesOfType(PieceType::BUBBLE);
    ASSERT_EQ(bubbles.size(), 2u);
    EXPECT_EQ(bubbles[0], At(0, 5));
    EXPECT_EQ(bubbles[1], At(1, 2));
    EXPECT_TRUE(grid->GetPiecesOfType(PieceType::RAINBOW).empty());

    // These cells lie one step outside each side of the 3 x 6 board; COUNT stands for no piece
    // there.
    for (const auto& [x, y] : Cells{{-1, 0}, {3, 0}, {0, -1}, {0, 6}}) EXPECT_EQ(grid->GetNeighbourPieceType(x, y), PieceType::COUNT);
    EXPECT_EQ(grid->GetNeighbourPieceType(1, 0), PieceType::SPACE);
    EXPECT_EQ(grid->GetNeighbourPieceType(0, 5), PieceType::BUBBLE);
}

}  // namespace
