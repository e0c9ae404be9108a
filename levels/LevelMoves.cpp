/*
 * Counts the moves of a score goal and settles win or loss on the last one, where reaching the
 * target exactly wins.
 */
#include "levels/LevelMoves.h"

void LevelMoves::Start() {
    type = LevelType::MOVES;
    ShowLevelType();
    ShowScore();
    ShowRemaining(numMoves);
}

void LevelMoves::OnMove() {
    ++moveUsed;
    ShowRemaining(numMoves - moveUsed);
    if (moveUsed != numMoves) return;
    if (currentScore < targetScore)
        GameLose();
    else
        GameWin();
}
