#pragma once

#include "model/PieceType.h"
#include "levels/Level.h"

#include <vector>

// Clear every obstacle piece within numMoves moves. Clearing the last one wins at
// once and adds 1000 points per unused move.
class LevelObstacles : public Level {
public:
    int numMoves = 0;
    std::vector<PieceType> obstacleTypes;

    void Start() override;
    void OnMove() override;
    void OnPieceCleared(GamePiece* piece) override;
    GoalProgress Progress() const override { return {numObstaclesTotal - numObstaclesLeft, numObstaclesTotal}; }

    int MovesUsed() const { return movesUsed; }
    int NumObstaclesLeft() const { return numObstaclesLeft; }

private:
    int movesUsed = 0;
    int numObstaclesLeft = 0;
    int numObstaclesTotal = 0;
};
