#pragma once

#include "platform/sdl/SdlFrame.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

// One picture of the frame's bottom layers while they stay put (a level's background
// and its board tiles under the pieces that fall over them). An area drawn again over
// them copies that picture in one pass instead of drawing the background and blending
// every tile again. Which layers stay put is learnt: the leading commands that went
// unchanged for a while, short of any that once changed under a kept picture.
class SdlUnderlay {
public:
    // `format`: the pixel format the renderer draws in.
    SdlUnderlay(SDL_Renderer* renderer, std::uint32_t format);
    ~SdlUnderlay();
    SdlUnderlay(const SdlUnderlay&) = delete;
    SdlUnderlay& operator=(const SdlUnderlay&) = delete;

    // How many leading commands of `frame` the kept picture shows; 0 when none is kept or
    // the frame no longer starts with them (the picture is then let go).
    std::size_t Shows(const SdlFrame& frame);
    // Notes `frame`, about to replace `shown`; the number of its leading commands that
    // have stayed put long enough to be kept now, or 0.
    std::size_t Steady(const SdlFrame& frame, const SdlFrame& shown);
    // Where the first `count` commands lie over one another: the box of those that do
    // not cover the whole screen, on the screen. Empty when a picture of it would not pay.
    static PixelRect AreaOf(const SdlFrame& frame, std::size_t count);
    // Keeps what the renderer shows now in `area` as the picture of frame's first `count` commands.
    void Keep(const SdlFrame& frame, std::size_t count, const PixelRect& area);
    void Clear();

    SDL_Texture* Picture() const { return texture; }
    const PixelRect& Area() const { return area; }
    std::size_t Bytes() const { return texture ? static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h) * 4 : 0; }

private:
    void Forget();
    // Whether frame's command `i` is the one kept there; learns its stamp.
    bool ShowsAt(const SdlFrame& frame, std::size_t i);

    SDL_Renderer* renderer;
    std::uint32_t format;
    SDL_Texture* texture = nullptr;
    PixelRect area;
    std::vector<SdlDrawCommand> shows;
    // The frame stamps `shows` were last found equal to.
    std::vector<std::uint64_t> stamps;
    // The steady run being watched: its length in commands and in drawn frames.
    std::size_t candidate = 0;
    int run = 0;
    // Layers from here on moved under a kept picture once: they are not kept again.
    std::size_t ceiling = static_cast<std::size_t>(-1);
};
