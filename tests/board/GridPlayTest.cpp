// Long random play: the board must keep its ownership rule through every frame of
// swaps, cascades, reshuffles and pauses, and always come to rest again.

#include "BoardFixture.h"

#include "board/ColorPiece.h"
#include "board/PieceColorDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Both helpers act only through the pointer calls that a player's drag makes, so the board's own
// input gating decides whether a swap happens. A refused drag is normal here.
class GridPlayTest : public BoardTest {
protected:
    // Presses a random piece and enters a random orthogonal neighbour of it.
    void RandomDrag() {
        const int x = Random::Range(0, grid->xDim);
        const int y = Random::Range(0, grid->yDim);
        static const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        const int* d = steps[Random::Range(0, 4)];
        GamePiece* first = At(x, y);
        GamePiece* second = At(x + d[0], y + d[1]);
        // A step off the edge finds no second piece, and the drag is dropped before anything is
        // pressed.
        if (!first || !second) return;
        first->OnPointerPressed();
        second->OnPointerEntered();
    }

    // Plays a swap that makes a match, when the board has one.
    bool PlayAMatch() {
        // The scan starts at a random cell and wraps, so it does not favour the top left and tries
        // no cell twice. On the 7 by 7 board, offset 45 and i = 5 give cell 50 % 49 = 1, which is
        // x = 1, y = 0.
        const int offset = Random::Range(0, grid->xDim * grid->yDim);
        for (int i = 0; i < grid->xDim * grid->yDim; ++i) {
            const int cell = (i + offset) % (grid->xDim * grid->yDim);
            const int x = cell % grid->xDim;
            const int y = cell / grid->xDim;
            // Looking only right and down meets every adjacent pair once, from its left or upper
            // cell.
            for (const auto& [nx, ny] : {std::pair{x + 1, y}, std::pair{x, y + 1}}) {
                GamePiece* a = At(x, y);
                GamePiece* b = At(nx, ny);
                if (!a || !b || !a->IsMovable() || !b->IsMovable()) continue;
                auto& ca = grid->pieces[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
                auto& cb = grid->pieces[static_cast<std::size_t>(nx)][static_cast<std::size_t>(ny)];
                // The cells are exchanged just long enough for GetMatch to see the board as it
                // would be after the swap. They must be put back before the pointer calls, which
                // make the real exchange themselves.
                std::swap(ca, cb);
                const bool match = !grid->GetMatch(a, nx, ny).empty() || !grid->GetMatch(b, x, y).empty();
                std::swap(ca, cb);
                if (!match) continue;
                a->OnPointerPressed();
                b->OnPointerEntered();
                return true;
            }
        }
        return false;
    }
};

TEST_F(GridPlayTest, RandomSwapsKeepEveryCellFilledAndTheBoardComesToRest) {
    for (const std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        Random::Seed(seed);
        colorCount = 4;
        Build(
            {
                ". . . . . . .",
                ". . . . . . .",
                ". . O . O . .",
                ". . . # . . .",
                ". O . . . O .",
                ". . . . . . .",
                "O . . . . . O",
            },
            "S S S S S S S");
        ASSERT_TRUE(Settle());
        int moves = 0;
        for (int frame = 0; frame < 2400; ++frame) {
            if (frame % 7 == 0) RandomDrag();
            if (frame % 11 == 0) PlayAMatch();
            // Time stands still for frames 250 to 299 of every 500, while the drags go on. The
            // last resume is at frame 2300, so the loop ends with time running, which Settle
            // needs.
            if (frame % 500 == 250) engine.SetTimeScale(0);
            if (frame % 500 == 300) engine.SetTimeScale(1);
            Frame();
            moves = recorder->moves;
        }
        // Rules out an empty run: a board that refused every drag would pass the checks that
        // follow.
        EXPECT_GT(moves, 10);
        EXPECT_TRUE(Settle());
        EXPECT_FALSE(inconsistencyReported);
        // Nothing but the board's cells, its tiles and short-lived effects is left over.
        Frames(120);
        int stray = 0;
        for (GamePiece* p : engine.FindObjectsOfType<GamePiece>()) {
            const bool inCell = grid->PieceAt(p->X(), p->Y()) == p;
            if (!inCell && p->Type() != PieceType::COUNT) ++stray;
        }
        EXPECT_EQ(stray, 0);
        Teardown();
    }
}

TEST_F(GridPlayTest, AColourWithoutSpritesStillPlays) {
    auto colours = std::make_shared<PieceColorDatabase>(*PieceTemplates::PieceColors());
    std::erase_if(colours->spriteList, [](const ColorSprite& s) { return s.color == ColorType::Purple; });
    for (PiecePrefab& entry : templates) {
        // The wrapper needs its own copy of the old prefab, because it replaces entry.prefab.build
        // and would call itself if it read that through entry. The old build runs first, since it
        // adds the ColorPiece whose database is then exchanged.
        Prefab original = entry.prefab;
        entry.prefab.build = [original, colours](GameObject& object) {
            original.build(object);
            if (auto* colour = object.GetComponent<ColorPiece>()) colour->colorSpriteDatabase = colours;
        };
    }
    Build({
        "u u u u",
        "y b y b",
    });
    ASSERT_TRUE(grid->ClearAllValidMatches());
    const Grid::PieceList rows = grid->GetPiecesOfType(PieceType::ROW_CLEAR);
    const Grid::PieceList columns = grid->GetPiecesOfType(PieceType::COLUMN_CLEAR);
    // The four purple pieces of the top row merge into one clearer. No swap gives a direction
    // here, so either kind is accepted.
    ASSERT_EQ(rows.size() + columns.size(), 1u);
    GamePiece* clearer = rows.empty() ? columns[0] : rows[0];
    EXPECT_EQ(clearer->ColorComponent()->Color(), ColorType::Purple);
    Frames(2);
    EXPECT_TRUE(quiet.Contains("Purple"));
    EXPECT_TRUE(grid->ClearPiece(clearer->X(), clearer->Y()));
    Frames(60);
}

}  // namespace
