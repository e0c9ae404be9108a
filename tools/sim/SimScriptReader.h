#pragma once

#include "tools/sim/SimCommand.h"

#include <optional>
#include <string>

// Turns script lines (one JSON object each) into commands. A bad line yields an
// error text that says what is wrong with it; the caller reports it with its number.
class SimScriptReader {
public:
    struct Result {
        std::optional<SimCommand> command;
        std::string error;  // empty when the line held a command or was blank
    };

    static Result Parse(const std::string& line);

    // The longest run a single command may ask for, so a typo cannot hang a tool.
    static constexpr int kMaxFrames = 60 * 60 * 60;
};
