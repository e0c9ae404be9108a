/*
 * Counts the listed obstacle pieces when the level starts and wins once they are all cleared.
 * Start asks the board for them, so the board must hold its pieces by then. The total stays fixed
 * while the remaining count falls.
 */
#include "levels/LevelObstacles.h"

#include "board/GamePiece.h"
#include "board/Grid.h"

void LevelObstacles::Start() {
    type = LevelType::OBSTACLE;
    if (Grid* g = grid.Get())
        for (PieceType kind : obstacleTypes) numObstaclesLeft += static_cast<int>(g->GetPiecesOfType(kind).size());
    numObstaclesTotal = numObstaclesLeft;
    ShowLevelType();
    ShowScore();
    ShowRemaining(numMoves);
}

void LevelObstacles::OnMove() {
    ++movesUsed;
    ShowRemaining(numMoves - movesUsed);
    if (movesUsed == numMoves && numObstaclesLeft > 0) GameLose();
}

void LevelObstacles::OnPieceCleared(GamePiece* piece) {
    Level::OnPieceCleared(piece);
    if (!piece) return;
    for (PieceType kind : obstacleTypes) {
        // A type listed twice is counted twice in Start and taken off twice here, so the count
        // still reaches zero with the last piece.
        if (kind != piece->Type()) continue;
        --numObstaclesLeft;
        if (numObstaclesLeft == 0) CompleteWithBonus(numMoves, movesUsed);
    }
}
