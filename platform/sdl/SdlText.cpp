/*
 * Turns text into white textures through SDL_ttf and keeps them, and measured text sizes, in maps
 * stamped with a frame counter. Get and Measure look in their map first; on a miss they go through
 * Font, which sets a shared open face to the wanted size and style. EndFrame moves the counter on
 * and drops entries by age or for room, so it belongs after the frame's labels are drawn.
 */
#include "platform/sdl/SdlText.h"

#include "platform/core/Log.h"
#include "platform/sdl/SdlTintedCopy.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr std::uint64_t kKeepFrames = 120;
constexpr int kMaxPixelSize = 512;

bool Readable(const std::string& path) { return static_cast<bool>(std::ifstream(path)); }

// Each factor is widened before the product, so a large size cannot overflow int, and a negative
// one counts as 0. A 1920 by 1080 window gives 8,294,400 bytes.
std::size_t PixelBytes(int width, int height) {
    return static_cast<std::size_t>(std::max(0, width)) * static_cast<std::size_t>(std::max(0, height)) * 4;
}

}  // namespace

// Both early returns leave `ready` false, and Get and Measure then give nothing without touching a
// font. A missing bold face is no failure, since Font can fake it.
SdlText::SdlText(SDL_Renderer* renderer_, std::string fontPath)
    : renderer(renderer_), regularPath(std::move(fontPath)), boldPath(BoldPathFor(regularPath)) {
    if (TTF_Init() != 0) {
        Log::Error(std::string("text: cannot start the font library: ") + TTF_GetError());
        return;
    }
    if (!Readable(regularPath)) {
        Log::Error("text: no font at " + regularPath + " (set TIDEWELL_FONT or --font); labels are not drawn");
        return;
    }
    if (!Readable(boldPath)) boldMissing = true;
    ready = true;
}

// Textures go with their renderer and fonts with the library, so the renderer must outlive this
// object and TTF_Quit comes last.
SdlText::~SdlText() {
    for (auto& [key, entry] : cache)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    for (auto& [key, face] : fonts)
        if (face.font) TTF_CloseFont(face.font);
    if (TTF_WasInit()) TTF_Quit();
}

std::string SdlText::BoldPathFor(const std::string& regularPath) {
    const std::size_t dot = regularPath.rfind('.');
    const std::size_t slash = regularPath.rfind('/');
    // A dot before the last slash belongs to a folder: "fonts.d/Sans" becomes "fonts.d/Sans-Bold".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return regularPath + "-Bold";
    return regularPath.substr(0, dot) + "-Bold" + regularPath.substr(dot);
}

// The returned face is shared, so a later call may change its size or style: finish with it before
// asking for another.
TTF_Font* SdlText::Font(int pixelSize, bool bold) {
    // One open face each, set to the size asked: a face per size costs the font library
    // a copy of its tables, and labels that grow or shrink ask for many sizes.
    const bool useBold = bold && !boldMissing;
    auto it = fonts.find(useBold);
    if (it == fonts.end()) {
        TTF_Font* font = TTF_OpenFont((useBold ? boldPath : regularPath).c_str(), pixelSize);
        if (!font) Log::Warning(std::string("text: cannot open the font: ") + TTF_GetError());
        // A face that failed to open is stored as null too, so the file is not tried again and the
        // warning comes once.
        it = fonts.emplace(useBold, FontFace{font, pixelSize}).first;
    }
    FontFace& face = it->second;
    // A missing bold face is faked by the library on the regular one, which plain text
    // shares: the style follows each request.
    const int style = bold && !useBold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
    if (face.font && TTF_GetFontStyle(face.font) != style) TTF_SetFontStyle(face.font, style);
    if (face.font && face.size != pixelSize) {
        if (TTF_SetFontSize(face.font, pixelSize) != 0) return nullptr;
        face.size = pixelSize;
    }
    return face.font;
}

SdlText::Rendered SdlText::Get(const std::string& text, int pixelSize, bool bold, int wrapWidth, TextAlign align) {
    if (!ready || text.empty() || pixelSize < 1) return {};
    pixelSize = std::min(pixelSize, kMaxPixelSize);
    // The size is clamped before the key is made, so 600 and 512 share one texture, as do wrap
    // widths of 0 and below.
    const auto key = std::make_tuple(text, pixelSize, bold, std::max(0, wrapWidth), static_cast<int>(align));
    auto it = cache.find(key);
    if (it != cache.end()) {
        // Counts frames, not calls: a label drawn twice in one frame still counts once, which
        // DropForRoom relies on.
        if (it->second.lastUsed != frame) ++it->second.framesUsed;
        it->second.lastUsed = frame;
        return {it->second.texture, it->second.width, it->second.height};
    }
    TTF_Font* font = Font(pixelSize, bold);
    if (!font) return {};
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    int naturalWidth = 0;
    TTF_SizeUTF8(font, text.c_str(), &naturalWidth, nullptr);
    // Text that fits stays on one line: 180 pixels in a wrap width of 200 is not wrapped. A line
    // break forces the wrapped call even without a width; SDL_ttf then takes 0 as breaking at line
    // breaks only.
    const bool wrap = (wrapWidth > 0 && naturalWidth > wrapWidth) || text.find('\n') != std::string::npos;
    if (wrap) {
        TTF_SetFontWrappedAlign(font, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                      : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                  : TTF_WRAPPED_ALIGN_CENTER);
        surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                                 static_cast<Uint32>(wrapWidth > 0 ? wrapWidth : 0));
    } else {
        surface = TTF_RenderUTF8_Blended(font, text.c_str(), white);
    }
    Entry entry;
    if (surface) {
        entry.texture = SdlTintedCopy::TextureFrom(renderer, surface);
        entry.width = surface->w;
        entry.height = surface->h;
        SDL_FreeSurface(surface);
        if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    }
    entry.lastUsed = frame;
    bytes += PixelBytes(entry.width, entry.height);
    // A failed rendering is kept as well, with a null texture, so it is not tried every frame.
    cache.emplace(key, entry);
    return {entry.texture, entry.width, entry.height};
}

bool SdlText::Measure(const std::string& text, int pixelSize, bool bold, int& width, int& height) {
    if (!ready || text.empty() || pixelSize < 1) return false;
    pixelSize = std::min(pixelSize, kMaxPixelSize);
    const auto key = std::make_tuple(text, pixelSize, bold);
    if (auto it = measured.find(key); it != measured.end()) {
        it->second.lastUsed = frame;
        width = it->second.width;
        height = it->second.height;
        return true;
    }
    TTF_Font* font = Font(pixelSize, bold);
    if (!font || TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) return false;
    measured.emplace(key, Measured{width, height, frame});
    return true;
}

void SdlText::EndFrame() {
    ++frame;
    // Nothing was used before `oldestUse`: the walks wait until something may be stale.
    if (frame - oldestUse > kKeepFrames) {
        // Starts at the newest possible value and is lowered to the oldest survivor. Later uses
        // carry this frame or a later one, so the bound holds until the next walk.
        oldestUse = frame;
        for (auto it = cache.begin(); it != cache.end();) {
            auto next = std::next(it);
            if (frame - it->second.lastUsed > kKeepFrames)
                Forget(it);
            else
                oldestUse = std::min(oldestUse, it->second.lastUsed);
            it = next;
        }
        std::erase_if(measured, [&](const auto& entry) { return frame - entry.second.lastUsed > kKeepFrames; });
        for (const auto& [key, entry] : measured) oldestUse = std::min(oldestUse, entry.lastUsed);
    }
    if (bytes > WindowBytes() / 2) DropForRoom();
}

// A failed query gives 0, which makes DropForRoom drop every label the last frame did not show.
std::size_t SdlText::WindowBytes() const {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return 0;
    return PixelBytes(w, h);
}

void SdlText::DropForRoom() {
    // What the frame just drawn showed stays. Sizes a label passed through in a single
    // frame (a call-out grows by one a frame) go beyond half a window's worth of pixels;
    // labels drawn on several frames, the ones drawn longest ago first, beyond a window's.
    std::vector<Cache::iterator> older;
    // EndFrame has already moved the counter on: after frame 10 it is 11, so a label last used in
    // 10 stays and one from 9 may go.
    for (auto it = cache.begin(); it != cache.end(); ++it)
        if (it->second.lastUsed + 1 < frame) older.push_back(it);
    const auto once = [](Cache::iterator it) { return it->second.framesUsed == 1; };
    std::sort(older.begin(), older.end(), [&](Cache::iterator a, Cache::iterator b) {
        if (once(a) != once(b)) return once(a);
        return a->second.lastUsed < b->second.lastUsed;
    });
    const std::size_t window = WindowBytes();
    for (Cache::iterator it : older) {
        // Single-frame labels are sorted first, so the loop takes those down to half a window,
        // then meets the others and goes on only while the total is above a whole window.
        if (bytes <= window / 2 || (!once(it) && bytes <= window)) break;
        Forget(it);
    }
}

void SdlText::Forget(Cache::iterator it) {
    bytes -= PixelBytes(it->second.width, it->second.height);
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    cache.erase(it);
}
