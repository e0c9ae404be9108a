#pragma once

#include "levels/LevelDatabase.h"
#include "levels/LevelModel.h"

#include <string>

class Level;

// The words that tell a player what a goal needs and how far they are. The rules'
// own texts stay where they are; these stand beside them.
class GoalText {
public:
    // The dialog's goal line: "Break 12 ice balls in 15 moves".
    static std::string DialogGoal(const LevelModel& record);
    // A one-line tip for the first level of each goal kind; empty for the others.
    static std::string Tip(const LevelModel& record, const LevelDatabase& catalogue);
    // The HUD's counter: "Ice balls left: 12", "Seashells: 1 / 3", "Goal: 450".
    static std::string Counter(const Level& goal, int targetScore);
    // What a lost level lacked: "2 ice balls left", "120 points short of 450".
    static std::string Missing(const Level& goal, int targetScore);

    static int ObstacleCount(const LevelModel& record);
};
