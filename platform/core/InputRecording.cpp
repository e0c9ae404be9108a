/*
 * Writes a play session as text with one JSON object per line, and reads such a file back for
 * replay. Open starts the file with the seed, window size, levels and settings; Pointer and Scene
 * append lines as things happen, and Close adds the last frame. Load checks each line in turn and
 * fills a local session, which reaches the caller only when the whole file has passed.
 */
#include "platform/core/InputRecording.h"

#include "platform/core/JsonNesting.h"
#include "platform/core/TextFile.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <sstream>

namespace {

using Json = nlohmann::json;

// Compares against KindName, so reading and writing share one spelling. A new kind must be added
// to this list as well as to that switch, or its lines would be skipped on loading as if they were
// notes. On failure the kind is left as it was.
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
    // Truncating discards any earlier recording at the same path.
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
    // An indent of -1 keeps the object on one line, and line breaks inside strings are escaped,
    // which Load relies on because it splits the file at line breaks. The flush hands each line
    // over at once, so a run that ends abruptly keeps the lines before it.
    out << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n' << std::flush;
    return static_cast<bool>(out);
}

void InputRecording::Pointer(const RecordedPointerEvent& event) {
    // Before Open or after Close this does nothing, so callers need not know whether a recording
    // is running.
    if (!out.is_open()) return;
    Json line = {{"type", KindName(event.kind)}, {"frame", event.frame}, {"x", event.x}, {"y", event.y}};
    // Other kinds leave the field out, and ReadPointer then reads it as 0.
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
    // Closing flushes the end line, and later calls find the file closed and return.
    out.close();
}

namespace {

// A start line's field that is there but of the wrong kind or out of range is an error;
// a missing one takes its default.
class StartFields {
public:
    // Keeps references only: the line and the error text must outlive this object.
    StartFields(const Json& line, std::string& error) : line(line), error(error) {}

    bool Int(const char* key, int lo, int hi, int& out) {
        if (!line.contains(key)) return true;
        const Json& value = line[key];
        // Both bounds are allowed. The value is compared as 64 bits before it is narrowed, so
        // 3000000000 is refused instead of being cut down to some other int.
        if (!value.is_number_integer() || value.get<std::int64_t>() < lo || value.get<std::int64_t>() > hi)
            return Wrong(key, "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
        out = value.get<int>();
        return true;
    }
    bool Text(const char* key, std::string& out) {
        if (!line.contains(key)) return true;
        if (!line[key].is_string()) return Wrong(key, "text");
        out = line[key].get<std::string>();
        return true;
    }
    // Returns false in every case, so a check can set the message and fail in one return
    // statement.
    bool Wrong(const std::string& key, const std::string& what) {
        error = "\"" + key + "\" must be " + what;
        return false;
    }

private:
    const Json& line;
    std::string& error;
};

// No window is bigger; a larger size would make the replay allocate gigabytes.
constexpr int kMaxPixels = 10000;

bool ReadStart(const Json& line, RecordedSession& session, std::string& error) {
    StartFields fields(line, error);
    // The seed has no default, because a replay needs the same one. The parser stores whole
    // numbers without a minus sign as unsigned, so -1 and 1.5 both fail here, and 4294967295 is
    // the largest that passes.
    if (!line.contains("seed") || !line["seed"].is_number_unsigned() ||
        line["seed"].get<std::uint64_t>() > UINT32_MAX)
        return fields.Wrong("seed", "a whole number from 0 to 4294967295");
    session.seed = line["seed"].get<std::uint32_t>();
    // A missing field becomes a null value, which is not an array, so the size is required too.
    const Json& pixels = line.value("pixels", Json());
    if (!pixels.is_array() || pixels.size() != 2) return fields.Wrong("pixels", "[width, height]");
    int* sizes[2] = {&session.pixelWidth, &session.pixelHeight};
    for (std::size_t i = 0; i < 2; ++i) {
        const Json& size = pixels[i];
        if (!size.is_number_integer() || size.get<std::int64_t>() < 0 || size.get<std::int64_t>() > kMaxPixels)
            return fields.Wrong("pixels", "[width, height], each from 0 to " + std::to_string(kMaxPixels));
        *sizes[i] = size.get<int>();
    }
    if (!fields.Text("levels", session.levels) || !fields.Int("current_level_id", 0, INT32_MAX, session.currentLevelId))
        return false;
    if (line.contains("settings")) {
        if (!line["settings"].is_object()) return fields.Wrong("settings", "an object of whole numbers");
        for (const auto& [key, value] : line["settings"].items()) {
            // One bad setting fails the whole start line, and the message names it, as in
            // "settings.volume".
            if (!value.is_number_integer() || value.get<std::int64_t>() < INT32_MIN || value.get<std::int64_t>() > INT32_MAX)
                return fields.Wrong("settings." + key, "a whole number that fits 32 bits");
            session.settings[key] = value.get<int>();
        }
    }
    return true;
}

bool ReadFrame(const Json& line, std::uint64_t& frame, std::string& error) {
    if (!line.contains("frame") || !line["frame"].is_number_unsigned() ||
        line["frame"].get<std::uint64_t>() > InputRecording::kMaxFrame) {
        error = "\"frame\" must be a whole number from 0 to " + std::to_string(InputRecording::kMaxFrame);
        return false;
    }
    frame = line["frame"].get<std::uint64_t>();
    return true;
}

bool ReadPointer(const Json& line, RecordedPointerEvent& event, std::string& error) {
    if (!ReadFrame(line, event.frame, error)) return false;
    // The types are checked before the reads below, since the JSON library throws when asked to
    // convert a value of the wrong type. The same goes for steps, which may be absent but not of
    // another type.
    for (const char* key : {"x", "y"})
        if (!line.contains(key) || !line[key].is_number()) {
            error = "a pointer event needs frame, x and y as numbers";
            return false;
        }
    if (line.contains("steps") && !line["steps"].is_number()) {
        error = "\"steps\" must be a number";
        return false;
    }
    event.x = line["x"].get<float>();
    event.y = line["y"].get<float>();
    event.steps = line.value("steps", 0.0f);
    return true;
}

}  // namespace

bool InputRecording::Load(const std::string& path, RecordedSession& into, std::string& error) {
    std::string whole;
    if (!TextFile::Read(path, whole, error)) return false;
    std::istringstream in(whole);
    // Filled here and moved out at the end, so a failed load leaves the caller's session
    // untouched.
    RecordedSession session;
    bool started = false;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        // Blank lines are skipped but still counted, so the number in an error matches what an
        // editor shows.
        if (text.empty()) continue;
        const std::string where = path + ":" + std::to_string(number) + ": ";
        // Comes before parsing, so a line nested too deeply never reaches the parser.
        if (!JsonNesting::Check(text).empty()) {
            error = where + "nested deeper than " + std::to_string(JsonNesting::kMaxDepth) + " levels";
            return false;
        }
        // With exceptions turned off, malformed text gives a discarded value, which the next test
        // turns into an error.
        const Json line = Json::parse(text, nullptr, false);
        if (line.is_discarded() || !line.is_object() || !line.contains("type") || !line["type"].is_string()) {
            error = where + "not a recording line";
            return false;
        }
        const std::string type = line["type"].get<std::string>();
        std::string problem;
        if (type == "start") {
            if (!ReadStart(line, session, problem)) {
                error = where + "the start line: " + problem;
                return false;
            }
            started = true;
            continue;
        }
        // The end line is not required: a recording cut off before Close still loads, with
        // endFrame at its initial value.
        if (type == "end") {
            if (!ReadFrame(line, session.endFrame, problem)) {
                error = where + "the end line: " + problem;
                return false;
            }
            continue;
        }
        RecordedPointerEvent event;
        if (!ParseKind(type, event.kind)) continue;  // scene lines are notes
        if (!started) {
            error = where + "a pointer event before the start line";
            return false;
        }
        if (!ReadPointer(line, event, problem)) {
            error = where + problem;
            return false;
        }
        // Several events may share a frame, so frames 5, 5, 8 pass while 5, 8, 7 fails at the
        // third.
        if (!session.events.empty() && event.frame < session.events.back().frame) {
            error = where + "frames go backwards";
            return false;
        }
        session.events.push_back(event);
    }
    // An empty file, or one holding only notes, ends up here.
    if (!started) {
        error = path + ": no start line";
        return false;
    }
    into = std::move(session);
    return true;
}
