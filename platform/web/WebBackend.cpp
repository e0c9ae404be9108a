/*
 * Drives the game from the page's calls, which the exported functions at the end pass to the
 * backend held in `current`. An animation frame turns page time into fixed engine steps; the draw
 * phase inside a step builds pendingFrame, which is compared with shownFrame to find the areas to
 * draw. The returned time tells the page how long it may sleep, and Wake settles the steps slept
 * through. Start has to succeed before frames run, because stepping uses the engine, audio and ads
 * without checking them.
 */
#include "platform/web/WebBackend.h"

#include "platform/core/Application.h"
#include "platform/core/AudioSource.h"
#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/DrawList.h"
#include "platform/core/Engine.h"
#include "platform/core/KeyInput.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/sdl/SdlAds.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebPage.h"
#include "platform/web/WebShare.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

namespace {

// The same step in two units: milliseconds for the page's schedule, seconds for the engine.
constexpr double kStepMs = 1000.0 / 60.0;
constexpr float kStep = 1.0f / 60.0f;
// More catch-up steps than this after a stall are dropped, not run in a burst.
constexpr int kMaxStepsPerFrame = 4;
// Animation frames come with some jitter: a step this close to due runs now.
constexpr double kEarlyMs = 2.0;
constexpr const char* kNoAdNetwork = "No advertising network in the web build";

WebBackend* current = nullptr;

}  // namespace

WebBackend::WebBackend(WebOptions options_) : options(std::move(options_)) {}

// The engine's phase callbacks capture this object, so they go first. Each service is then taken
// out of its global slot before it is destroyed, and the slot is left alone if someone else has
// filled it since. The quit hook is put back only if Start got far enough to replace it.
WebBackend::~WebBackend() {
    if (engine) {
        engine->pointerPhase = nullptr;
        engine->drawPhase = nullptr;
    }
    if (quitHooked) Application::SetQuitHook(std::move(previousQuit));
    if (AudioSource::Output() == audio.get()) AudioSource::SetOutput(nullptr);
    audio.reset();
    ads.reset();
    share.reset();
    if (Settings::Current() == settings.get()) Settings::SetCurrent(nullptr);
    settings.reset();
    Log::SetSink({});
    if (current == this) current = nullptr;
}

WebBackend* WebBackend::Current() { return current; }

bool WebBackend::Start(Engine& engine_, std::string& error) {
    engine = &engine_;
    current = this;
    Log::SetSink([](LogLevel level, const std::string& line) {
        tw_log(level == LogLevel::Error ? 2 : level == LogLevel::Warning ? 1 : 0, line.c_str());
    });
    pixelWidth = options.width;
    pixelHeight = options.height;
    Camera::SetScreenSize(pixelWidth, pixelHeight);

    std::error_code failed;
    // An existing folder is not an error here. On a real failure Start returns before any service
    // is installed.
    std::filesystem::create_directories(options.dataDir, failed);
    if (failed) {
        error = "cannot make the settings folder " + options.dataDir + ": " + failed.message();
        return false;
    }
    // Must run before Settings is built, since that loads from this folder.
    tw_storage_restore(options.dataDir.c_str());
    Application::SetPersistentDataPath(options.dataDir);
    settings = std::make_unique<Settings>(options.dataDir);
    Settings::SetCurrent(settings.get());
    // Loading may have kept a damaged file aside: the browser keeps that too.
    KeepSettings(true);

    audio = std::make_unique<WebAudio>();
    AudioSource::SetOutput(audio.get());
    ads = std::make_unique<SdlAds>(kNoAdNetwork);
    share = std::make_unique<WebShare>();
    previousQuit = Application::SetQuitHook([] { tw_quit(); });
    quitHooked = true;

    engine->pointerPhase = [this] {
        // Input counts as a scene change, so the draw phase builds a new frame after it.
        if (pointer.Pending()) engine->MarkSceneChanged();
        pointer.Process();
    };
    engine->drawPhase = [this] { DrawPhase(); };
    return true;
}

void WebBackend::Run() { tw_start_frames(); }

// Flips y against the current canvas height: with 1920 pixels, a page y of 100 becomes 1820.
void WebBackend::Pointer(PointerKind kind, float x, float y, float steps) {
    // The engine's screen has its origin at the bottom left.
    const Vector2 at{x, static_cast<float>(pixelHeight) - y};
    switch (kind) {
    case PointerKind::Press: pointer.Press(at); break;
    case PointerKind::Move: pointer.Move(at); break;
    case PointerKind::Release: pointer.Release(at); break;
    case PointerKind::Scroll: pointer.Scroll(at, steps); break;
    }
}

void WebBackend::Back() {
    if (engine) engine->Keys().Press(Key::Back);
}

void WebBackend::Resize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    // A canvas whose size is set again has lost its picture, whatever the size.
    forceRedraw = true;
    // The same size needs just a redraw of the picture already built; a new size also makes the
    // next draw phase lay it out again.
    if (width == pixelWidth && height == pixelHeight) return;
    pixelWidth = width;
    pixelHeight = height;
    Camera::SetScreenSize(width, height);
    rebuildFrame = true;
}

void WebBackend::Hidden(bool hidden) {
    if (hidden) {
        // The page may never come back: a closed tab gets no later chance.
        if (settings && !settings->Save()) Log::Warning("settings: could not be saved when the page was hidden");
        KeepSettings(true);
    } else {
        // Game time does not run while hidden: no catch-up for the time away.
        nextStep = -1;
        forceRedraw = true;
    }
}

// Example: with nextStep at 100 and now at 100, one step is due and nextStep becomes 116.7. After
// a stall to 200 the loop stops at four steps with nextStep at 166.7, which is still due, so the
// schedule restarts at 216.7 and the steps between are lost.
int WebBackend::StepsDue(double now) {
    if (nextStep < 0) nextStep = now;
    int steps = 0;
    while (now + kEarlyMs >= nextStep && steps < kMaxStepsPerFrame) {
        nextStep += kStepMs;
        ++steps;
    }
    if (now + kEarlyMs >= nextStep) nextStep = now + kStepMs;  // a stall: drop the backlog
    return steps;
}

// Unlike StepsDue this has no step limit, because the sleep was planned and its game time must be
// made up in full. It leaves nextStep beyond the present, so an animation frame at the same time
// finds no further step due. A frame built here waits in pendingFrame for the next animation
// frame.
void WebBackend::Wake(double now) {
    if (!asleep) return;
    asleep = false;
    // Hiding the page resets the schedule, so there is nothing to make up.
    if (nextStep < 0) return;
    while (now + kEarlyMs >= nextStep) {
        StepFrame();
        nextStep += kStepMs;
    }
}

double WebBackend::WakeAt(double now) const {
    // Unfinished work of any of these kinds keeps the frames coming; returning `now` means no
    // sleep.
    if (pointer.Pending() || rebuildFrame || forceRedraw || havePending || ads->Pending() || audio->Busy()) return now;
    const double inf = std::numeric_limits<double>::infinity();
    const double due = engine->NextFrameDue();
    if (due <= engine->GameTime()) return now;
    // Game time stands still at time scale 0: only input wakes the game then.
    const double perStep = static_cast<double>(kStep) * engine->TimeScale();
    if (perStep <= 0 || due == inf) return inf;
    // With 0.5 s to go at time scale 1 this gives 30 steps. The first runs at nextStep itself, so
    // the wake time is nextStep plus 29 steps, about 483 ms. The small subtraction keeps a
    // rounding error just above a whole number from adding a step.
    const double steps = std::ceil((due - engine->GameTime()) / perStep - 1e-9);
    const double at = nextStep + (std::max(steps, 1.0) - 1) * kStepMs;
    return at <= now + kStepMs ? now : at;
}

double WebBackend::AnimationFrame(double now) {
    Wake(now);
    const int steps = StepsDue(now);
    for (int i = 0; i < steps; ++i) StepFrame();
    // A forced redraw with no new frame paints the last shown one again.
    if (forceRedraw && !havePending) {
        pendingFrame = shownFrame;
        havePending = true;
    }
    // A rebuilt frame that equals the shown one is dropped without drawing.
    if (!havePending || (!forceRedraw && pendingFrame == shownFrame)) {
        havePending = false;
        return Sleep(now);
    }
    std::optional<std::vector<PixelRect>> areas;
    if (!forceRedraw) areas = pendingFrame.ChangedSince(shownFrame);
    // Cleared before Sleep, as is havePending: WakeAt reads both and would otherwise never let the
    // page rest.
    forceRedraw = false;
    Render(pendingFrame, areas ? &*areas : nullptr);
    shownFrame = std::move(pendingFrame);
    havePending = false;
    ++framesDrawn;
    return Sleep(now);
}

double WebBackend::Sleep(double now) {
    const double wake = WakeAt(now);
    // Infinity also counts as asleep; Wake does nothing unless this is set.
    asleep = wake > now;
    return wake;
}

// The engine goes first, so sounds asked for and settings changed in this step are handled in the
// same step.
void WebBackend::StepFrame() {
    engine->Step(kStep);
    audio->Poll();
    ads->Poll();
    KeepSettings(false);
}

void WebBackend::KeepSettings(bool force) {
    if (!settings) return;
    // Compares the values with those last mirrored, so an unchanged store costs no write. Forcing
    // skips the comparison, for changes in the folder that the values do not show.
    if (!force && settings->All() == keptSettings) return;
    keptSettings = settings->All();
    tw_storage_keep(options.dataDir.c_str());
}

void WebBackend::DrawPhase() {
    // Layouts and scroll views place their children before anything is read; when no
    // game code ran since the last frame built, nothing moved and the frame is the same.
    const std::uint64_t version = engine->SceneVersion();
    // When several steps run in one animation frame, a later build replaces the earlier one and
    // just the last is drawn.
    if (version == builtVersion && !rebuildFrame) return;
    builtVersion = version;
    rebuildFrame = false;
    Canvas::ForceUpdateCanvases();
    pendingFrame = SdlFrame::FromDrawList(DrawList::Collect(), pixelWidth, pixelHeight);
    havePending = true;
}

int WebBackend::SpriteId(const std::string& name) {
    auto it = spriteIds.find(name);
    if (it != spriteIds.end()) return it->second;
    // Ids start at 1 because DrawArea passes 0 for a picture without a sprite. Entries are never
    // removed, so the map's size gives a fresh id, and the page hears each name once.
    const int id = static_cast<int>(spriteIds.size()) + 1;
    spriteIds.emplace(name, id);
    tw_sprite_name(id, name.c_str());
    return id;
}

void WebBackend::Render(const SdlFrame& frame, const std::vector<PixelRect>* areas) {
    tw_frame_begin(frame.width, frame.height);
    if (areas) {
        for (const PixelRect& area : *areas) DrawArea(frame, area);
    } else {
        DrawArea(frame, {0, 0, frame.width, frame.height});
    }
    // Art or the font still loading: the page asks for the frame again once they are in.
    tw_frame_end();
}

// Repaints what touches the area in list order, so overlapping items keep their stacking. Each is
// cut to the area and to its own clip: an area of 0,0,100,100 and a clip of 50,50,100,100 leave
// 50,50,50,50.
void WebBackend::DrawArea(const SdlFrame& frame, const PixelRect& area) {
    tw_area_begin(area.x, area.y, area.w, area.h);
    for (const SdlDrawCommand& c : frame.Commands()) {
        if (!SdlFrame::Bounds(c).Overlaps(area)) continue;
        const PixelRect clip = c.clipped ? area.Intersection({c.clipX, c.clipY, c.clipW, c.clipH}) : area;
        if (clip.Empty()) continue;
        if (c.kind == SdlDrawCommand::Kind::Picture) {
            const int sprite = c.sprite.empty() ? 0 : SpriteId(c.sprite);
            tw_draw_picture(sprite, c.x, c.y, c.w, c.h, c.angle, c.flipX, c.flipY, c.color.r, c.color.g, c.color.b,
                            c.color.a, c.grey, c.fill, c.preserveAspect, clip.x, clip.y, clip.w, clip.h);
        } else {
            tw_draw_label(c.text.c_str(), c.x, c.y, c.w, c.h, c.angle, c.color.r, c.color.g, c.color.b, c.color.a,
                          c.textPixels, static_cast<int>(c.alignment), c.bold, c.wrap, clip.x, clip.y, clip.w, clip.h);
        }
    }
    tw_area_end();
}

// The page's calls into the game.
extern "C" {
EMSCRIPTEN_KEEPALIVE double tw_animation_frame(double milliseconds) {
    // Without a backend the page's own time goes back, which asks for the next animation frame.
    return current ? current->AnimationFrame(milliseconds) : milliseconds;
}
EMSCRIPTEN_KEEPALIVE void tw_wake(double milliseconds) {
    if (current) current->Wake(milliseconds);
}
EMSCRIPTEN_KEEPALIVE void tw_pointer(int kind, float x, float y, float steps) {
    // The range check keeps the cast within the four PointerKind values.
    if (current && kind >= 0 && kind <= 3) current->Pointer(static_cast<WebBackend::PointerKind>(kind), x, y, steps);
}
EMSCRIPTEN_KEEPALIVE void tw_resize(int width, int height) {
    if (current) current->Resize(width, height);
}
EMSCRIPTEN_KEEPALIVE void tw_hidden(int hidden) {
    if (current) current->Hidden(hidden != 0);
}
EMSCRIPTEN_KEEPALIVE void tw_back() {
    if (current) current->Back();
}
EMSCRIPTEN_KEEPALIVE void tw_redraw() {
    if (current) current->Redraw();
}
}
