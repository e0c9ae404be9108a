#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The tidewell-sim command line: validate, play, bot and replay.
class SimCli {
public:
    // Returns the process exit code; output goes to `out`, complaints to `err`.
    static int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);
};
