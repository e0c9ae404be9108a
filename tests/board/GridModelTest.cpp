// The board model: piece kinds, world positions, creation from a layout, single pieces.

#include "BoardFixture.h"

#include "board/GamePieceStruct.h"
#include "model/PieceType.h"
#include "board/ClearablePiece.h"
#include "board/ColorPiece.h"
#include "board/MovablePiece.h"
#include "board/SeashellPiece.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

namespace {

// Pins down the values and rules the rest of the board builds on: the numbers and names of piece
// types, the mapping from cells to world positions, what creation makes of a layout, and what
// single pieces accept and answer. Most tests get a finished board from the fixture's Build. Those
// that need an unusual layout or set of templates assemble the grid themselves between
// BeginConstruction and EndConstruction, and must set size, layout and templates inside that span,
// because the pieces are expected to exist as soon as it ends.
TEST(PieceTypeNames, RoundTripTheLayoutNumbersAndNames) {
    const std::vector<std::pair<PieceType, const char*>> table = {
        {PieceType::EMPTY, "EMPTY"},         {PieceType::SPACE, "SPACE"},     {PieceType::NORMAL, "NORMAL"},
        {PieceType::BUBBLE, "BUBBLE"},       {PieceType::ROW_CLEAR, "ROW_CLEAR"},
        {PieceType::COLUMN_CLEAR, "COLUMN_CLEAR"}, {PieceType::RAINBOW, "RAINBOW"}, {PieceType::COUNT, "COUNT"},
        {PieceType::SPAWN, "SPAWN"},         {PieceType::EXIT, "EXIT"},       {PieceType::SEASHELLS, "SEASHELLS"},
    };
    // The position in the table is the expected number, so its rows must stay in numeric order.
    // They run from 0 for EMPTY to 10 for SEASHELLS.
    for (std::size_t i = 0; i < table.size(); ++i) {
        const auto [type, name] = table[i];
        EXPECT_EQ(static_cast<int>(type), static_cast<int>(i));
        EXPECT_EQ(ToString(type), name);
        // Reset before each parse, so that a parser which reports success without writing a value
        // is noticed for every type but COUNT itself.
        PieceType parsed = PieceType::COUNT;
        ASSERT_TRUE(ParsePieceType(name, parsed)) << name;
        EXPECT_EQ(parsed, type);
        parsed = PieceType::COUNT;
        ASSERT_TRUE(ParsePieceType(std::to_string(i), parsed));
        EXPECT_EQ(parsed, type);
    }
    PieceType untouched = PieceType::NORMAL;
    // Names are case sensitive and must match in full, with no trailing characters. 11 is the
    // first number past the last type. A failed parse leaves the caller's value as it was.
    for (const char* bad : {"", "empty", "11", "-1", "2x", "NORMAL "}) {
        EXPECT_FALSE(ParsePieceType(bad, untouched)) << '"' << bad << '"';
        EXPECT_EQ(untouched, PieceType::NORMAL);
    }
    EXPECT_EQ(ToString(static_cast<PieceType>(42)), "Unknown(42)");
}

class GridModelTest : public BoardTest {};

// Cells are 0.75 apart and cell (3,3) is the middle of a 7 by 7 board, so (0,0) lies at (0 - 3) x
// 0.75 = -2.25 across and (3 - 0) x 0.75 = 2.25 up. Rows count downwards while world y grows
// upwards. Row -1, just above the board, has a valid position too: 4 x 0.75 = 3.
TEST_F(GridModelTest, WorldPositionsCentreTheBoardOnItsObject) {
    const std::vector<std::string> rows(7, "# # # # # # #");
    Build(rows);
    struct Case {
        int x, y;
        float wx, wy;
    };
    for (const Case& c : std::vector<Case>{{0, 0, -2.25f, 2.25f}, {6, 6, 2.25f, -2.25f}, {3, 3, 0, 0}, {3, -1, 0, 3.0f}}) {
        const Vector2 p = grid->GetWorldPosition(c.x, c.y);
        EXPECT_FLOAT_EQ(p.x, c.wx) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(p.y, c.wy) << c.x << "," << c.y;
    }
    // The board's own position is scaled by the cell spacing too.
    grid->GetTransform().SetPosition({0, 1, 0});
    // With the board at y 1 the middle cell lies at 1 x 0.75 = 0.75, and the top row at (1 + 3) x
    // 0.75 = 3.
    EXPECT_FLOAT_EQ(grid->GetWorldPosition(3, 3).y, 0.75f);
    EXPECT_FLOAT_EQ(grid->GetWorldPosition(0, 0).y, 3.0f);
    grid->GetTransform().SetPosition({2, 0, 0});
    EXPECT_FLOAT_EQ(grid->GetWorldPosition(3, 3).x, 1.5f);
}

TEST_F(GridModelTest, CreationLaysOutPiecesAndTilesFromTheLayout) {
    Build({
        "# S E",
        "O . b",
    });
    EXPECT_EQ(Rows(), (std::vector<std::string>{"# S E", "O . b"}));
    EXPECT_TRUE(BoardIsConsistent(*grid));
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y) {
            const std::string name = "bg(" + std::to_string(x) + "," + std::to_string(y) + ")";
            // Only the kind of cell decides this: the free cell in the lower row keeps its tile
            // just like the bubble and the blue piece.
            const bool removed = y == 0;  // the hole, the spawner and the exit lose their tile
            EXPECT_EQ(grid->GetTransform().Find(name) == nullptr, removed) << name;
        }
    // Pieces are children of the board, placed on their cell.
    GamePiece* bubble = At(0, 1);
    EXPECT_EQ(bubble->GetTransform().Parent(), &grid->GetTransform());
    const Vector2 cell = grid->GetWorldPosition(0, 1);
    EXPECT_FLOAT_EQ(bubble->GetTransform().Position().x, cell.x);
    EXPECT_FLOAT_EQ(bubble->GetTransform().Position().y, cell.y);
    EXPECT_EQ(bubble->GridRef(), grid);
    // The first creation step starts the fill: input stays closed until it settles.
    EXPECT_TRUE(grid->needsRefill);
    EXPECT_FALSE(grid->InputAccepted());
    EXPECT_TRUE(Settle());
}

TEST_F(GridModelTest, StartValuesAndPatternTable) {
    // Built directly, without the engine or a layout, so the checks see the member defaults before
    // any creation step has touched them.
    Grid fresh;
    EXPECT_TRUE(fresh.inverse);
    EXPECT_TRUE(fresh.needsRefill);
    EXPECT_FALSE(fresh.gameOver);
    EXPECT_FALSE(fresh.isGameOver);
    EXPECT_TRUE(fresh.isNextMatch);
    EXPECT_TRUE(fresh.isShowingHideAnimation);
    EXPECT_FLOAT_EQ(fresh.hintTime, 4.0f);
    EXPECT_EQ(fresh.spawnCount, 0);
    EXPECT_TRUE(fresh.hintList.empty());
    // The patterns are compared by index and exact text, so reordering the table or rewriting an
    // entry fails here.
    EXPECT_EQ(fresh.colorMatchPatterns[0], "x-2,x-1,y+1,x+1,x+2");
    EXPECT_EQ(fresh.colorMatchPatterns[6], "x-2,x-1,x+1");
    EXPECT_EQ(fresh.colorMatchPatterns[19], "y-1,x+1,y+1");
}

TEST_F(GridModelTest, TheFirstTemplateForATypeWins) {
    engine.BeginConstruction();
    GameObject* boardObject = engine.CreateObject("Grid");
    grid = boardObject->AddComponent<Grid>();
    grid->xDim = 1;
    grid->yDim = 1;
    // The first layout row belongs to the line above the board, and board row y is read from entry
    // y + 1. That is why a board one cell high needs two entries, and why cell (0,0) becomes the
    // bubble.
    layout = {InitialPieceColumnModel{{PieceType::EMPTY}}, InitialPieceColumnModel{{PieceType::BUBBLE}}};
    grid->initialPieces = &layout;
    Prefab first{"FirstBubble", [](GameObject& o) { o.AddComponent<GamePiece>(); }};
    grid->piecePrefabs = {{PieceType::EMPTY, PieceTemplates::Empty()},
                          {PieceType::BUBBLE, first},
                          {PieceType::BUBBLE, PieceTemplates::Bubble()}};
    engine.EndConstruction();
    EXPECT_EQ(At(0, 0)->Object().name, "FirstBubble");
    // Three templates were listed, but the lookup holds one per type, so the second bubble was
    // dropped and did not replace the first.
    EXPECT_EQ(grid->piecePrefabDict.size(), 2u);
}

TEST_F(GridModelTest, PiecesWithoutMotionKeepTheirCellWhenWritten) {
    Build({"O b"});
    GamePiece* bubble = At(0, 0);
    // A bubble has no movable component, so both writes are ignored without an error. The normal
    // piece below has one and takes the same values.
    bubble->SetX(5);
    bubble->SetY(7);
    EXPECT_EQ(bubble->X(), 0);
    EXPECT_EQ(bubble->Y(), 0);
    GamePiece* normal = At(1, 0);
    normal->SetX(5);
    normal->SetY(7);
    EXPECT_EQ(normal->X(), 5);
    EXPECT_EQ(normal->Y(), 7);
    normal->Init(1, 0, grid, PieceType::NORMAL);  // Init writes without the check
    bubble->Init(3, 4, grid, PieceType::BUBBLE);
    EXPECT_EQ(bubble->X(), 3);
    // Puts the bubble's record back to the cell it really occupies, as the normal piece's Init did
    // above, so that pieces and grid agree again.
    bubble->Init(0, 0, grid, PieceType::BUBBLE);
}

// The pieces are, from left to right, a normal one, a bubble, a seashell, a free cell and a
// rainbow. A seashell can move but has neither colour nor a way to be cleared, a bubble can only
// be cleared, and a free cell answers no to everything.
TEST_F(GridModelTest, ComponentsAnswerTheCapabilities) {
    Build({"b O H . W"});
    struct Case {
        int x;
        bool movable, colored, clearable, seashell;
    };
    for (const Case& c : std::vector<Case>{{0, true, true, true, false},
                                           {1, false, false, true, false},
                                           {2, true, false, false, true},
                                           {3, false, false, false, false},
                                           {4, true, true, true, false}}) {
        GamePiece* p = At(c.x, 0);
        EXPECT_EQ(p->IsMovable(), c.movable) << c.x;
        EXPECT_EQ(p->IsColored(), c.colored) << c.x;
        EXPECT_EQ(p->IsClearable(), c.clearable) << c.x;
        EXPECT_EQ(p->isSeashell(), c.seashell) << c.x;
        // The yes or no answer and the component pointer must agree, since callers may test one
        // and then use the other.
        EXPECT_EQ(p->MovableComponent() != nullptr, c.movable);
        EXPECT_EQ(p->SeashellComponent() != nullptr, c.seashell);
    }
}

TEST_F(GridModelTest, SpawnNewPieceDealsNoColour) {
    Build({"# #"});
    GamePiece* old = At(1, 0);
    GamePiece* piece = grid->SpawnNewPiece(1, 0, PieceType::NORMAL);
    EXPECT_EQ(At(1, 0), piece);
    EXPECT_EQ(piece->Type(), PieceType::NORMAL);
    EXPECT_EQ(piece->X(), 1);
    EXPECT_EQ(piece->Y(), 0);
    // Yellow at level 0 is simply the state of a piece that was given nothing. A caller that wants
    // another colour has to set it after spawning.
    EXPECT_EQ(piece->ColorComponent()->Color(), ColorType::Yellow);
    EXPECT_EQ(piece->ColorComponent()->WaterLevel(), 0);
    // The previous occupant is left to the caller.
    EXPECT_FALSE(old->IsDestroyed());
    engine.Destroy(old->GetGameObject());
}

TEST_F(GridModelTest, GamePieceStructRemembersPieceAndCell) {
    Build({"b"});
    GamePieceStruct record(At(0, 0), 0, 0);
    EXPECT_EQ(record.piece.Get(), At(0, 0));
    EXPECT_EQ(record.x, 0);
    EXPECT_EQ(record.y, 0);
}

// Broken level data must still leave a piece object in every cell.
TEST_F(GridModelTest, ShortLayoutRowsAndMissingTemplatesStillFillEveryCell) {
    // Created before construction starts, because the messages checked at the end are logged while
    // the board is being made.
    LogCapture log;
    engine.BeginConstruction();
    GameObject* boardObject = engine.CreateObject("Grid");
    grid = boardObject->AddComponent<Grid>();
    grid->xDim = 3;
    grid->yDim = 3;
    // Row 2 is one entry short and row 3 is missing; there is no BUBBLE template.
    layout = {InitialPieceColumnModel{{PieceType::EMPTY, PieceType::EMPTY, PieceType::EMPTY}},
              InitialPieceColumnModel{{PieceType::BUBBLE, PieceType::SPACE, PieceType::SPACE}},
              InitialPieceColumnModel{{PieceType::EMPTY, PieceType::EMPTY}}};
    grid->initialPieces = &layout;
    grid->piecePrefabs = {{PieceType::EMPTY, PieceTemplates::Empty()}, {PieceType::SPACE, PieceTemplates::Space()}};
    grid->backgroundPrefab = PieceTemplates::Background();
    engine.EndConstruction();

    EXPECT_TRUE(BoardIsConsistent(*grid));
    // Having no template does not turn the cell into a hole. The piece keeps its type but lacks
    // the components a template would add, so it cannot be cleared.
    EXPECT_EQ(TypeAt(0, 0), PieceType::BUBBLE);  // a bare stand-in with the requested type
    EXPECT_FALSE(At(0, 0)->IsClearable());
    EXPECT_EQ(TypeAt(0, 1), PieceType::EMPTY);
    EXPECT_EQ(TypeAt(2, 1), PieceType::SPACE);  // cells the layout leaves out are holes
    EXPECT_EQ(TypeAt(1, 2), PieceType::SPACE);
    // An EMPTY entry keeps its background tile. Cells without an entry, whether the row is short
    // or missing, are treated as SPACE and lose theirs.
    EXPECT_NE(grid->GetTransform().Find("bg(0,1)"), nullptr);
    EXPECT_EQ(grid->GetTransform().Find("bg(2,1)"), nullptr);
    EXPECT_EQ(grid->GetTransform().Find("bg(1,2)"), nullptr);
    EXPECT_TRUE(log.Contains("no piece template for BUBBLE"));
    EXPECT_TRUE(log.Contains("level layout has no entry"));
    Frames(30);  // the fills that follow keep every cell filled
}

// No layout is assigned here at all, yet every cell must still hold a piece. Lookups left of,
// right of and below the board return null, and clearing a cell outside it reports false.
TEST_F(GridModelTest, MissingLayoutAndOffBoardCellsAreSafe) {
    LogCapture log;
    engine.BeginConstruction();
    grid = engine.CreateObject("Grid")->AddComponent<Grid>();
    grid->xDim = 2;
    grid->yDim = 2;
    grid->piecePrefabs = PieceTemplates::BoardPrefabs();
    engine.EndConstruction();
    EXPECT_TRUE(BoardIsConsistent(*grid));
    EXPECT_EQ(grid->PieceAt(-1, 0), nullptr);
    EXPECT_EQ(grid->PieceAt(2, 0), nullptr);
    EXPECT_EQ(grid->PieceAt(0, 2), nullptr);
    EXPECT_FALSE(grid->ClearPiece(5, 5));
    // Spawning outside the board still returns a piece, so the caller gets no null. The request is
    // logged and the cells of the board stay as they were.
    GamePiece* stray = grid->SpawnNewPiece(-1, 0, PieceType::EMPTY);
    EXPECT_NE(stray, nullptr);
    EXPECT_TRUE(BoardIsConsistent(*grid));
    EXPECT_TRUE(log.Contains("off the board"));
}

}  // namespace
