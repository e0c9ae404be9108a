#pragma once

#include <string>
#include <vector>

// One cell of a "set" command: the cell and the piece code written as in the state line.
struct SimCellSetting {
    int x = 0;
    int y = 0;
    std::string piece;
};

// One line of a simulator script, parsed.
struct SimCommand {
    enum class Kind { Settle, Frames, Wait, Swap, Set, Click, State };

    Kind kind = Kind::State;
    int frames = 0;
    double seconds = 0;
    int fromX = 0, fromY = 0, toX = 0, toY = 0;
    std::vector<SimCellSetting> cells;
    std::string button;
};
