/*
 * Runs an engine without a window: it puts recorders and hooks in place of sound, links, quitting
 * and sharing, and gives settings a data folder. Install saves what was there before and the
 * destructor puts it back, so nested backends have to be destroyed newest first. Input calls feed
 * the pointer or the keys, StepFrames then advances the engine and the audio clock, and the
 * engine's draw phase refreshes the record that FindDrawn searches.
 */
#include "platform/headless/HeadlessBackend.h"

#include "platform/core/Application.h"
#include "platform/core/Button.h"
#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Settings.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

std::string MakeTempFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tidewell-headless-XXXXXX";
    // mkdtemp writes the chosen name over the X characters in place, so the pattern is now the
    // real path.
    if (mkdtemp(pattern.data())) return pattern;
    Log::Error("headless backend: cannot make a temporary data folder under " + pattern);
    return {};
}

}  // namespace

HeadlessBackend::HeadlessBackend(int screenWidth, int screenHeight, Settings::Durability settingsDurability,
                                 std::string dataFolder_)
    : ownedEngine(std::make_unique<Engine>()) {
    engine = ownedEngine.get();
    Install(screenWidth, screenHeight, settingsDurability, std::move(dataFolder_));
}

// The engine is borrowed: the caller owns it and must keep it alive until this backend is
// destroyed.
HeadlessBackend::HeadlessBackend(Engine& engine_, int screenWidth, int screenHeight) : engine(&engine_) {
    Install(screenWidth, screenHeight, Settings::Durability::Scratch, {});
}

void HeadlessBackend::Install(int width, int height, Settings::Durability settingsDurability,
                              std::string givenFolder) {
    Camera::SetScreenSize(width, height);
    // The callbacks capture this and the audio output is a member's address, so the backend has to
    // stay in place while they are installed.
    engine->pointerPhase = [this] { pointer.Process(); };
    engine->drawPhase = [this] { Draw(); };
    previousOutput = AudioSource::Output();
    AudioSource::SetOutput(&audio);
    previousOpenUrl = Application::SetOpenUrlHook([this](const std::string& url) { openedUrls.push_back(url); });
    previousQuit = Application::SetQuitHook([this] { ++quitRequests; });
    previousShare = SharePlugin::SetHook([this](const ShareRequest& r) { shares.push_back(r); });
    // Only a folder made here is removed at the end; one the caller named is left alone. If making
    // one fails, dataFolder stays empty, settings use the current folder, and the destructor
    // removes nothing.
    ownsDataFolder = givenFolder.empty();
    dataFolder = ownsDataFolder ? MakeTempFolder() : std::move(givenFolder);
    previousDataPath = Application::PersistentDataPath();
    Application::SetPersistentDataPath(dataFolder);
    // The folder is removed at the end: nothing in it needs to survive a power cut.
    settings = std::make_unique<Settings>(dataFolder.empty() ? std::string(".") : dataFolder,
                                          dataFolder.empty() ? Settings::Durability::Synced : settingsDurability);
    previousSettings = Settings::Current();
    Settings::SetCurrent(settings.get());
}

HeadlessBackend::~HeadlessBackend() {
    // The owned engine goes first, while its objects can still reach the services.
    if (ownedEngine) {
        ownedEngine.reset();
    } else {
        // A borrowed engine lives on, and its callbacks would otherwise point into a destroyed
        // backend.
        engine->pointerPhase = nullptr;
        engine->drawPhase = nullptr;
    }
    engine = nullptr;
    // The global pointer is moved off these settings before they are freed; settings that someone
    // else made current since then stay.
    if (Settings::Current() == settings.get()) Settings::SetCurrent(previousSettings);
    settings.reset();
    Application::SetPersistentDataPath(previousDataPath);
    Application::SetOpenUrlHook(std::move(previousOpenUrl));
    Application::SetQuitHook(std::move(previousQuit));
    Application::ClearQuitRequest();
    SharePlugin::SetHook(std::move(previousShare));
    if (AudioSource::Output() == &audio) AudioSource::SetOutput(previousOutput);
    if (ownsDataFolder && !dataFolder.empty()) {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(dataFolder, ignored);
    }
}

void HeadlessBackend::SetScreenSize(int width, int height) { Camera::SetScreenSize(width, height); }

void HeadlessBackend::StepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        engine->Step(dt);
        // Unscaled time, so the sound clock does not follow the game's time scale.
        audio.Advance(engine->UnscaledDeltaTime());
        // Runs after the audio has advanced, so it sees the sound state of the frame just
        // finished.
        if (afterFrame) afterFrame();
    }
}

// Rounds up to whole frames: 0.05 s at 0.02 s is 2.5, so 3 frames run.
void HeadlessBackend::StepSeconds(float seconds, float dt) {
    if (dt <= 0 || seconds <= 0) return;
    // A tiny slack so 1.0 s at 1/60 s is 60 frames, not 61.
    StepFrames(static_cast<int>(std::ceil(seconds / dt - 1e-3f)), dt);
}

void HeadlessBackend::PressAt(Vector2 screen) { pointer.Press(screen); }
void HeadlessBackend::MoveTo(Vector2 screen) { pointer.Move(screen); }
void HeadlessBackend::ReleaseAt(Vector2 screen) { pointer.Release(screen); }
void HeadlessBackend::ScrollAt(Vector2 screen, float steps) { pointer.Scroll(screen, steps); }
void HeadlessBackend::PressBack() { engine->Keys().Press(Key::Back); }

Vector2 HeadlessBackend::WorldToScreen(Vector3 world) const {
    const Camera* camera = Camera::Main();
    if (!camera) {
        // Without a camera the point becomes (0, 0), and the world-based input calls still go
        // ahead there.
        Log::Warning("headless backend: no main camera to place a world point on the screen");
        return {};
    }
    return camera->WorldToScreenPoint(world).XY();
}

void HeadlessBackend::PressWorld(Vector3 world) { PressAt(WorldToScreen(world)); }
void HeadlessBackend::MoveWorld(Vector3 world) { MoveTo(WorldToScreen(world)); }
void HeadlessBackend::ReleaseWorld(Vector3 world) { ReleaseAt(WorldToScreen(world)); }

void HeadlessBackend::Tap(Vector2 screen) {
    PressAt(screen);
    // A full frame runs between press and release, so the engine steps once with the pointer down.
    StepFrames(1);
    ReleaseAt(screen);
    StepFrames(1);
}

void HeadlessBackend::ClickWorld(Vector3 world) { Tap(WorldToScreen(world)); }

void HeadlessBackend::DragWorld(Vector3 from, Vector3 to) {
    PressWorld(from);
    StepFrames(1);
    // The drag is a single jump with no points between; the move gets its own frame before the
    // release.
    MoveWorld(to);
    StepFrames(1);
    ReleaseWorld(to);
    StepFrames(1);
}

// True means the button was the one hit at its centre, not that its handler ran. The tap is sent
// even when something else covers it.
bool HeadlessBackend::ClickButton(GameObject* buttonObject) {
    if (!buttonObject) return false;
    const RectTransform* rt = buttonObject->GetComponent<RectTransform>();
    if (!rt) {
        Log::Warning("headless backend: '" + buttonObject->name + "' has no RectTransform to click");
        return false;
    }
    // Lays out first, so that ScreenRect reflects changes made since the last frame.
    Canvas::ForceUpdateCanvases();
    const Vector2 centre = rt->ScreenRect().Center();
    const Button* button = buttonObject->GetComponent<Button>();
    // Asked before the tap, whose frames may move or destroy the button; afterwards only the
    // stored answer is used.
    const bool reaches = button && PointerInput::ButtonAt(centre) == button;
    Tap(centre);
    return reaches;
}

// Gives the first item with that name in collected order. The pointer lasts only until the next
// recorded frame replaces the list.
const DrawItem* HeadlessBackend::FindDrawn(const std::string& objectName) const {
    for (const auto& item : drawn)
        if (item.objectName == objectName) return &item;
    return nullptr;
}

void HeadlessBackend::Draw() {
    // Nothing looks at the picture: skip it, layouts included (the pointer phase lays
    // out before it hit-tests, so input still sees the layout a player would).
    if (!recordDrawing) return;
    Canvas::ForceUpdateCanvases();
    drawn = DrawList::Collect();
    // Tests read the record after objects are gone: keep no pointers into the scene.
    for (auto& item : drawn) item.object = nullptr;
}
