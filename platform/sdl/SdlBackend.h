#pragma once

#include "platform/core/DrawListCache.h"
#include "platform/core/PointerInput.h"
#include "platform/core/InputRecording.h"
#include "platform/sdl/SdlFrame.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class Engine;
class Settings;
class SdlAds;
class SdlArt;
class SdlPainter;
class SdlAudio;
class SdlText;
class SdlEventWait;
class DesktopShare;
struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

struct SdlOptions {
    int width = 540;   // window size in window units
    int height = 960;
    std::string title = "Tidewell Pop";
    std::string dataDir;   // settings folder; empty: SDL_GetPrefPath
    std::string artDir;    // SVG folder
    std::string fontPath;  // regular face; the bold face is looked for beside it
    double framesPerSecond = 60;
    bool vsync = true;
    std::string screenshotPath;  // with screenshotAfter: draw, save a PNG, quit
    double screenshotAfter = 0;  // seconds of game time (frames / 60)
    std::string recordPath;
    std::string replayPath;
    std::string uiReportPath;  // test hook: where the buttons and pieces are, as JSON lines
    std::uint32_t seed = 0;
    std::string levelsPath;  // written into recordings
    std::string version = "0";
};

// The desktop backend: a resizable portrait window drawn at the renderer's pixel size
// (sharp on high-density screens), the engine stepped at a fixed frame time and paced
// by the clock (never spinning; vsync may or may not block), the pointer from mouse and
// touch as one, sound mixed by our own mixer, the settings store, sharing, web addresses and
// the ads SDK. An unchanged frame is not drawn again, which keeps an idle game's CPU
// near zero while game time runs on as usual.
class SdlBackend {
public:
    explicit SdlBackend(SdlOptions options);
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Opens the window and the services; false with `error` set (no display, ...).
    bool Start(Engine& engine, std::string& error);
    // Runs frames until the window closes or the game quits; returns the exit code.
    int Run();

    // Milliseconds from Start to the first frame shown.
    double FirstFrameMilliseconds() const { return firstFrameMs; }
    std::uint64_t FramesDrawn() const { return framesDrawn; }
    std::uint64_t FramesStepped() const;
    const std::string& DataDir() const { return dataDir; }

    // Writes the last frame drawn as a PNG; false with a log line on failure.
    bool SaveScreenshot(const std::string& path);

    // Called after each scene load (for the recording); set by the app.
    std::function<int()> currentLevelId;

private:
    void HandleEvent(const SDL_Event& event);
    void OnResize();
    void Feed(RecordedPointerEvent::Kind kind, float x, float y, float steps = 0);
    void FeedReplay();
    void StepFrame();
    // Runs the steps due by now: all of them after a sleep (they do no visible work),
    // at most a few after a stall. The last one builds the frame.
    int RunDueSteps(double& next, double period, bool afterSleep);
    // The clock time of the next step that must run: `next` while something moves,
    // later while the game waits for a timed thing or for input, infinity for input only.
    double WakeTime(double next, double period) const;
    void DrawPhase();
    // Makes again only the commands of the items the draw list refreshed; false when the
    // frame must be made whole (a command started or stopped drawing).
    bool UpdatePendingFrame(const std::vector<DrawItem>& items);
    bool PendingDiffers();
    // The pending frame becomes the shown one.
    void ShowPendingFrame();
    void Present(const std::vector<PixelRect>* areas);
    // `items`: the frame's draw list, as just collected.
    void WriteUiReport(const std::vector<DrawItem>& items);
    void SaveSettings(const char* why);
    bool WindowToPixels(float wx, float wy, float& px, float& py) const;

    SdlOptions options;
    Engine* engine = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlArt> art;
    // Set while a frame of a pose that beats on is drawn: its sizes and areas come back.
    bool beating = false;
    std::unique_ptr<SdlText> text;
    std::unique_ptr<SdlPainter> painter;
    std::unique_ptr<SdlEventWait> events;
    std::unique_ptr<SdlAudio> audio;
    std::unique_ptr<SdlAds> ads;
    std::unique_ptr<DesktopShare> share;
    std::unique_ptr<Settings> settings;
    Settings* previousSettings = nullptr;
    PointerInput pointer;
    InputRecording recording;
    RecordedSession replay;
    std::size_t replayNext = 0;
    bool replaying = false;

    std::string dataDir;
    int pixelWidth = 0;
    int pixelHeight = 0;
    int rasterBaseHeight = 0;
    DrawListCache drawList;
    SdlFrame pendingFrame;
    SdlFrame shownFrame;
    // Each draw item's command in pendingFrame (-1: none); what changed since shownFrame,
    // as command indices unless the frame was made whole since.
    std::vector<int> commandOfItem;
    std::vector<std::size_t> changedSinceShown;
    bool wholeSinceShown = true;
    bool pendingMatchable = false;
    // pendingFrame, though not pending, equals shownFrame (it was shown command by command).
    bool pendingMirrorsShown = false;
    // A whole build since the last UI report: the UI may have changed.
    bool uiChangedSinceReport = true;
    bool havePending = false;
    bool forceRedraw = true;
    // The frame is built only on the last step of a burst, and only when the scene may
    // have changed since the last build (SceneVersion, input, a new screen size).
    bool buildFrame = true;
    bool rebuildFrame = true;
    bool dropArtAfterDraw = false;
    std::uint64_t builtVersion = 0;
    std::uint64_t laidOutVersion = 0;
    bool keepsPicture = false;
    bool quit = false;
    int exitCode = 0;
    bool fingerDown = false;
    std::int64_t finger = 0;
    std::uint64_t framesDrawn = 0;
    double startSeconds = 0;
    double firstFrameMs = -1;
    std::string lastScene;
    std::string lastUiReport;
    SdlFrame reportedFrame;
    std::uint64_t uiReportFrame = 0;
    bool screenshotTaken = false;
    bool quitHooked = false;
    std::function<void()> previousQuit;
};
