/*
 * Clears the rainbow piece itself, then announces it and has the board clear the colour it holds.
 */
#include "board/ClearColorPiece.h"

#include "board/GamePiece.h"
#include "board/Grid.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

void ClearColorPiece::Clear() {
    // Marks this piece as being cleared before the board's colour clear starts.
    ClearablePiece::Clear();
    Grid* grid = OwningGrid();
    if (!grid) {
        Log::Warning("rainbow piece '" + Object().name + "' has no board; no colour is cleared");
        return;
    }
    if (BoardFeedback* feedback = grid->feedback.Get()) feedback->RainbowFired(GetTransform().Position());
    grid->ClearColor(piece.Get(), color, type);
}
