#pragma once

#include "model/LevelDatabase.h"
#include "model/LevelModel.h"

#include <string>

// What a level's record asks for, in the player's words. The rules' own texts stay
// where they are; these stand beside them.
class LevelGoalText {
public:
    // The dialog's goal line: "Break 12 ice balls in 15 moves".
    static std::string DialogGoal(const LevelModel& record);
    // A one-line tip for the first level of each goal kind; empty for the others.
    static std::string Tip(const LevelModel& record, const LevelDatabase& catalogue);
    static int ObstacleCount(const LevelModel& record);
    // "1 move", "12 moves".
    static std::string Count(int n, const char* one, const char* many);
};
