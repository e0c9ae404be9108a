#include "platform/sdl/SdlBackend.h"

#include "platform/core/Application.h"
#include "platform/core/AudioSource.h"
#include "platform/core/Button.h"
#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/DrawList.h"
#include "platform/core/DrawListCache.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Settings.h"
#include "platform/core/Text.h"
#include "platform/sdl/DesktopShare.h"
#include "platform/sdl/SdlAds.h"
#include "platform/sdl/SdlArt.h"
#include "platform/sdl/SdlEventWait.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlPainter.h"
#include "platform/sdl/SdlText.h"

#include <SDL.h>
#include <SDL_image.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <unordered_map>

namespace {

constexpr float kStep = 1.0f / 60.0f;
// More catch-up steps than this after a stall are dropped, not run in a burst.
constexpr int kMaxStepsPerLoop = 4;
// Rasters are remade when the screen height changes by more than this share.
constexpr double kRerasteriseShare = 0.25;
constexpr std::uint64_t kUiReportRefreshFrames = 30;

// The UI report lists the board's cells by their tile sprite.
bool IsCellTile(const DrawItem& item) { return item.sprite.rfind("tile_background", 0) == 0; }
// While sounds are still being made, the loop looks for finished ones this often.
constexpr std::uint64_t kSynthesisPollFrames = 6;

double Now() { return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency()); }

// A render node is how a GPU driver shows itself; without one, GL means software.
bool HasGpu() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ignored))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}

// Whether the UI report would read the same from both frames: it names what is shown
// and where its centre is, so a frame that only resized pictures (a hint pulsing, a
// dialog growing about its middle) is not reported again; the regular refresh catches
// a button newly covered by a picture that grew over it.
bool SameForReport(const SdlFrame& a, const SdlFrame& b) {
    if (a.width != b.width || a.height != b.height || a.Commands().size() != b.Commands().size()) return false;
    for (std::size_t i = 0; i < a.Commands().size(); ++i) {
        const SdlDrawCommand& x = a.Commands()[i];
        const SdlDrawCommand& y = b.Commands()[i];
        if (x.kind != y.kind || x.grey != y.grey || x.sprite != y.sprite || x.text != y.text) return false;
        if (std::lround(x.x + x.w * 0.5f) != std::lround(y.x + y.w * 0.5f) ||
            std::lround(x.y + x.h * 0.5f) != std::lround(y.y + y.h * 0.5f))
            return false;
    }
    return true;
}

std::string JsonText(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Rasters, their scratch surfaces and synthesised sound come and go in blocks of
// megabytes. glibc would move its threshold for mapping such blocks up after the first
// is freed and keep the later ones in the heap, which never shrinks; a fixed threshold
// gives each back to the system when it is freed.
void KeepBigBuffersApart() {
#if defined(__GLIBC__)
    constexpr int kBigBlock = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, kBigBlock);
    mallopt(M_TRIM_THRESHOLD, kBigBlock);
#endif
}

// The pictures a frame draws, by name.
std::set<std::string> PicturesOf(const SdlFrame& frame) {
    std::set<std::string> names;
    for (const SdlDrawCommand& c : frame.Commands())
        if (c.kind == SdlDrawCommand::Kind::Picture && !c.sprite.empty()) names.insert(c.sprite);
    return names;
}

}  // namespace

SdlBackend::SdlBackend(SdlOptions options_) : options(std::move(options_)) {}

SdlBackend::~SdlBackend() {
    if (engine) {
        engine->pointerPhase = nullptr;
        engine->drawPhase = nullptr;
        engine->unloadUnusedAssets = nullptr;
    }
    if (recording.IsOpen()) recording.Close(FramesStepped());
    if (quitHooked) Application::SetQuitHook(std::move(previousQuit));
    if (AudioSource::Output() == audio.get()) AudioSource::SetOutput(nullptr);
    audio.reset();
    ads.reset();
    share.reset();
    painter.reset();
    text.reset();
    art.reset();
    if (Settings::Current() == settings.get()) Settings::SetCurrent(previousSettings);
    settings.reset();
    events.reset();  // its event watch goes before SDL does
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    IMG_Quit();
    SDL_Quit();
}

std::uint64_t SdlBackend::FramesStepped() const { return engine ? engine->FrameCount() : 0; }

bool SdlBackend::Start(Engine& engine_, std::string& error) {
    startSeconds = Now();
    KeepBigBuffersApart();
    // A touch also arrives as a mouse event; it is counted once, as a touch.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // A phone's back action reaches the game as a key rather than ending it.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open a window (no display?): ") + SDL_GetError();
        return false;
    }
    // With no display SDL falls back to drivers that show nothing; only a player who
    // asks for one by name (SDL_VIDEODRIVER) gets it.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        error = "cannot open a window: no display found (set DISPLAY, or SDL_VIDEODRIVER=" + driver +
                " to run without one)";
        return false;
    }
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                              options.height, flags);
    if (!window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window, 180, 320);
    // Without a GPU, OpenGL is a CPU rasteriser that costs more per frame than SDL's own
    // blitter and ~60 MB of resident code; SDL_RENDER_DRIVER still picks one by name.
    // SDL would also back the software renderer's window surface with a GL texture
    // unless told not to: the surface then goes to the X server as it is.
    if (!SDL_getenv("SDL_RENDER_DRIVER") && !HasGpu()) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer = SDL_CreateRenderer(window, -1, rendererFlags);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // SDL's own blitter draws into the window's pixels, which stay as they are between
    // frames: a frame can then be drawn only where it changed.
    SDL_RendererInfo info;
    keepsPicture = SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::string(info.name) == "software";
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    IMG_Init(IMG_INIT_PNG);

    engine = &engine_;
    if (SDL_GetRendererOutputSize(renderer, &pixelWidth, &pixelHeight) != 0 || pixelWidth <= 0 || pixelHeight <= 0)
        SDL_GetWindowSize(window, &pixelWidth, &pixelHeight);
    Camera::SetScreenSize(pixelWidth, pixelHeight);
    rasterBaseHeight = pixelHeight;

    art = std::make_unique<SdlArt>(renderer, options.artDir);
    text = std::make_unique<SdlText>(renderer, options.fontPath);
    std::function<SDL_Surface*()> target;
    if (keepsPicture) target = [this] { return SDL_GetWindowSurface(window); };
    painter = std::make_unique<SdlPainter>(renderer, *art, *text, SDL_GetWindowPixelFormat(window), keepsPicture, target);
    events = std::make_unique<SdlEventWait>(window);

    // The settings store, in the folder given or the system's folder for the game.
    dataDir = options.dataDir;
    if (dataDir.empty()) {
        if (char* pref = SDL_GetPrefPath("tidewell", "tidewell-pop")) {
            dataDir = pref;
            SDL_free(pref);
        } else {
            dataDir = Application::PersistentDataPath();
        }
    }
    std::error_code ignored;
    std::filesystem::create_directories(dataDir, ignored);
    Application::SetPersistentDataPath(dataDir);
    settings = std::make_unique<Settings>(dataDir);
    previousSettings = Settings::Current();
    Settings::SetCurrent(settings.get());

    if (!options.replayPath.empty()) {
        std::string replayError;
        if (!InputRecording::Load(options.replayPath, replay, replayError)) {
            error = replayError;
            return false;
        }
        replaying = true;
        // The recorded start: the same stored progress.
        for (const auto& [key, value] : replay.settings) settings->SetInt(key, value);
        if (replay.pixelWidth != pixelWidth || replay.pixelHeight != pixelHeight)
            Log::Warning("replay: recorded on a " + std::to_string(replay.pixelWidth) + "x" +
                         std::to_string(replay.pixelHeight) + " pixel screen, playing on " + std::to_string(pixelWidth) +
                         "x" + std::to_string(pixelHeight) + "; the game may not follow it");
    }

    audio = std::make_unique<SdlAudio>();
    if (audio->Open()) {
        AudioSource::SetOutput(audio.get());
    } else {
        AudioSource::SetOutput(nullptr);
    }
    ads = std::make_unique<SdlAds>();
    share = std::make_unique<DesktopShare>();
    previousQuit = Application::SetQuitHook([this] { quit = true; });
    quitHooked = true;

    engine->pointerPhase = [this] {
        if (pointer.Pending()) engine->MarkSceneChanged();
        pointer.Process();
    };
    engine->drawPhase = [this] { DrawPhase(); };
    engine->unloadUnusedAssets = [this] { art->DropUnused(); };

    if (!options.recordPath.empty()) {
        RecordedSession start;
        start.seed = options.seed;
        start.pixelWidth = pixelWidth;
        start.pixelHeight = pixelHeight;
        start.levels = options.levelsPath;
        start.currentLevelId = settings->GetInt("current_level_id", 0);
        start.settings = settings->All();
        if (!recording.Open(options.recordPath, start, options.version)) {
            error = "cannot write the recording " + options.recordPath;
            return false;
        }
    }
    if (!options.uiReportPath.empty()) std::ofstream(options.uiReportPath, std::ios::trunc);
    return true;
}

bool SdlBackend::WindowToPixels(float wx, float wy, float& px, float& py) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    if (ww <= 0 || wh <= 0) return false;
    px = wx * static_cast<float>(pixelWidth) / static_cast<float>(ww);
    // The engine's screen has its origin at the bottom left.
    py = static_cast<float>(pixelHeight) - wy * static_cast<float>(pixelHeight) / static_cast<float>(wh);
    return true;
}

void SdlBackend::Feed(RecordedPointerEvent::Kind kind, float x, float y, float steps) {
    const Vector2 at{x, y};
    switch (kind) {
    case RecordedPointerEvent::Kind::Press: pointer.Press(at); break;
    case RecordedPointerEvent::Kind::Move: pointer.Move(at); break;
    case RecordedPointerEvent::Kind::Release: pointer.Release(at); break;
    case RecordedPointerEvent::Kind::Scroll: pointer.Scroll(at, steps); break;
    case RecordedPointerEvent::Kind::Back: engine->Keys().Press(Key::Back); break;
    }
    // The next step's pointer phase handles it.
    recording.Pointer({FramesStepped() + 1, kind, x, y, steps});
}

void SdlBackend::FeedReplay() {
    const std::uint64_t next = FramesStepped() + 1;
    while (replayNext < replay.events.size() && replay.events[replayNext].frame <= next) {
        const RecordedPointerEvent& e = replay.events[replayNext++];
        Feed(e.kind, e.x, e.y, e.steps);
    }
}

void SdlBackend::HandleEvent(const SDL_Event& event) {
    using Kind = RecordedPointerEvent::Kind;
    float x = 0, y = 0;
    switch (event.type) {
    case SDL_QUIT: quit = true; break;
    case SDL_APP_WILLENTERBACKGROUND: SaveSettings("the game goes to the background"); break;
    case SDL_APP_TERMINATING: SaveSettings("the system ends the game"); break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: SaveSettings("the window lost focus"); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: OnResize(); break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            forceRedraw = true;
            rebuildFrame = true;
            break;
        default: break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (replaying || event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
        if (WindowToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y), x, y))
            Feed(event.type == SDL_MOUSEBUTTONDOWN ? Kind::Press : Kind::Release, x, y);
        break;
    case SDL_MOUSEMOTION:
        if (replaying || event.motion.which == SDL_TOUCH_MOUSEID) break;
        if (WindowToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), x, y))
            Feed(Kind::Move, x, y);
        break;
    case SDL_KEYDOWN:
        // Escape on a desktop, the back button or gesture on a phone: one screen back.
        if (!replaying && !event.key.repeat &&
            (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK))
            Feed(Kind::Back, 0, 0);
        break;
    case SDL_MOUSEWHEEL:
        if (replaying || event.wheel.which == SDL_TOUCH_MOUSEID || !pointer.HasPosition()) break;
        Feed(Kind::Scroll, pointer.Position().x, pointer.Position().y, static_cast<float>(event.wheel.y));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (replaying) break;
        // One finger is the pointer; others are ignored until it lifts.
        if (event.type == SDL_FINGERDOWN && !fingerDown) {
            fingerDown = true;
            finger = event.tfinger.fingerId;
        } else if (!fingerDown || event.tfinger.fingerId != finger) {
            break;
        }
        x = event.tfinger.x * static_cast<float>(pixelWidth);
        y = static_cast<float>(pixelHeight) - event.tfinger.y * static_cast<float>(pixelHeight);
        if (event.type == SDL_FINGERDOWN) Feed(Kind::Press, x, y);
        if (event.type == SDL_FINGERMOTION) Feed(Kind::Move, x, y);
        if (event.type == SDL_FINGERUP) {
            Feed(Kind::Release, x, y);
            fingerDown = false;
        }
        break;
    }
    default: break;
    }
}

void SdlBackend::OnResize() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return;
    forceRedraw = true;
    rebuildFrame = true;
    if (w == pixelWidth && h == pixelHeight) return;
    pixelWidth = w;
    pixelHeight = h;
    Camera::SetScreenSize(w, h);
    painter->Forget();
    // Small changes reuse the rasters (a bigger draw remakes one anyway); big ones start
    // afresh so that shrinking frees memory and growing stays sharp.
    if (std::abs(h - rasterBaseHeight) > rasterBaseHeight * kRerasteriseShare) {
        art->Clear();
        rasterBaseHeight = h;
    }
}

void SdlBackend::SaveSettings(const char* why) {
    // A read-only copy said so once when it started.
    if (settings && !settings->ReadOnly() && !settings->Save())
        Log::Warning(std::string("settings: could not be saved when ") + why);
}

void SdlBackend::DrawPhase() {
    // Layouts and scroll views place their children before anything is read; nothing
    // moved them when no game code ran.
    // A pulse that poses world pieces alone moves nothing they place.
    const std::uint64_t version = engine->SceneVersion();
    if (rebuildFrame || (version != laidOutVersion && !drawList.OnlyWorldPoses())) Canvas::ForceUpdateCanvases();
    laidOutVersion = version;
    if (!buildFrame || (version == builtVersion && !rebuildFrame)) return;
    builtVersion = version;
    drawList.Update(rebuildFrame);
    rebuildFrame = false;
    const std::vector<DrawItem>& items = drawList.Items();
    if (drawList.Whole() || !UpdatePendingFrame(items)) {
        pendingFrame = SdlFrame::FromDrawList(items, pixelWidth, pixelHeight, &commandOfItem);
        for (SdlDrawCommand& command : pendingFrame.EditAll()) painter->LayOutLabel(command);
        pendingMatchable = pendingFrame.MatchableByIdentity();
        changedSinceShown.clear();
        wholeSinceShown = true;
    }
    havePending = true;
    if (!options.uiReportPath.empty()) {
        // The report walks every button's hit test: made again only when what it shows
        // moved or changed, and twice a second in case something started covering a button.
        // Poses of world pieces alone change neither the UI nor, unless they move a
        // piece or a cell, the report.
        if (drawList.Whole()) uiChangedSinceReport = true;
        bool report = false;
        if (uiChangedSinceReport) {
            const bool stale = FramesStepped() >= uiReportFrame + kUiReportRefreshFrames;
            report = stale || !SameForReport(pendingFrame, reportedFrame) || engine->Scenes().ActiveName() != lastScene;
        } else {
            report = drawList.Moved() || std::any_of(drawList.Refreshed().begin(), drawList.Refreshed().end(), [&](std::size_t i) {
                         return IsCellTile(items[i]);
                     });
        }
        if (report) {
            WriteUiReport(items);
            reportedFrame = pendingFrame;
            uiReportFrame = FramesStepped();
            uiChangedSinceReport = false;
        }
    }
}

bool SdlBackend::UpdatePendingFrame(const std::vector<DrawItem>& items) {
    // The frame built last is the one shown unless a newer one waits.
    if (!havePending && !pendingMirrorsShown) pendingFrame = shownFrame;
    pendingMirrorsShown = false;
    const Camera* camera = Camera::Main();
    SdlDrawCommand c;
    for (const std::size_t i : drawList.Refreshed()) {
        const int at = i < commandOfItem.size() ? commandOfItem[i] : -1;
        // One that starts or stops drawing shifts the commands after it.
        if (SdlFrame::CommandFor(items[i], camera, pixelHeight, c) != (at >= 0)) return false;
        if (at < 0) continue;
        painter->LayOutLabel(c);
        if (c == pendingFrame.Commands()[static_cast<std::size_t>(at)]) continue;
        pendingFrame.Set(static_cast<std::size_t>(at), std::move(c));
        changedSinceShown.push_back(static_cast<std::size_t>(at));
    }
    return true;
}

bool SdlBackend::PendingDiffers() {
    if (wholeSinceShown) {
        if (!(pendingFrame == shownFrame)) return true;
        // Equal after all: later pose frames may be compared command by command.
        wholeSinceShown = false;
        changedSinceShown.clear();
        pendingMirrorsShown = true;
        return false;
    }
    return std::any_of(changedSinceShown.begin(), changedSinceShown.end(),
                       [&](std::size_t i) { return !pendingFrame.SameAt(i, shownFrame, i); });
}

void SdlBackend::ShowPendingFrame() {
    if (wholeSinceShown) {
        shownFrame = std::move(pendingFrame);
        pendingMirrorsShown = false;
    } else {
        // Only these differ: the pending frame stays as a copy of the shown one, for the
        // next pose to change in place.
        for (const std::size_t i : changedSinceShown) shownFrame.CopyCommand(i, pendingFrame);
        pendingMirrorsShown = true;
    }
    changedSinceShown.clear();
    wholeSinceShown = false;
}

void SdlBackend::StepFrame() {
    if (replaying) FeedReplay();
    engine->Step(kStep);
    const std::string& scene = engine->Scenes().ActiveName();
    if (scene != lastScene) {
        lastScene = scene;
        // Pictures the new screen does not draw go before its first frame is drawn, so
        // the two screens' rasters are not held at once; the rest once it has been drawn.
        art->DropUnused();
        painter->Forget();
        dropArtAfterDraw = true;
        forceRedraw = true;
        recording.Scene(FramesStepped(), scene, currentLevelId ? currentLevelId() : 0);
    }
    audio->Poll();
    ads->Poll();
    if (Application::QuitRequested()) quit = true;
}

int SdlBackend::RunDueSteps(double& next, double period, bool afterSleep) {
    const double now = Now();
    if (now < next) return 0;
    int due = static_cast<int>((now - next) / period) + 1;
    if (!afterSleep) due = std::min(due, kMaxStepsPerLoop);
    for (int i = 0; i < due && !quit; ++i) {
        buildFrame = i == due - 1;
        StepFrame();
        next += period;
    }
    buildFrame = true;
    if (!afterSleep && Now() >= next) next = Now() + period;  // a stall: drop the backlog
    return due;
}

double SdlBackend::WakeTime(double next, double period) const {
    if (pointer.Pending() || ads->Pending() || rebuildFrame) return next;
    const double inf = std::numeric_limits<double>::infinity();
    // Steps until the due game time is reached; game time stands still at time scale 0.
    double steps = inf;
    const double due = engine->NextFrameDue();
    const double perStep = static_cast<double>(kStep) * engine->TimeScale();
    if (due <= engine->GameTime()) return next;
    if (perStep > 0 && due < inf) steps = std::ceil((due - engine->GameTime()) / perStep - 1e-9);
    const std::uint64_t stepped = FramesStepped();
    if (replaying && replayNext < replay.events.size())
        steps = std::min(steps, static_cast<double>(replay.events[replayNext].frame - std::min(replay.events[replayNext].frame, stepped)));
    if (!options.screenshotPath.empty() && !screenshotTaken)
        steps = std::min(steps, std::ceil((options.screenshotAfter - engine->UnscaledTime()) / kStep));
    if (audio->Synthesising()) steps = std::min(steps, static_cast<double>(kSynthesisPollFrames));
    if (steps == inf) return inf;
    return next + (std::max(steps, 1.0) - 1) * period;
}

int SdlBackend::Run() {
    const double period = 1.0 / std::max(1.0, options.framesPerSecond);
    double next = Now();
    // TIDEWELL_STATS=1 logs the frame rates and costs every five seconds.
    const char* statsEnv = std::getenv("TIDEWELL_STATS");
    const bool stats = statsEnv && *statsEnv && *statsEnv != '0';
    double statsStart = next, stepSeconds = 0, drawSeconds = 0;
    std::uint64_t statsSteps = 0, statsDraws = 0, statsWaits = 0, statsPumps = events->Pumps();
    bool slept = false;
    while (!quit) {
        SDL_Event event;
        const double now = Now();
        if (now < next) {
            // Sleep until the next step that must run, waking at once for input; the
            // steps slept through run first, so the input lands in the frame it came in.
            const double wake = WakeTime(next, period);
            slept = wake > next;
            bool got = false;
            ++statsWaits;
            if (wake == std::numeric_limits<double>::infinity()) {
                got = events->Next(event, -1);
            } else if (wake > now) {
                // An hour at most: the milliseconds must fit an int.
                const double seconds = std::min(wake - now, 3600.0);
                got = events->Next(event, std::max(1, static_cast<int>(std::ceil(seconds * 1000))));
            }
            if (got) {
                if (slept) {
                    const double stepStart = Now();
                    statsSteps += static_cast<std::uint64_t>(RunDueSteps(next, period, true));
                    stepSeconds += Now() - stepStart;
                }
                HandleEvent(event);
                // The wait pumped the window's events: the rest are in SDL's queue.
                while (!quit && SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
                    HandleEvent(event);
            }
            if (!slept || got) continue;
        } else {
            // Steps are due without a wait, which would have pumped the events first.
            while (SDL_PollEvent(&event)) HandleEvent(event);
            if (quit) break;
        }
        const double stepStart = Now();
        statsSteps += static_cast<std::uint64_t>(RunDueSteps(next, period, slept));
        stepSeconds += Now() - stepStart;
        slept = false;

        const bool shot = !options.screenshotPath.empty() && !screenshotTaken &&
                          engine->UnscaledTime() + 1e-6 >= options.screenshotAfter;
        if (shot && !havePending && framesDrawn > 0) {
            // Nothing changed since the frame shown: that is the one to save.
            pendingFrame = shownFrame;
            havePending = true;
        }
        if (havePending && (forceRedraw || shot || PendingDiffers())) {
            const double drawStart = Now();
            std::optional<std::vector<PixelRect>> areas;
            if (keepsPicture && !forceRedraw && !shot)
                areas = wholeSinceShown || !pendingMatchable ? pendingFrame.ChangedSince(shownFrame)
                                                             : pendingFrame.ChangedAt(shownFrame, changedSinceShown);
            // Half a beat of the same pulse: its sizes will come back.
            constexpr int kBeatingBuilds = 6;
            beating = !wholeSinceShown && drawList.SamePosersRun() >= kBeatingBuilds;
            art->SetBeating(beating);
            painter->SetBeating(beating);
            if (dropArtAfterDraw && !areas) art->DropAllBut(PicturesOf(pendingFrame));
            painter->Render(pendingFrame, shownFrame, areas ? &*areas : nullptr);
            art->SetBeating(false);
            ShowPendingFrame();
            havePending = false;
            forceRedraw = false;
            if (shot) {
                screenshotTaken = true;
                if (!SaveScreenshot(options.screenshotPath)) exitCode = 1;
                quit = true;
            }
            Present(areas ? &*areas : nullptr);
            if (dropArtAfterDraw && !areas) {
                art->DropUnused();
                dropArtAfterDraw = false;
            }
            drawSeconds += Now() - drawStart;
            ++statsDraws;
            ++framesDrawn;
            if (firstFrameMs < 0) {
                firstFrameMs = (Now() - startSeconds) * 1000;
                Log::Info("first frame shown after " + std::to_string(static_cast<int>(firstFrameMs)) + " ms");
            }
        }
        if (stats && Now() - statsStart >= 5) {
            const double span = Now() - statsStart;
            char line[300];
            std::snprintf(line, sizeof line,
                          "stats: %.1f steps/s (%.3f ms each), %.1f frames drawn/s (%.3f ms each), %zu rasters (%.1f MB), "
                          "%.1f waits/s, %.1f pumps/s",
                          statsSteps / span, statsSteps ? stepSeconds * 1000 / statsSteps : 0.0, statsDraws / span,
                          statsDraws ? drawSeconds * 1000 / statsDraws : 0.0, art->RasterCount(),
                          static_cast<double>(art->RasterBytes()) / 1e6, statsWaits / span,
                          static_cast<double>(events->Pumps() - statsPumps) / span);
            Log::Info(line);
            statsStart = Now();
            stepSeconds = drawSeconds = 0;
            statsSteps = statsDraws = statsWaits = 0;
            statsPumps = events->Pumps();
        }
    }
    SaveSettings("the game ends");
    return exitCode;
}

void SdlBackend::Present(const std::vector<PixelRect>* areas) {
    if (!areas) {
        SDL_RenderPresent(renderer);
        return;
    }
    // The software renderer draws into the window's surface: only the areas drawn need
    // to go to the display, not the whole window.
    SDL_RenderFlush(renderer);
    std::vector<SDL_Rect> rects;
    rects.reserve(areas->size());
    for (const PixelRect& a : *areas) rects.push_back({a.x, a.y, a.w, a.h});
    if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
}

bool SdlBackend::SaveScreenshot(const std::string& path) {
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, pixelWidth, pixelHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) return false;
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
    if (ok) ok = IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) Log::Error("cannot save the screenshot " + path + ": " + SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

void SdlBackend::WriteUiReport(const std::vector<DrawItem>& items) {
    // Where a player would press: buttons that a press would reach, the labels, and the
    // pieces and board cells, in window units (what xdotool clicks), each with its box
    // as drawn (cut by the masks above it). Written when it changes. Made twice a second
    // while a pulse runs, so it is appended to one string rather than streamed.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    const float sx = static_cast<float>(ww) / static_cast<float>(pixelWidth);
    const float sy = static_cast<float>(wh) / static_cast<float>(pixelHeight);
    std::string out;
    out.reserve(lastUiReport.size() + 64);
    const auto number = [&](long v) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
        out.append(digits, end);
    };
    // A screen-pixel box as window units, top-left origin.
    const auto box = [&](const Rect& r, const char* lead) {
        out += lead;
        out += "\"left\":";
        number(std::lround(r.x * sx));
        out += ",\"top\":";
        number(std::lround((static_cast<float>(pixelHeight) - r.yMax()) * sy));
        out += ",\"w\":";
        number(std::lround(r.width * sx));
        out += ",\"h\":";
        number(std::lround(r.height * sy));
    };
    std::unordered_map<const GameObject*, Rect> drawn;
    Canvas::Walk([&](const UiNode& node) {
        const Vector2 canvasSize = node.canvas->Size();
        const bool masked = node.clip.x > 0 || node.clip.y > 0 || node.clip.xMax() < canvasSize.x || node.clip.yMax() < canvasSize.y;
        drawn[node.object] = node.canvas->CanvasToScreen(masked ? Rect::Intersect(node.rect, node.clip) : node.rect);
    });
    out += "{\"scene\":";
    out += JsonText(engine->Scenes().ActiveName());
    out += ",\"screen\":{\"w\":";
    number(ww);
    out += ",\"h\":";
    number(wh);
    out += "},\"buttons\":[";
    bool first = true;
    std::vector<Button*> buttons;
    std::vector<Vector2> centres;
    for (Button* button : engine->FindObjectsOfType<Button>()) {
        const RectTransform* rt = button->Object().GetComponent<RectTransform>();
        if (!rt || !button->IsInteractable()) continue;
        buttons.push_back(button);
        centres.push_back(rt->ScreenRect().Center());
    }
    // One walk of the UI answers what a press at each centre would reach.
    const std::vector<Button*> reached = PointerInput::ButtonsAt(centres);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (reached[i] != buttons[i]) continue;
        const Vector2 centre = centres[i];
        const auto seen = drawn.find(&buttons[i]->Object());
        out += first ? "{\"name\":" : ",{\"name\":";
        out += JsonText(buttons[i]->Object().name);
        out += ",\"x\":";
        number(std::lround(centre.x * sx));
        out += ",\"y\":";
        number(std::lround((static_cast<float>(pixelHeight) - centre.y) * sy));
        if (seen != drawn.end()) box(seen->second, ",");
        out += '}';
        first = false;
    }
    out += "],\"texts\":[";
    first = true;
    for (Text* label : engine->FindObjectsOfType<Text>()) {
        if (!label->Enabled() || label->text.empty()) continue;
        const auto seen = drawn.find(&label->Object());
        out += first ? "{\"name\":" : ",{\"name\":";
        out += JsonText(label->Object().name);
        out += ",\"text\":";
        out += JsonText(label->text);
        if (seen != drawn.end()) box(seen->second, ",");
        out += '}';
        first = false;
    }
    out += "],\"pieces\":[";
    first = true;
    std::vector<Rect> cells;
    if (const Camera* camera = Camera::Main()) {
        const float ppu = static_cast<float>(pixelHeight) / (2 * camera->orthographicSize);
        for (const DrawItem& item : items) {
            if (item.kind != DrawKind::Sprite) continue;
            const Vector3 s = camera->WorldToScreenPoint(item.worldPosition);
            if (IsCellTile(item)) {
                const float w = std::fabs(item.worldSize.x) * ppu, h = std::fabs(item.worldSize.y) * ppu;
                cells.push_back({s.x - w * 0.5f, s.y - h * 0.5f, w, h});
            }
            if (item.sprite.rfind("piece_", 0) != 0) continue;
            out += first ? "{\"sprite\":" : ",{\"sprite\":";
            out += JsonText(item.sprite);
            out += ",\"x\":";
            number(std::lround(s.x * sx));
            out += ",\"y\":";
            number(std::lround((static_cast<float>(pixelHeight) - s.y) * sy));
            out += '}';
            first = false;
        }
    }
    out += "],\"cells\":[";
    for (std::size_t i = 0; i < cells.size(); ++i) {
        box(cells[i], i == 0 ? "{" : ",{");
        out += '}';
    }
    out += "]}";
    if (out == lastUiReport) return;
    lastUiReport = std::move(out);
    std::ofstream(options.uiReportPath, std::ios::app) << "{\"frame\":" << FramesStepped() << ","
                                                        << std::string_view(lastUiReport).substr(1) << "\n";
}
