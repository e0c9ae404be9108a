#pragma once

#include "model/LevelDatabase.h"
#include "model/LevelModel.h"

#include <set>
#include <string>
#include <vector>

// The rules a catalogue must meet before any level of it is played: ids 1, 2, 3 ... in
// order, a known goal kind with the fields it needs, board size and layout, colours,
// star thresholds, and goals that the board can actually complete. Boards with cells
// no spawner reaches are legal and only earn a warning.
class LevelValidator {
public:
    // `givenKeys` (one set per level, or null) tells which fields the file gave, so a
    // missing field reads as missing rather than as 0. `readable` (or null) marks the
    // levels whose fields all parsed; the others only take part in the id checks.
    static void Check(const std::vector<LevelModel>& levels, const std::vector<std::set<std::string>>* givenKeys,
                      const std::vector<bool>* readable, const std::string& sourceName, LevelLoadResult& result);

    // Board cells (x, y) that pieces from some spawner can reach by falling and sliding.
    // The layout must already have been checked for size.
    static std::vector<std::vector<bool>> ReachableCells(const LevelModel& level);
    // Whether a piece at (x, y) may ever slide to (x + d, y + 1): that cell can hold a
    // piece and something immovable stands above it in its column.
    static bool CanSlide(const LevelModel& level, int x, int y, int d);
    // True when a seashell released by some spawner can fall to a cell above an exit.
    static bool SeashellCanExit(const LevelModel& level);
};
