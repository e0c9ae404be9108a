#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

// One pointer event as the game received it: the frame whose pointer phase handled it
// and the point in screen pixels (origin bottom-left). The back key is kept among them
// (at no point), so that a replay goes back where the player did.
struct RecordedPointerEvent {
    enum class Kind { Press, Move, Release, Scroll, Back };
    std::uint64_t frame = 0;
    Kind kind = Kind::Press;
    float x = 0;
    float y = 0;
    float steps = 0;  // Scroll

    bool operator==(const RecordedPointerEvent&) const = default;
};

// What a replay needs to run a recorded game again exactly: the seed, the screen in
// pixels, the stored settings it started from and every pointer event by frame. The
// game steps a fixed frame time, so frames are the clock.
struct RecordedSession {
    std::uint32_t seed = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    std::string levels;
    int currentLevelId = 0;
    std::map<std::string, int> settings;
    std::vector<RecordedPointerEvent> events;
    std::uint64_t endFrame = 0;  // the frame of the "end" line; 0 when the game did not close it
};

// Writes a session as JSON lines: a "start" line, then one line per pointer event and
// per scene load, and an "end" line. Each line is flushed, so a crash keeps what led to it.
class InputRecording {
public:
    bool Open(const std::string& path, const RecordedSession& start, const std::string& version);
    bool IsOpen() const { return out.is_open(); }
    void Pointer(const RecordedPointerEvent& event);
    void Scene(std::uint64_t frame, const std::string& name, int currentLevelId);
    void Close(std::uint64_t frame);

    // 24 hours at 60 frames a second: no recording is longer, so a later frame is damage.
    static constexpr std::uint64_t kMaxFrame = 24ull * 3600 * 60;

    static const char* KindName(RecordedPointerEvent::Kind kind);
    // Reads a recording; false with a message naming the file, the line and the field on
    // errors: a field of the wrong kind, a size or frame out of range, too deep nesting.
    static bool Load(const std::string& path, RecordedSession& into, std::string& error);

private:
    std::ofstream out;
};
