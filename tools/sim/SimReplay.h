#pragma once

#include "tools/sim/SimSession.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

// Plays back a session the desktop game recorded with --record (see
// platform/core/InputRecording.h for the file): the same seed, screen, stored settings
// and current level, the welcome screen first, then every pointer event in the frame
// that handled it, up to the recording's last frame.
class SimReplay {
public:
    // The final state line, or nothing with the reason in `error`.
    static std::optional<nlohmann::ordered_json> Run(const std::string& path, SimSession::Options options,
                                                     std::string& error);
};
