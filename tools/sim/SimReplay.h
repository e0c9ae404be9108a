#pragma once

#include "tools/sim/SimSession.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

// Plays back a session the desktop game recorded with --record. The file is JSON
// lines: a header {"tidewellRecord": 1, "seed": N, "level": L, "scene": NAME,
// "screen": [W, H], "settings": {...}}, then {"frame": F, "event": "press"|"move"|
// "release", "x": X, "y": Y} in screen pixels (origin bottom left), each consumed in
// frame F, and last {"frame": F, "event": "end"}. Frames are 1/60 s of game time.
class SimReplay {
public:
    // The final state line, or nothing with the reason in `error`.
    static std::optional<nlohmann::ordered_json> Run(const std::string& path, SimSession::Options options,
                                                     std::string& error);
};
