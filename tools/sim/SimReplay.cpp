/*
 * Rebuilds a recorded run in three stages: values from the recording go into the options, a
 * session is built from them, and the pointer events are fed to its backend between frames. A
 * recording, catalogue or welcome scene that fails to load ends it early with the reason in
 * `error`.
 */
#include "tools/sim/SimReplay.h"

#include "model/Const.h"
#include "model/LevelDatabase.h"
#include "platform/core/InputRecording.h"
#include "platform/core/Settings.h"

#include <algorithm>

std::optional<nlohmann::ordered_json> SimReplay::Run(const std::string& path, SimSession::Options options,
                                                     std::string& error) {
    RecordedSession recorded;
    if (!InputRecording::Load(path, recorded, error)) return std::nullopt;
    options.seed = recorded.seed;
    if (recorded.pixelWidth > 0 && recorded.pixelHeight > 0) {
        options.screenWidth = recorded.pixelWidth;
        options.screenHeight = recorded.pixelHeight;
    }
    // A levels file chosen by the caller wins over the one named in the recording.
    if (options.levelsFile.empty()) options.levelsFile = recorded.levels;
    LevelDatabase catalogue;
    // The loaded catalogue is not used further; loading it here turns a bad file into an error
    // text before a session exists.
    const LevelLoadResult loaded = LevelDatabase::Load(options.CatalogueFile(), catalogue);
    if (!loaded.Ok()) {
        error = loaded.Describe();
        return std::nullopt;
    }
    SimSession session(options);
    for (const auto& [key, value] : recorded.settings) Settings::Current()->SetInt(key, value);
    // Written after the stored settings, so a positive id replaces whatever they hold under the
    // same key.
    if (recorded.currentLevelId > 0) Settings::Current()->SetInt(Const::PREFS_CURRENT_LEVEL_ID, recorded.currentLevelId);
    if (!session.OpenScene(Const::SCENE_WELCOME, error)) return std::nullopt;
    for (const RecordedPointerEvent& event : recorded.events) {
        // The frames before the event's own run first; the event is handled in its frame.
        while (session.Frame() + 1 < event.frame) session.RunFrames(1);
        // For an event of frame 10 the loop above stops at Frame() 9, so the next frame run is the
        // one that handles it. Events sharing a frame run nothing between them.
        const Vector2 at{event.x, event.y};
        switch (event.kind) {
        case RecordedPointerEvent::Kind::Press: session.Backend().PressAt(at); break;
        case RecordedPointerEvent::Kind::Move: session.Backend().MoveTo(at); break;
        case RecordedPointerEvent::Kind::Release: session.Backend().ReleaseAt(at); break;
        case RecordedPointerEvent::Kind::Scroll: session.Backend().ScrollAt(at, event.steps); break;
        case RecordedPointerEvent::Kind::Back: session.Backend().PressBack(); break;
        }
    }
    // With an end of 100 and a last event in frame 120 this gives 120, so the last event still
    // gets its frame.
    const std::uint64_t last = std::max<std::uint64_t>(recorded.endFrame, recorded.events.empty() ? 1 : recorded.events.back().frame);
    while (session.Frame() < last) session.RunFrames(1);
    return session.State();
}
