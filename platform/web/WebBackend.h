#pragma once

#include "platform/core/PointerInput.h"
#include "platform/sdl/SdlFrame.h"

#include <functional>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Engine;
class Settings;
class SdlAds;
class WebAudio;
class WebShare;

struct WebOptions {
    std::string dataDir = "/tidewell";  // the settings folder, mirrored into browser storage
    int width = 1080;                   // canvas pixels until the page tells the real size
    int height = 1920;
};

// The browser backend: the page's animation frames run the engine at the same fixed
// 1/60 s step as the desktop (catch-up limited, a backlog dropped), the canvas is drawn
// only when the picture changed and then only where it changed, pointer events arrive as
// one pointer, sound goes through Web Audio, and the settings store lives in a memory
// folder that is mirrored into the browser's storage after every change.
class WebBackend {
public:
    explicit WebBackend(WebOptions options);
    ~WebBackend();
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    // Restores the settings and installs the services; false with `error` set.
    bool Start(Engine& engine, std::string& error);
    // Hands the frames to the page; returns at once (the page calls back every frame).
    void Run();

    // From the page: canvas pixels, origin top-left.
    enum class PointerKind { Press = 0, Move = 1, Release = 2, Scroll = 3 };
    void Pointer(PointerKind kind, float x, float y, float steps);
    void Resize(int width, int height);
    void Hidden(bool hidden);
    void Redraw() { forceRedraw = true; }
    // Escape, or the browser's back button or gesture: one screen back.
    void Back();
    // Steps and draws what is due; returns the page time at which the next frame is
    // needed: this one's time for the next animation frame, later to sleep, infinity
    // to sleep until input.
    double AnimationFrame(double milliseconds);
    // After a sleep, before input is delivered: the steps slept through run first, so
    // game time stays exact and the input lands in the frame it came in.
    void Wake(double milliseconds);

    std::uint64_t FramesDrawn() const { return framesDrawn; }

    static WebBackend* Current();

private:
    // How many game steps are due at this time; moves the schedule on.
    int StepsDue(double milliseconds);
    double WakeAt(double milliseconds) const;
    // Notes whether the page may sleep after this frame; returns WakeAt.
    double Sleep(double milliseconds);
    void StepFrame();
    void DrawPhase();
    void Render(const SdlFrame& frame, const std::vector<PixelRect>* areas);
    void DrawArea(const SdlFrame& frame, const PixelRect& area);
    int SpriteId(const std::string& name);
    void KeepSettings(bool force);

    WebOptions options;
    Engine* engine = nullptr;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<WebAudio> audio;
    std::unique_ptr<SdlAds> ads;
    std::unique_ptr<WebShare> share;
    PointerInput pointer;
    std::map<std::string, int> spriteIds;
    std::map<std::string, int> keptSettings;
    std::function<void()> previousQuit;
    bool quitHooked = false;

    int pixelWidth = 0;
    int pixelHeight = 0;
    SdlFrame pendingFrame;
    SdlFrame shownFrame;
    bool havePending = false;
    bool forceRedraw = true;
    double nextStep = -1;
    bool asleep = false;
    // The scene version the last frame was built at; a new screen size builds it anew.
    std::uint64_t builtVersion = UINT64_MAX;
    bool rebuildFrame = true;
    std::uint64_t framesDrawn = 0;
};
