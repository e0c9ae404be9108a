#include "platform/core/InputRecording.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

bool ParseKind(const std::string& name, RecordedPointerEvent::Kind& kind) {
    using Kind = RecordedPointerEvent::Kind;
    for (Kind k : {Kind::Press, Kind::Move, Kind::Release, Kind::Scroll, Kind::Back})
        if (name == InputRecording::KindName(k)) {
            kind = k;
            return true;
        }
    return false;
}

}  // namespace

const char* InputRecording::KindName(RecordedPointerEvent::Kind kind) {
    switch (kind) {
    case RecordedPointerEvent::Kind::Press: return "press";
    case RecordedPointerEvent::Kind::Move: return "move";
    case RecordedPointerEvent::Kind::Release: return "release";
    case RecordedPointerEvent::Kind::Scroll: return "scroll";
    case RecordedPointerEvent::Kind::Back: return "back";
    }
    return "unknown";
}

bool InputRecording::Open(const std::string& path, const RecordedSession& start, const std::string& version) {
    out.open(path, std::ios::trunc);
    if (!out) return false;
    Json settings = Json::object();
    // Keys may hold any bytes; dumping replaces what is not UTF-8 instead of failing.
    for (const auto& [key, value] : start.settings) settings[key] = value;
    Json line = {{"type", "start"},
                 {"version", version},
                 {"seed", start.seed},
                 {"pixels", {start.pixelWidth, start.pixelHeight}},
                 {"levels", start.levels},
                 {"current_level_id", start.currentLevelId},
                 {"settings", settings}};
    out << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n' << std::flush;
    return static_cast<bool>(out);
}

void InputRecording::Pointer(const RecordedPointerEvent& event) {
    if (!out.is_open()) return;
    Json line = {{"type", KindName(event.kind)}, {"frame", event.frame}, {"x", event.x}, {"y", event.y}};
    if (event.kind == RecordedPointerEvent::Kind::Scroll) line["steps"] = event.steps;
    out << line.dump() << '\n' << std::flush;
}

void InputRecording::Scene(std::uint64_t frame, const std::string& name, int currentLevelId) {
    if (!out.is_open()) return;
    Json line = {{"type", "scene"}, {"frame", frame}, {"name", name}, {"current_level_id", currentLevelId}};
    out << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n' << std::flush;
}

void InputRecording::Close(std::uint64_t frame) {
    if (!out.is_open()) return;
    out << Json{{"type", "end"}, {"frame", frame}}.dump() << '\n';
    out.close();
}

bool InputRecording::Load(const std::string& path, RecordedSession& into, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    RecordedSession session;
    bool started = false;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        if (text.empty()) continue;
        const std::string where = path + ":" + std::to_string(number) + ": ";
        const Json line = Json::parse(text, nullptr, false);
        if (line.is_discarded() || !line.is_object() || !line.contains("type") || !line["type"].is_string()) {
            error = where + "not a recording line";
            return false;
        }
        const std::string type = line["type"].get<std::string>();
        if (type == "start") {
            const Json& pixels = line.value("pixels", Json::array());
            if (!line.contains("seed") || !line["seed"].is_number_unsigned() || !pixels.is_array() || pixels.size() != 2 ||
                !pixels[0].is_number_integer() || !pixels[1].is_number_integer()) {
                error = where + "the start line needs a seed and the pixels";
                return false;
            }
            session.seed = line["seed"].get<std::uint32_t>();
            session.pixelWidth = pixels[0].get<int>();
            session.pixelHeight = pixels[1].get<int>();
            session.levels = line.value("levels", std::string());
            session.currentLevelId = line.value("current_level_id", 0);
            if (line.contains("settings") && line["settings"].is_object())
                for (const auto& [key, value] : line["settings"].items())
                    if (value.is_number_integer()) session.settings[key] = value.get<int>();
            started = true;
            continue;
        }
        if (type == "end" && line.contains("frame") && line["frame"].is_number_unsigned()) {
            session.endFrame = line["frame"].get<std::uint64_t>();
            continue;
        }
        RecordedPointerEvent event;
        if (!ParseKind(type, event.kind)) continue;  // scene lines are notes
        if (!started) {
            error = where + "a pointer event before the start line";
            return false;
        }
        if (!line.contains("frame") || !line["frame"].is_number_unsigned() || !line.contains("x") ||
            !line["x"].is_number() || !line.contains("y") || !line["y"].is_number()) {
            error = where + "a pointer event needs frame, x and y";
            return false;
        }
        event.frame = line["frame"].get<std::uint64_t>();
        event.x = line["x"].get<float>();
        event.y = line["y"].get<float>();
        event.steps = line.value("steps", 0.0f);
        if (!session.events.empty() && event.frame < session.events.back().frame) {
            error = where + "frames go backwards";
            return false;
        }
        session.events.push_back(event);
    }
    if (!started) {
        error = path + ": no start line";
        return false;
    }
    into = std::move(session);
    return true;
}
