#pragma once

#include <string>

class Level;

// How far a goal in play has come, in the player's words.
class GoalText {
public:
    // The HUD's counter: "Ice balls left: 12", "Seashells: 1 / 3", "Goal: 450 points".
    static std::string Counter(const Level& goal, int targetScore);
    // What a lost level lacked: "2 ice balls left", "120 points short of 450".
    static std::string Missing(const Level& goal, int targetScore);
};
