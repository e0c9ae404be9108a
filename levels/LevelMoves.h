#pragma once

#include "levels/Level.h"

// Have targetScore points when numMoves moves are used. Every move is played.
class LevelMoves : public Level {
public:
    int numMoves = 0;
    int targetScore = 0;

    void Start() override;
    void OnMove() override;

    int MoveUsed() const { return moveUsed; }

private:
    int moveUsed = 0;
};
