/*
 * Turns a press on one piece and an entry into its neighbour into a swap, then resolves or
 * reverses it. SwapPieces exchanges the two cells first, judges the result on the changed board
 * and lets the pieces glide. A valid swap goes on to ResolveSwap, which fires specials, clears
 * matches, reports the move and starts the fill; a refused one is exchanged back. Pieces may
 * vanish during the waits, so they are held by Ref and looked up again afterwards.
 */
#include "board/Grid.h"

#include "board/PieceKinds.h"
#include "model/Audio.h"
#include "board/ClearColorPiece.h"
#include "board/ClearablePiece.h"
#include "board/ColorPiece.h"
#include "board/MovablePiece.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <algorithm>

// Swapping two neighbours by touch and resolving the swap.

bool Grid::IsAdjacent(GamePiece* piece1, GamePiece* piece2) const {
    if (!piece1 || !piece2) return false;
    const int dx = std::abs(piece1->X() - piece2->X());
    const int dy = std::abs(piece1->Y() - piece2->Y());
    // Exactly one step along one axis: the same cell (0, 0) and a diagonal (1, 1) both fail.
    return (dx == 0 && dy == 1) || (dy == 0 && dx == 1);
}

void Grid::PressPiece(GamePiece* piece) {
    if (InputAccepted()) pressedPiece = piece;
}

void Grid::EnterPiece(GamePiece* piece) {
    if (!InputAccepted()) return;
    enteredPiece = piece;
    GamePiece* pressed = pressedPiece.Get();
    GamePiece* entered = enteredPiece.Get();
    if (pressed && entered && IsAdjacent(pressed, entered)) StartSequence(SwapPieces(pressed, entered));
}

void Grid::ReleasePiece() {}

// False for null and for a piece whose coordinates name a cell that now holds another, such as one
// gliding into a merge target.
bool Grid::StandsOnBoard(GamePiece* piece) const { return piece && PieceAt(piece->X(), piece->Y()) == piece; }

// Changes only the board's cells. The pieces keep their old X and Y until GlideIntoEachOther: with
// piece1 at (2, 3) and piece2 at (3, 3), cell (2, 3) then holds piece2, whose X is still 3.
void Grid::ExchangeCells(GamePiece* piece1, GamePiece* piece2) {
    const int x1 = piece1->X();
    const int y1 = piece1->Y();
    StorePiece(x1, y1, piece2);
    StorePiece(piece2->X(), piece2->Y(), piece1);
}

void Grid::GlideIntoEachOther(GamePiece* piece1, GamePiece* piece2) {
    // Saved first, because Move gives piece1 its new coordinates at once.
    const int x1 = piece1->X();
    const int y1 = piece1->Y();
    piece1->MovableComponent()->Move(piece2->X(), piece2->Y(), fillTime);
    piece2->MovableComponent()->Move(x1, y1, fillTime);
}

// Expects the cells to be exchanged but the coordinates still old, so each piece's new cell is
// read from its partner.
bool Grid::IsValidSwap(GamePiece* piece1, GamePiece* piece2) const {
    if (!GetMatch(piece1, piece2->X(), piece2->Y()).empty()) return true;
    if (!GetMatch(piece2, piece1->X(), piece1->Y()).empty()) return true;
    if (IsType(piece1, PieceType::RAINBOW) && !IsType(piece2, PieceType::SEASHELLS)) return true;
    if (IsType(piece2, PieceType::RAINBOW) && !IsType(piece1, PieceType::SEASHELLS)) return true;
    return IsLineClear(piece1) && IsLineClear(piece2);
}

Sequence Grid::SwapPieces(Ref<GamePiece> piece1, Ref<GamePiece> piece2) {
    const float wait = fillTime;
    if (gameOver) co_return;
    // A refused swap still holds its pieces in each other's cells and is about to swap
    // them back: this swap is judged on the board as it is once they are back.
    while (refusedSwapOut) co_await NextFrame();
    // Checked again, since the game may have ended or input closed during the wait above.
    if (gameOver || !InputAccepted()) co_return;
    HideHintAnimation();
    if (Audio* audio = Audio::Instance()) audio->BubbleSwipe();

    GamePiece* p1 = piece1.Get();
    GamePiece* p2 = piece2.Get();
    if (!p1 || !p2 || !p1->IsMovable() || !p2->IsMovable()) co_return;
    if (!StandsOnBoard(p1) || !StandsOnBoard(p2)) {
        Log::Warning("Grid: a swapped piece is no longer on the board; swap ignored");
        co_return;
    }
    if (!IsAdjacent(p1, p2)) {
        // A piece of the refused swap went back to its cell, away from its new partner.
        pressedPiece.Reset();
        enteredPiece.Reset();
        co_return;
    }

    // The hint search reads the board over several frames, so it stops before the cells change.
    StopHintSearch();
    ExchangeCells(p1, p2);
    const bool valid = IsValidSwap(p1, p2);
    if (valid) {
        // The pressed and entered pieces stay set here: ResolveMatch needs them to place and
        // orient a special.
        isNextMatch = false;
    } else {
        // Holds back other swaps until both pieces are in their own cells again.
        refusedSwapOut = true;
        pressedPiece.Reset();
        enteredPiece.Reset();
        if (BoardFeedback* f = feedback.Get()) f->SwapRefused(p1, p2);
    }
    GlideIntoEachOther(p1, p2);
    co_await Wait(wait);

    if (valid) {
        ResolveSwap(piece1.Get(), piece2.Get());
        co_return;
    }

    p1 = piece1.Get();
    p2 = piece2.Get();
    if (StandsOnBoard(p1) && StandsOnBoard(p2)) {
        ExchangeCells(p1, p2);
        GlideIntoEachOther(p1, p2);
    } else {
        Log::Warning("Grid: a swapped piece left its cell during the swap; not swapping back");
    }
    // Lowered before the glide back ends, as the cells and coordinates are already restored.
    refusedSwapOut = false;
    co_await Wait(wait);
    isShowingHideAnimation = false;
    hintTime = kHintDelay;
    // The swap stopped the search; a board at rest again needs its hint.
    if (Settled()) RestartHintSearch();
}

// Specials fire before the ordinary matches are searched, and the fill starts last, once the cells
// to be filled are empty.
void Grid::ResolveSwap(GamePiece* piece1, GamePiece* piece2) {
    const bool bothStand = StandsOnBoard(piece1) && StandsOnBoard(piece2);
    const auto pair = [&](PieceType a, PieceType b) {
        return bothStand && IsType(piece1, a) && IsType(piece2, b);
    };
    if (pair(PieceType::ROW_CLEAR, PieceType::COLUMN_CLEAR)) ClearTwoLineClear(piece1, piece2);
    if (pair(PieceType::COLUMN_CLEAR, PieceType::ROW_CLEAR)) ClearTwoLineClear(piece1, piece2);
    if (pair(PieceType::COLUMN_CLEAR, PieceType::COLUMN_CLEAR)) ClearTwoLineClear(piece1, piece2);
    if (pair(PieceType::ROW_CLEAR, PieceType::ROW_CLEAR)) ClearTwoLineClear(piece1, piece2);

    // Either piece may be the rainbow, so both orders are tried.
    FireRainbow(piece1, piece2);
    FireRainbow(piece2, piece1);

    ClearAllValidMatches();
    if (BoardGoal* goal = level.Get()) goal->OnMove();
    StartSequence(Fill());
}

void Grid::FireRainbow(GamePiece* rainbow, GamePiece* partner) {
    if (!IsType(rainbow, PieceType::RAINBOW) || !rainbow->IsClearable() || !partner || !partner->IsColored()) return;
    // The partner's colour has to be set before ClearPiece sets off the rainbow.
    if (auto* colourClear = dynamic_cast<ClearColorPiece*>(rainbow->ClearableComponent()))
        colourClear->SetColor(partner->ColorComponent()->Color());
    // Only clear the cell while the rainbow still stands in it (an earlier clear may have taken it).
    if (StandsOnBoard(rainbow)) ClearPiece(rainbow->X(), rainbow->Y());
}
