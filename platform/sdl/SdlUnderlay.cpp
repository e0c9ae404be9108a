/*
 * Finds how many leading draw commands stay unchanged from frame to frame and holds a captured
 * picture of them. Steady measures the run, AreaOf gives the box worth capturing, and Keep takes
 * the picture and copies the commands with their stamps, which Shows checks against a later frame.
 * A mismatch there drops the picture and lowers the ceiling that caps Steady's runs until Clear
 * lifts it.
 */
#include "platform/sdl/SdlUnderlay.h"

#include "platform/sdl/SdlAreaCache.h"

#include <SDL.h>

#include <algorithm>

namespace {

// Drawn frames a run of layers must stay put before it is kept: a cascade that pauses
// for a frame or two must not keep the pieces it is about to move.
constexpr int kSteadyFrames = 12;
// About a 9 x 9 board on a large phone screen; bigger would cost more memory than it saves.
constexpr std::size_t kMaxBytes = 1536 * 1024;

bool CoversScreen(const PixelRect& r, const SdlFrame& frame) {
    return r.x <= 0 && r.y <= 0 && r.x + r.w >= frame.width && r.y + r.h >= frame.height;
}

}  // namespace

SdlUnderlay::SdlUnderlay(SDL_Renderer* renderer_, std::uint32_t format_) : renderer(renderer_), format(format_) {}

SdlUnderlay::~SdlUnderlay() { Forget(); }

std::size_t SdlUnderlay::Shows(const SdlFrame& frame) {
    if (!texture) return 0;
    const std::size_t count = shows.size();
    std::size_t same = 0;
    while (same < count && same < frame.Commands().size() && ShowsAt(frame, same)) ++same;
    if (same == count) return count;
    // Commands from the first mismatch on are barred from later runs: with 40 kept and a change at
    // index 25, Steady then counts at most 25.
    ceiling = same;
    Forget();
    return 0;
}

bool SdlUnderlay::ShowsAt(const SdlFrame& frame, std::size_t i) {
    const std::uint64_t stamp = frame.StampAt(i);
    if (stamps[i] == stamp) return true;
    // Stamps can differ while the commands are equal, so the full comparison decides, and the new
    // stamp spares it next time.
    if (!(frame.Commands()[i] == shows[i])) return false;
    stamps[i] = stamp;
    return true;
}

std::size_t SdlUnderlay::Steady(const SdlFrame& frame, const SdlFrame& shown) {
    std::size_t same = 0;
    if (frame.width == shown.width && frame.height == shown.height) {
        const std::size_t limit = std::min({frame.Commands().size(), shown.Commands().size(), ceiling});
        while (same < limit && frame.SameAt(same, shown, same)) ++same;
    }
    // A shorter match restarts the count and a longer one leaves candidate alone: 30, then 28,
    // then 35 equal commands watch 28, with run at 1.
    if (candidate == 0 || same < candidate) {
        candidate = same;
        run = 0;
    } else {
        ++run;
    }
    return run >= kSteadyFrames ? candidate : 0;
}

PixelRect SdlUnderlay::AreaOf(const SdlFrame& frame, std::size_t count) {
    PixelRect box;
    for (std::size_t i = 0; i < count && i < frame.Commands().size(); ++i) {
        const PixelRect r = frame.BoundsAt(i);
        if (!CoversScreen(r, frame)) box = box.Union(r);
    }
    box = box.Intersection({0, 0, frame.width, frame.height});
    // At 4 bytes a pixel the limit is 393216 pixels, so 600 x 600 fits and 640 x 640 does not.
    if (box.Empty() || static_cast<std::size_t>(box.w) * static_cast<std::size_t>(box.h) * 4 > kMaxBytes) return {};
    return box;
}

void SdlUnderlay::Keep(const SdlFrame& frame, std::size_t count, const PixelRect& where) {
    Forget();
    candidate = 0;
    run = 0;
    if (where.Empty() || count > frame.Commands().size()) return;
    SDL_Texture* picture = SdlAreaCache::Capture(renderer, format, where);
    if (!picture) return;
    texture = picture;
    area = where;
    shows.assign(frame.Commands().begin(), frame.Commands().begin() + static_cast<std::ptrdiff_t>(count));
    stamps.clear();
    for (std::size_t i = 0; i < count; ++i) stamps.push_back(frame.StampAt(i));
}

void SdlUnderlay::Clear() {
    Forget();
    candidate = 0;
    run = 0;
    ceiling = static_cast<std::size_t>(-1);
}

void SdlUnderlay::Forget() {
    if (texture) SDL_DestroyTexture(texture);
    texture = nullptr;
    area = {};
    shows.clear();
    stamps.clear();
}
