/*
 * Words a goal's state for the player: Counter for the line during play, Missing for the loss
 * screen. Both switch on the level type; collecting goals read Progress, while timed and move
 * goals use the target score. A type without a case yields an empty string.
 */
#include "levels/GoalText.h"

#include "levels/Level.h"

#include <algorithm>
#include <string>

namespace {
const char* KindPieces(LevelType type, bool one) {
    switch (type) {
    case LevelType::OBSTACLE: return one ? "ice ball" : "ice balls";
    case LevelType::SEASHELL: return one ? "seashell" : "seashells";
    case LevelType::BUBBLE: return one ? "glass drop" : "glass drops";
    default: return one ? "point" : "points";
    }
}
}  // namespace

std::string GoalText::Counter(const Level& goal, int targetScore) {
    const GoalProgress p = goal.Progress();
    switch (goal.Type()) {
    case LevelType::OBSTACLE: return "Ice balls left: " + std::to_string(std::max(p.Left(), 0));
    case LevelType::SEASHELL: return "Seashells: " + std::to_string(p.done) + " / " + std::to_string(p.total);
    case LevelType::BUBBLE: return "Drops: " + std::to_string(p.done) + " / " + std::to_string(p.total);
    case LevelType::TIMER:
    case LevelType::MOVES: return "Goal: " + std::to_string(targetScore) + " points";
    }
    return {};
}

std::string GoalText::Missing(const Level& goal, int targetScore) {
    const GoalProgress p = goal.Progress();
    switch (goal.Type()) {
    case LevelType::OBSTACLE:
    case LevelType::SEASHELL:
    case LevelType::BUBBLE: {
        // Clamped at 0 so that overshooting the goal never prints a negative count. With 11 of 12
        // ice balls done the text is "1 ice ball left (11 of 12 done)".
        const int left = std::max(p.Left(), 0);
        return std::to_string(left) + " " + KindPieces(goal.Type(), left == 1) + " left (" + std::to_string(p.done) +
               " of " + std::to_string(p.total) + " done)";
    }
    case LevelType::TIMER:
    case LevelType::MOVES: {
        // A score of 4200 against a target of 5000 gives "800 points short of 5000"; a score above
        // the target gives 0.
        const int shortBy = std::max(targetScore - goal.CurrentScore(), 0);
        return std::to_string(shortBy) + " points short of " + std::to_string(targetScore);
    }
    }
    return {};
}
