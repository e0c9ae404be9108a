/*
 * Shows a line clearer's direction on its sprite and, when the piece is cleared, asks the board to
 * clear each cell of its row or column.
 */
#include "board/ClearLinePiece.h"

#include "board/GamePiece.h"
#include "board/Grid.h"
#include "model/Audio.h"
#include "board/ColorPiece.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

void ClearLinePiece::Start() { ShowDirection(); }

void ClearLinePiece::ShowDirection() {
    GamePiece* p = piece.Get();
    ColorPiece* colorPiece = p ? p->ColorComponent() : nullptr;
    if (!colorPiece) return;
    if (isRow)
        colorPiece->SetRowClear();
    else
        colorPiece->SetColumnClear();
}

void ClearLinePiece::SetIsRow(bool isRow_) {
    isRow = isRow_;
    ShowDirection();
}

// The base clear must come before FireLine: it sets isBeingCleared, and the loop over the line
// also reaches this piece's own cell.
void ClearLinePiece::Clear() {
    // A clearer flying to its glass still fires its line.
    ClearablePiece::Clear();
    if (anim) Engine::Get().Instantiate(anim, GetTransform().Position(), isRow ? 90.0f : 0.0f);
    if (Grid* grid = OwningGrid(); grid && grid->feedback) grid->feedback->LineFired(GetTransform().Position(), isRow);
    FireLine();
    if (Audio* audio = Audio::Instance()) audio->LineBomb();
}

void ClearLinePiece::FireLine() {
    GamePiece* p = piece.Get();
    Grid* grid = OwningGrid();
    if (!p || !grid) {
        Log::Warning("line clearer '" + Object().name + "' has no board; its line does not fire");
        return;
    }
    // Our own cell is refused by ClearPiece: we are already being cleared.
    const int x = p->X();
    const int y = p->Y();
    if (isRow) {
        // Only the fixed coordinate needs a check, as the loop bounds the other: a row clearer at
        // y = 2 on a board 8 wide clears (0, 2) to (7, 2).
        if (y < 0 || y >= grid->yDim) return;
        for (int column = 0; column < grid->xDim; ++column) grid->ClearPiece(column, y);
    } else {
        if (x < 0 || x >= grid->xDim) return;
        for (int row = 0; row < grid->yDim; ++row) grid->ClearPiece(x, row);
    }
}

// The base version would destroy the piece without firing. Going through Clear also means the goal
// is told of this piece.
void ClearLinePiece::ClearNoScore() { Clear(); }
