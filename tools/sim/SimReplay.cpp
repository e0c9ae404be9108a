#include "tools/sim/SimReplay.h"

#include "front_end/Const.h"
#include "platform/core/Engine.h"
#include "platform/core/Settings.h"

#include <fstream>

namespace {
using json = nlohmann::json;

bool ReadHeader(const json& header, SimSession::Options& options, std::string& scene, int& level, std::string& error) {
    if (!header.is_object() || !header.contains("tidewellRecord")) {
        error = "line 1 is not a recording header";
        return false;
    }
    if (header.contains("seed") && header["seed"].is_number_unsigned()) options.seed = header["seed"].get<std::uint64_t>();
    if (header.contains("screen") && header["screen"].is_array() && header["screen"].size() == 2 &&
        header["screen"][0].is_number_integer() && header["screen"][1].is_number_integer()) {
        options.screenWidth = std::max(1, header["screen"][0].get<int>());
        options.screenHeight = std::max(1, header["screen"][1].get<int>());
    }
    scene = header.value("scene", std::string(Const::SCENE_WELCOME));
    level = header.value("level", 0);
    return true;
}
}  // namespace

std::optional<nlohmann::ordered_json> SimReplay::Run(const std::string& path, SimSession::Options options,
                                                     std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot open recording \"" + path + "\"";
        return std::nullopt;
    }
    std::string line;
    if (!std::getline(file, line)) {
        error = path + ": empty recording";
        return std::nullopt;
    }
    const json header = json::parse(line, nullptr, false);
    std::string scene;
    int level = 0;
    if (header.is_discarded() || !ReadHeader(header, options, scene, level, error)) {
        if (error.empty()) error = "line 1 is not valid JSON";
        error = path + ": " + error;
        return std::nullopt;
    }
    SimSession session(options);
    if (header.contains("settings") && header["settings"].is_object())
        for (const auto& [key, value] : header["settings"].items())
            if (value.is_number_integer()) Settings::Current()->SetInt(key, value.get<int>());
    if (level > 0) Settings::Current()->SetInt(Const::PREFS_CURRENT_LEVEL_ID, level);
    if (!session.OpenScene(scene, error)) {
        error = path + ": " + error;
        return std::nullopt;
    }
    int number = 1;
    while (std::getline(file, line)) {
        ++number;
        const json event = json::parse(line, nullptr, false);
        if (event.is_discarded() || !event.is_object() || !event.contains("frame") || !event["frame"].is_number_integer()) {
            error = path + ": line " + std::to_string(number) + " is not a recorded event";
            return std::nullopt;
        }
        const auto frame = event["frame"].get<long long>();
        // Frames before the event's own one run first; the event is consumed in its frame.
        while (static_cast<long long>(session.Frame()) + 1 < frame) session.RunFrames(1);
        const std::string kind = event.value("event", std::string());
        const Vector2 at{event.value("x", 0.0f), event.value("y", 0.0f)};
        if (kind == "press") session.Backend().PressAt(at);
        else if (kind == "move") session.Backend().MoveTo(at);
        else if (kind == "release") session.Backend().ReleaseAt(at);
        else if (kind == "end") break;
        else {
            error = path + ": line " + std::to_string(number) + ": unknown event \"" + kind + "\"";
            return std::nullopt;
        }
    }
    session.RunFrames(1);
    return session.State();
}
