#pragma once

#include "model/PieceType.h"
#include "model/BubbleCount.h"
#include "model/InitialPieceColumnModel.h"
#include "model/LevelType.h"
#include "model/SeashellCount.h"

#include <vector>

// One level's record in the catalogue. Fields that do not belong to the record's
// goal kind are ignored. initialPieces holds yDim + 1 rows: a header row above the
// board (only its SPAWN entries matter), then board rows 0 .. yDim - 1, so
// initialPieces[y + 1].row[x] is the cell (x, y).
struct LevelModel {
    int levelId = 0;
    LevelType type = LevelType::TIMER;
    int score1Star = 0;
    int score2Star = 0;
    int score3Star = 0;
    int numMoves = 0;
    int targetScore = 0;
    std::vector<PieceType> obstacleTypes;
    int obstacleCount = 0;  // informational
    std::vector<SeashellCount> seashellCount;
    int numSeashellCount = 0;  // informational
    std::vector<BubbleCount> bubbleCount;
    int numBubbleCount = 0;  // informational
    int timeInSeconds = 0;
    int colorCount = 0;
    int yDim = 0;
    int xDim = 0;
    int yDimOld = 0;  // informational
    int xDimOld = 0;  // informational
    std::vector<InitialPieceColumnModel> initialPieces;

    // The layout entry for board cell (x, y), y = -1 being the header row; SPACE
    // outside the stored rows.
    PieceType CellAt(int x, int y) const;
};
