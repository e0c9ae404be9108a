/*
 * Blends 32-bit pictures straight onto a surface with the same roundings as SDL's software
 * renderer, and makes the textures this needs. TextureFrom gives that renderer streaming ARGB
 * textures, whose pixels can be locked and handed to Blend. Blend cuts the picture to the clip and
 * the surface, then runs one of two row loops, depending on whether there is a tint. MatchesSdl
 * draws the same pictures both ways and compares the bytes, which tells a caller whether Blend can
 * stand in for SDL's copy.
 */
#include "platform/sdl/SdlTintedCopy.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// x / 255 rounded down, exactly, for the products of two bytes.
inline std::uint32_t Div255(std::uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// Tints the pixel, scales its colour by the tinted alpha, then adds what shows of the screen,
// rounding down at each step; merging steps would change results. A solid red of 200 with `ma` 128
// over a red of 50 gives 200 * 128 / 255 = 100 plus 127 * 50 / 255 = 24, so 124. The two parts
// cannot pass 255 together, so no channel carries into the next. The top byte is written as 0.
void BlendRow(const std::uint32_t* s, std::uint32_t* d, int n, std::uint32_t mr, std::uint32_t mg, std::uint32_t mb,
              std::uint32_t ma) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), full = _mm_set1_epi16(255);
    const __m128i mods = _mm_setr_epi16(static_cast<short>(mb), static_cast<short>(mg), static_cast<short>(mr),
                                        static_cast<short>(ma), static_cast<short>(mb), static_cast<short>(mg),
                                        static_cast<short>(mr), static_cast<short>(ma));
    const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
    // Div255 in 16-bit lanes. The largest product, 255 * 255 = 65025, becomes 65025 + 1 + 254 =
    // 65280, which still fits.
    const auto div = [&](__m128i x) { return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8); };
    // Two pixels as eight 16-bit channels (blue, green, red, alpha each).
    const auto two = [&](__m128i sp, __m128i dp) {
        const __m128i tinted = div(_mm_mullo_epi16(sp, mods));
        // Copies each pixel's alpha, its fourth lane, over all four of its lanes.
        const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(tinted, 0xFF), 0xFF);
        const __m128i over = div(_mm_mullo_epi16(tinted, alpha));
        return _mm_add_epi16(over, div(_mm_mullo_epi16(dp, _mm_sub_epi16(full, alpha))));
    };
    // Unaligned loads, as a clipped row may start at any pixel. The last one to three pixels fall
    // to the loop below, which must round in the same way.
    for (; i + 4 <= n; i += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i lo = two(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero));
        const __m128i hi = two(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_and_si128(_mm_packus_epi16(lo, hi), rgb));
    }
#endif
    for (; i < n; ++i) {
        const std::uint32_t sp = s[i], dp = d[i];
        const std::uint32_t sa = Div255((sp >> 24) * ma);
        const std::uint32_t sr = Div255(Div255(((sp >> 16) & 0xFF) * mr) * sa);
        const std::uint32_t sg = Div255(Div255(((sp >> 8) & 0xFF) * mg) * sa);
        const std::uint32_t sb = Div255(Div255((sp & 0xFF) * mb) * sa);
        const std::uint32_t dr = sr + Div255((255 - sa) * ((dp >> 16) & 0xFF));
        const std::uint32_t dg = sg + Div255((255 - sa) * ((dp >> 8) & 0xFF));
        const std::uint32_t db = sb + Div255((255 - sa) * (dp & 0xFF));
        d[i] = dr << 16 | dg << 8 | db;
    }
}

// SDL's blend of a picture without a tint: 8-bit shifts rather than exact division, a
// clear pixel leaves the screen as it is and a solid one replaces it, alpha byte and all.
void BlendPlainRow(const std::uint32_t* s, std::uint32_t* d, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), alphas = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    // Puts 255 in place of alpha as the factor in the alpha lane, so that lane yields a * 255 >> 8
    // like the plain loop, not alpha squared.
    const __m128i alphaLane = _mm_setr_epi16(0, 0, 0, 0xFF, 0, 0, 0, 0xFF), lanes = _mm_set1_epi16(0xFF);
    const auto two = [&](__m128i sp, __m128i dp) {
        const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sp, 0xFF), 0xFF);
        const __m128i over = _mm_srli_epi16(_mm_mullo_epi16(sp, _mm_or_si128(alpha, alphaLane)), 8);
        return _mm_add_epi16(over, _mm_srli_epi16(_mm_mullo_epi16(dp, _mm_xor_si128(alpha, lanes)), 8));
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i a = _mm_and_si128(sv, alphas);
        // The shifts alone would lose a step at both ends: a solid 255 would come out as 255 * 255
        // >> 8 = 254, and a clear pixel would darken a screen value of 200 to 199. The masks put
        // the exact source or screen pixel back.
        const __m128i clear = _mm_cmpeq_epi32(a, zero), solid = _mm_cmpeq_epi32(a, alphas);
        const __m128i mixed = _mm_packus_epi16(two(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero)),
                                               two(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero)));
        __m128i out = _mm_or_si128(_mm_and_si128(solid, sv), _mm_andnot_si128(solid, mixed));
        out = _mm_or_si128(_mm_and_si128(clear, dv), _mm_andnot_si128(clear, out));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
    }
#endif
    for (; i < n; ++i) {
        const std::uint32_t sp = s[i], dp = d[i], a = sp >> 24;
        if (a == 0) continue;
        if (a == 255) {
            d[i] = sp;
            continue;
        }
        // With a = 128 over a screen alpha of 0 the new alpha is 128 * 255 >> 8 = 127, where exact
        // division would give 128.
        std::uint32_t out = ((a * 255 >> 8) + ((dp >> 24) * (255 - a) >> 8)) << 24;
        for (int shift = 0; shift < 24; shift += 8)
            out |= ((((sp >> shift) & 0xFF) * a >> 8) + (((dp >> shift) & 0xFF) * (255 - a) >> 8)) << shift;
        d[i] = out;
    }
}

// SDL names its built-in renderer "software". A failed query counts as another renderer.
bool IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::string(info.name) == "software";
}

}  // namespace

// `pitch` is in bytes, and both sides must have 4 bytes a pixel. The drawn part is the overlap of
// picture, clip and surface, so nothing is written outside the surface; without an overlap the
// loops do not run.
void SdlTintedCopy::Blend(const std::uint32_t* pixels, int pitch, int w, int h, SDL_Surface* target, int x, int y,
                          const SDL_Rect& clip, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    const int x0 = std::max({x, clip.x, 0}), y0 = std::max({y, clip.y, 0});
    const int x1 = std::min({x + w, clip.x + clip.w, target->w}), y1 = std::min({y + h, clip.y + clip.h, target->h});
    // The AND is 255 only when all four are 255, as any lower value clears a bit.
    const bool plain = (r & g & b & a) == 255;
    for (int row = y0; row < y1; ++row) {
        // Steps into the picture by what was cut off: with x = -5 and x0 = 0, reading starts at
        // its sixth pixel.
        const auto* s = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(pixels) + (row - y) * pitch) + (x0 - x);
        auto* d = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) + row * target->pitch) + x0;
        if (plain)
            BlendPlainRow(s, d, x1 - x0);
        else
            BlendRow(s, d, x1 - x0, r, g, b, a);
    }
}

// The surface stays the caller's. Each special path falls back on SDL's own conversion when a step
// fails, so null comes back only when that fails too.
SDL_Texture* SdlTintedCopy::TextureFrom(SDL_Renderer* renderer, SDL_Surface* surface) {
    const Uint32 format = surface->format->format;
    if (format == SDL_PIXELFORMAT_RGBA32 && IsSoftware(renderer)) return StreamingFromRgba(renderer, surface);
    if (format == SDL_PIXELFORMAT_RGBA32) {
        // Other renderers take the window's channel order as SDL converts to it.
        SDL_Surface* native = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!native) return SDL_CreateTextureFromSurface(renderer, surface);
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, native);
        SDL_FreeSurface(native);
        return texture;
    }
    if (format != SDL_PIXELFORMAT_ARGB8888 || !IsSoftware(renderer)) return SDL_CreateTextureFromSurface(renderer, surface);
    // Streaming access is what lets SDL_LockTexture reach the pixels later;
    // SDL_CreateTextureFromSurface makes a static texture, which cannot be locked.
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    if (!texture) return SDL_CreateTextureFromSurface(renderer, surface);
    if (SDL_UpdateTexture(texture, nullptr, surface->pixels, surface->pitch) != 0) {
        SDL_DestroyTexture(texture);
        return SDL_CreateTextureFromSurface(renderer, surface);
    }
    return texture;
}

SDL_Texture* SdlTintedCopy::StreamingFromRgba(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    void* pixels = nullptr;
    int pitch = 0;
    if (!texture || SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
        if (texture) SDL_DestroyTexture(texture);
        return SDL_CreateTextureFromSurface(renderer, surface);
    }
    // Straight into the texture in the window's channel order: a picture as big as a
    // row's beam is several megabytes, and each pass over it costs.
    for (int row = 0; row < surface->h; ++row) {
        // Surface and texture may pad their rows differently, so each row starts from its own
        // pitch. The bytes 10 20 30 40 (hex: red, green, blue, alpha) become 0x40102030.
        const auto* in = static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(row) * surface->pitch;
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(row) * pitch);
        for (int col = 0; col < surface->w; ++col, in += 4)
            out[col] = static_cast<std::uint32_t>(in[3]) << 24 | static_cast<std::uint32_t>(in[0]) << 16 |
                       static_cast<std::uint32_t>(in[1]) << 8 | in[2];
    }
    SDL_UnlockTexture(texture);
    return texture;
}

// Stops at the first trial that differs, and gives false as well when a surface, renderer or
// texture cannot be made.
bool SdlTintedCopy::MatchesSdl() {
    // A side of 21 is five groups of four pixels and one over, so an unclipped row runs both the
    // SSE2 loop and the single-pixel one.
    constexpr int kW = 64, kH = 48, kSide = 21;
    SDL_Surface* sdlDrawn = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* blended = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = sdlDrawn ? SDL_CreateSoftwareRenderer(sdlDrawn) : nullptr;
    SDL_Texture* picture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kSide, kSide)
                                    : nullptr;
    bool same = picture != nullptr && blended != nullptr;
    // The fixed seed gives the same trials on every run.
    std::mt19937 random(7);
    void* pixels = nullptr;
    int pitch = 0;
    if (same && SDL_LockTexture(picture, nullptr, &pixels, &pitch) == 0) {
        // Clear, solid and half-covered pixels, as art and text have them.
        for (int row = 0; row < kSide; ++row)
            for (int col = 0; col < kSide; ++col) {
                std::uint32_t v = random();
                if (col % 3 == 0) v &= 0x00FFFFFF;
                if (col % 3 == 1) v |= 0xFF000000;
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + row * pitch)[col] = v;
            }
        SDL_UnlockTexture(picture);
    } else {
        same = false;
    }
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    for (int trial = 0; same && trial < 40; ++trial) {
        // Both surfaces start each trial from the same pattern, so a difference can only come from
        // that trial's blend.
        for (SDL_Surface* s : {sdlDrawn, blended})
            for (int i = 0; i < kW * kH; ++i) static_cast<std::uint32_t*>(s->pixels)[i] = (static_cast<std::uint32_t>(i) * 2654435761u) & 0xFFFFFF;
        // Mostly tinted, at least one channel; every fifth without a tint, which SDL
        // blends in a loop of its own.
        const bool plain = trial % 5 == 4;
        // The remainder keeps red at 254 or less, so a tinted trial cannot end up in the plain
        // loop.
        const std::uint8_t r = plain ? 255 : static_cast<std::uint8_t>(random() % 255), g = plain ? 255 : static_cast<std::uint8_t>(random());
        const std::uint8_t b = plain || trial % 2 ? 255 : static_cast<std::uint8_t>(random());
        const std::uint8_t a = plain || trial % 3 == 0 ? 255 : static_cast<std::uint8_t>(random());
        // Places off the edge and between pixels, as labels are put.
        const float x = static_cast<float>(static_cast<int>(random() % 80) - 20) + 0.1f * static_cast<float>(trial % 10);
        const float y = static_cast<float>(static_cast<int>(random() % 60) - 15) - 0.1f * static_cast<float>(trial % 7);
        const SDL_Rect clip{static_cast<int>(random() % 20), static_cast<int>(random() % 15), 20 + static_cast<int>(random() % 50),
                            15 + static_cast<int>(random() % 40)};
        SDL_RenderSetClipRect(renderer, &clip);
        SDL_SetTextureColorMod(picture, r, g, b);
        SDL_SetTextureAlphaMod(picture, a);
        const SDL_FRect dst{x, y, kSide, kSide};
        SDL_RenderCopyF(renderer, picture, nullptr, &dst);
        // SDL may still hold the copy in its queue; without the flush the comparison could see an
        // undrawn surface.
        SDL_RenderFlush(renderer);
        SDL_LockTexture(picture, nullptr, &pixels, &pitch);
        // The casts cut towards zero, so -2.6 becomes -2; the comparison thus also tests that SDL
        // places the picture there.
        Blend(static_cast<const std::uint32_t*>(pixels), pitch, kSide, kSide, blended, static_cast<int>(x),
              static_cast<int>(y), clip, r, g, b, a);
        SDL_UnlockTexture(picture);
        // Compares whole surfaces, unused top bytes and pixels outside the clip included, so a
        // stray write counts as a difference too.
        same = std::memcmp(sdlDrawn->pixels, blended->pixels, static_cast<std::size_t>(kH) * static_cast<std::size_t>(sdlDrawn->pitch)) == 0;
    }
    // The texture goes before its renderer, and the renderer before the surface it draws into.
    if (picture) SDL_DestroyTexture(picture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (blended) SDL_FreeSurface(blended);
    if (sdlDrawn) SDL_FreeSurface(sdlDrawn);
    return same;
}
