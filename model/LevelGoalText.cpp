/*
 * Writes the goal sentence and the optional tip for a level from its record. DialogGoal chooses
 * the wording by goal kind and takes its numbers from the fields that kind uses, with small
 * helpers for plurals, move limits and clock time. Tip also needs the catalogue, to see whether an
 * earlier level had the same kind.
 */
#include "model/LevelGoalText.h"

#include "model/InitialPieceColumnModel.h"

#include <algorithm>

namespace {
// Minutes are not split into hours and seconds are padded to two digits: 125 gives "2:05" and 3600
// gives "60:00". Negative input is shown as "0:00".
std::string Clock(int seconds) {
    const int s = std::max(seconds, 0);
    const std::string ss = std::to_string(s % 60);
    return std::to_string(s / 60) + ":" + (ss.size() < 2 ? "0" + ss : ss);
}

// Begins with a space so that it can be appended straight to a sentence.
std::string InMoves(int moves) { return " in " + LevelGoalText::Count(moves, "move", "moves"); }
}  // namespace

// Only exactly 1 takes the singular, so 0 gives "0 moves".
std::string LevelGoalText::Count(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Counts matching cells in the layout and does not consult the record's obstacleCount field.
int LevelGoalText::ObstacleCount(const LevelModel& record) {
    int n = 0;
    // Row 0 is the header above the board.
    for (std::size_t r = 1; r < record.initialPieces.size(); ++r)
        for (PieceType cell : record.initialPieces[r].row)
            n += static_cast<int>(std::count(record.obstacleTypes.begin(), record.obstacleTypes.end(), cell));
    return n;
}

std::string LevelGoalText::DialogGoal(const LevelModel& record) {
    switch (record.type) {
    case LevelType::TIMER:
        return "Score " + std::to_string(record.targetScore) + " points in " + Clock(record.timeInSeconds);
    case LevelType::MOVES:
        return "Score " + std::to_string(record.targetScore) + " points" + InMoves(record.numMoves);
    case LevelType::OBSTACLE:
        return "Break " + Count(ObstacleCount(record), "ice ball", "ice balls") + InMoves(record.numMoves);
    case LevelType::SEASHELL: {
        // The total is over all seashell kinds: entries of 2 and 3 give "Collect 5 seashells".
        int n = 0;
        for (const SeashellCount& s : record.seashellCount) n += s.count;
        return "Collect " + Count(n, "seashell", "seashells") + InMoves(record.numMoves);
    }
    case LevelType::BUBBLE: {
        int n = 0;
        for (const BubbleCount& b : record.bubbleCount) n += b.count;
        return "Pour " + Count(n, "drop", "drops") + " into the glasses" + InMoves(record.numMoves);
    }
    }
    // Reached only for a type value outside the five kinds, which gives empty text.
    return {};
}

std::string LevelGoalText::Tip(const LevelModel& record, const LevelDatabase& catalogue) {
    // Only the first level of a kind introduces it.
    for (const LevelModel& earlier : catalogue.levels) {
        // Stopping here relies on the catalogue being in ascending id order. With levels 1 MOVES,
        // 2 MOVES and 3 TIMER, level 2 gets no tip because level 1 matches, while level 3 passes
        // both and gets the timer tip.
        if (earlier.levelId >= record.levelId) break;
        if (earlier.type == record.type) return {};
    }
    switch (record.type) {
    case LevelType::MOVES: return "Tip: line up three of a colour to pour their water together";
    case LevelType::OBSTACLE: return "Tip: pop a piece next to an ice ball to break it";
    case LevelType::BUBBLE: return "Tip: every piece of a glass's colour you clear pours into it";
    case LevelType::SEASHELL: return "Tip: clear the pieces under a seashell to bring it down to the exit";
    case LevelType::TIMER: return "Tip: the clock runs, not the moves: be quick!";
    }
    return {};
}

