/*
 * Draws a frame through an SDL renderer, whole or only in given areas. Render first brings the
 * underlay of bottom layers up to date, then settles pieces that were provisional before, then
 * draws each area: from the area cache if it is there, else from the underlay where that reaches,
 * with the remaining layers over it. DrawPicture and DrawLabel blend into the window's surface
 * themselves where they can and otherwise leave the copy to SDL. DrawPicture raises
 * drewProvisionally, and an area drawn with it raised is kept neither in the cache nor in the
 * underlay.
 */
#include "platform/sdl/SdlPainter.h"

#include "platform/sdl/SdlAreaCache.h"
#include "platform/sdl/SdlArt.h"
#include "platform/sdl/SdlLinearStretch.h"
#include "platform/sdl/SdlText.h"
#include "platform/sdl/SdlTintedCopy.h"
#include "platform/sdl/SdlUnderlay.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(static_cast<int>(std::lround(v * 255)), 0, 255)); }

// Where SDL puts a w x h picture turned by `angle` about (cx, cy), relative to its
// unturned place: the floor of its turned corner pixels' centres, in SDL's double
// precision (the cosine of a quarter turn is not quite zero and can tip a whole value).
void TurnedCorner(int w, int h, double cx, double cy, double angle, int& left, int& top) {
    // A 4 x 2 picture turned by 90 about (2, 1) has its corner centres at x 0.5 and 3.5, y 0.5 and
    // 1.5. Turned, their least x is 1.5 and least y -0.5, so the 2 x 4 result starts at (1, -1).
    const double radians = angle * (M_PI / 180.0);
    const double sine = std::sin(radians), cosine = std::cos(radians);
    double minX = 0, minY = 0;
    bool first = true;
    for (const double px : {0.5, w - 0.5})
        for (const double py : {0.5, h - 0.5}) {
            const double dx = px - cx, dy = py - cy;
            const double tx = dx * cosine - dy * sine + cx, ty = dx * sine + dy * cosine + cy;
            minX = first ? tx : std::min(minX, tx);
            minY = first ? ty : std::min(minY, ty);
            first = false;
        }
    left = static_cast<int>(std::floor(minX));
    top = static_cast<int>(std::floor(minY));
}

// The quarter turns SDL's software renderer makes of an angle that is an odd whole
// multiple of 90 degrees, as it counts them (-90 is 270): 1 or 3; 0 for any other angle.
int QuarterTurns(double angle) {
    // The cast drops the fraction, so 45 degrees gives 0 against 0.5 and is turned away. Adding 4
    // mends a negative remainder: -90 gives -1 and then 3, while 450 gives 5 and then 1.
    const int turns = static_cast<int>(angle / 90);
    if (turns != angle / 90) return 0;
    const int quarters = (turns % 4 + 4) % 4;
    return quarters % 2 ? quarters : 0;
}

// How SDL clips a scaled copy of `src` to `dst` within `clip` (SDL_UpperBlitScaled): the
// part of the source kept shrinks with the destination, each then rounded to whole
// pixels. False when nothing is left to draw.
bool ClipScaled(const SDL_Rect& src, const SDL_Rect& dst, int textureW, int textureH, const SDL_Rect& clip,
                SDL_Rect& keptSrc, SDL_Rect& keptDst) {
    // No side may be 0, since the scales are both quotients and divisors; BlendScaled checks that
    // first. A source 10 wide drawn 20 wide and clipped to its left 5 pixels keeps 2.5 source
    // pixels, rounded to 3, so the stretch becomes 3 to 5 instead of 1 to 2.
    const double scaleW = static_cast<double>(dst.w) / src.w, scaleH = static_cast<double>(dst.h) / src.h;
    double sx0 = src.x, sy0 = src.y, sx1 = src.x + src.w, sy1 = src.y + src.h;
    double dx0 = dst.x, dy0 = dst.y, dx1 = dst.x + dst.w, dy1 = dst.y + dst.h;
    if (sx0 < 0) dx0 -= sx0 * scaleW, sx0 = 0;
    if (sx1 > textureW) dx1 -= (sx1 - textureW) * scaleW, sx1 = textureW;
    if (sy0 < 0) dy0 -= sy0 * scaleH, sy0 = 0;
    if (sy1 > textureH) dy1 -= (sy1 - textureH) * scaleH, sy1 = textureH;
    dx0 -= clip.x, dx1 -= clip.x, dy0 -= clip.y, dy1 -= clip.y;
    if (dx0 < 0) sx0 -= dx0 / scaleW, dx0 = 0;
    if (dx1 > clip.w) sx1 -= (dx1 - clip.w) / scaleW, dx1 = clip.w;
    if (dy0 < 0) sy0 -= dy0 / scaleH, dy0 = 0;
    if (dy1 > clip.h) sy1 -= (dy1 - clip.h) / scaleH, dy1 = clip.h;
    dx0 += clip.x, dx1 += clip.x, dy0 += clip.y, dy1 += clip.y;
    const auto whole = [](double v) { return static_cast<int>(std::round(v)); };
    keptSrc = {whole(sx0), whole(sy0), whole(sx1 - sx0), whole(sy1 - sy0)};
    keptDst = {whole(dx0), whole(dy0), whole(dx1 - dx0), whole(dy1 - dy0)};
    const SDL_Rect texture{0, 0, textureW, textureH};
    SDL_IntersectRect(&texture, &keptSrc, &keptSrc);
    SDL_IntersectRect(&clip, &keptDst, &keptDst);
    return keptDst.w > 0 && keptDst.h > 0 && keptSrc.w > 0 && keptSrc.h > 0;
}

constexpr std::size_t kMaxUnsettled = 64;
constexpr std::size_t kSettledRemembered = 64;

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer_, SdlArt& art_, SdlText& text_, std::uint32_t format, bool keepsPicture,
                       std::function<SDL_Surface*()> target_)
    : renderer(renderer_), art(art_), text(text_), target(std::move(target_)) {
    // Tried here once for the painter's life, and only with a surface to blend into. The blends
    // call target only where one of these flags is true, so an empty target is not called.
    tintedCopies = target && SdlTintedCopy::MatchesSdl();
    turnedCopies = target && SdlLinearStretch::MatchesSdl();
    if (!keepsPicture) return;
    areaCache = std::make_unique<SdlAreaCache>(renderer, format);
    underlay = std::make_unique<SdlUnderlay>(renderer, format);
}

SdlPainter::~SdlPainter() = default;

// Drops the kept pictures and both lists, so settled areas can be noted anew. The count in
// underlaid needs no reset, as UpdateUnderlay sets it at the start of each Render.
void SdlPainter::Forget() {
    if (areaCache) areaCache->Clear();
    if (underlay) underlay->Clear();
    unsettled.clear();
    settled.clear();
    turned.reset();
}

// Without `areas` the whole frame is drawn, and the area cache is neither asked nor filled. With
// them the list can grow: UpdateUnderlay and Settle add the places they drew on, so on return it
// holds every area touched.
void SdlPainter::Render(const SdlFrame& frame, const SdlFrame& shown, std::vector<PixelRect>* areas) {
    const bool turnedBefore = turnedLately;
    turnedLately = false;
    UpdateUnderlay(frame, shown, areas);
    // Comes after the underlay's update, because DrawArea relies on underlaid. A whole draw leaves
    // the waiting pieces for a later frame drawn by areas.
    if (areas && !unsettled.empty()) Settle(frame, *areas);
    if (areas) {
        for (const PixelRect& area : *areas) DrawArea(frame, area, areaCache != nullptr);
    } else {
        DrawArea(frame, {0, 0, frame.width, frame.height}, false);
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    // A turned picture's scratch surfaces go with the first frame drawn without one.
    if (areas && areas->empty()) {
        turnedLately = turnedBefore;
    } else if (!turnedLately) {
        turned.reset();
    }
    // A frame that drew nothing used no label; the cache keeps them for the next one.
    if (!areas || !areas->empty()) text.EndFrame();
}

void SdlPainter::Settle(const SdlFrame& frame, std::vector<PixelRect>& areas) {
    std::vector<SdlAreaCache::Key> waiting;
    // Taken out first, as the draws below can note new pieces in unsettled while this loop runs.
    waiting.swap(unsettled);
    SdlAreaCache::Sight now;
    for (const SdlAreaCache::Key& key : waiting) {
        // Moved on since: its own draw noted it again if it needed to.
        SdlAreaCache::Look(frame, key.area, now);
        if (!SdlAreaCache::Matches(key, frame, now)) continue;
        if (settled.size() >= kSettledRemembered) settled.erase(settled.begin());
        // Remembered before the draw, so a piece that comes out provisional again is refused by
        // NoteUnsettled and not tried frame after frame.
        settled.push_back(SdlAreaCache::Hash(key));
        // At rest: each picture's size is made exact when first asked, as for a pulse.
        art.SetBeating(true);
        DrawArea(frame, key.area, areaCache != nullptr);
        art.SetBeating(beating);
        areas.push_back(key.area);
    }
}

// Notes a piece to be drawn again by Settle. A hash already settled is refused, and so is an area
// already waiting, so the list holds one key for an area. When full, it loses its oldest.
void SdlPainter::NoteUnsettled(SdlAreaCache::Key key) {
    const std::uint64_t hash = SdlAreaCache::Hash(key);
    if (std::find(settled.begin(), settled.end(), hash) != settled.end()) return;
    if (std::any_of(unsettled.begin(), unsettled.end(), [&](const SdlAreaCache::Key& k) { return k.area == key.area; })) return;
    if (unsettled.size() >= kMaxUnsettled) unsettled.erase(unsettled.begin());
    unsettled.push_back(std::move(key));
}

// Sets underlaid, the number of bottom commands the underlay's picture stands for, or 0 when there
// is none to use. If the picture does not fit this frame, the steady bottom layers are drawn alone
// and handed to Keep before Render puts the others over them.
void SdlPainter::UpdateUnderlay(const SdlFrame& frame, const SdlFrame& shown, std::vector<PixelRect>* areas) {
    underlaid = 0;
    if (!underlay) return;
    underlaid = underlay->Shows(frame);
    if (underlaid) return;
    const std::size_t count = underlay->Steady(frame, shown);
    const PixelRect area = count ? SdlUnderlay::AreaOf(frame, count) : PixelRect{};
    if (area.Empty()) return;
    drewProvisionally = false;
    DrawLayers(frame, area, 0, count, true);
    // The window holds only the bottom layers there now: the area is drawn whole this frame.
    if (areas) areas->push_back(area);
    // The area is on the list by now, since its pixels were overwritten whether or not they are
    // kept. A provisional picture is not kept, as later frames would go on showing it.
    if (drewProvisionally) return;
    underlay->Keep(frame, count, area);
    underlaid = underlay->Picture() ? count : 0;
}

// Draws one area. With `remember` set, the cache is asked first and may be given the result.
// `sight` has to describe this area from Look through to Keep, and DrawLayers fills a Sight of its
// own so as not to disturb it.
void SdlPainter::DrawArea(const SdlFrame& frame, const PixelRect& area, bool remember) {
    const SDL_Rect whole{area.x, area.y, area.w, area.h};
    if (remember) {
        SdlAreaCache::Look(frame, area, sight);
        if (SDL_Texture* picture = areaCache->Find(frame, sight)) {
            SDL_RenderSetClipRect(renderer, &whole);
            SDL_RenderCopy(renderer, picture, nullptr, &whole);
            return;
        }
    }
    drewProvisionally = false;
    std::size_t first = 0;
    // For an area {0, 0, 100, 50} and an underlay at {40, 0, 160, 50}, the bottom layers are drawn
    // in {0, 0, 40, 50} and the other 60 columns are copied, starting at the underlay's column 0.
    const PixelRect under = underlaid ? area.Intersection(underlay->Area()) : PixelRect{};
    if (!under.Empty()) {
        // The bottom layers: copied where the underlay has them, drawn around it.
        for (const PixelRect& part : area.Minus(under)) DrawLayers(frame, part, 0, underlaid, true);
        const PixelRect& u = underlay->Area();
        const SDL_Rect src{under.x - u.x, under.y - u.y, under.w, under.h};
        const SDL_Rect dst{under.x, under.y, under.w, under.h};
        SDL_RenderSetClipRect(renderer, &dst);
        SDL_RenderCopy(renderer, underlay->Picture(), &src, &dst);
        first = underlaid;
    }
    // Filling again would wipe the bottom layers just put down, so there is no fill when they came
    // from the underlay.
    DrawLayers(frame, area, first, frame.Commands().size(), first == 0);
    if (remember && !drewProvisionally && areaCache->Wanted(frame, sight, beating)) {
        SDL_RenderSetClipRect(renderer, nullptr);
        areaCache->Keep(frame, sight);
    }
}

// Draws commands [from, to) in frame order, later ones on top, and leaves the last clip set. The
// clip travels through the renderer: the Blend methods read it back from there to cut what they
// write themselves.
void SdlPainter::DrawLayers(const SdlFrame& frame, const PixelRect& area, std::size_t from, std::size_t to, bool fill) {
    const SDL_Rect whole{area.x, area.y, area.w, area.h};
    SDL_RenderSetClipRect(renderer, &whole);
    if (fill) {
        // An opaque fill is a plain store; with blending on, SDL blends it pixel by pixel.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 11, 61, 102, 255);
        SDL_RenderFillRect(renderer, &whole);
    }
    for (std::size_t i = from; i < to && i < frame.Commands().size(); ++i) {
        const SdlDrawCommand& c = frame.Commands()[i];
        const PixelRect bounds = frame.BoundsAt(i);
        if (!bounds.Overlaps(area)) continue;
        const PixelRect clip = c.clipped ? area.Intersection({c.clipX, c.clipY, c.clipW, c.clipH}) : area;
        if (clip.Empty()) continue;
        const SDL_Rect sdlClip{clip.x, clip.y, clip.w, clip.h};
        SDL_RenderSetClipRect(renderer, &sdlClip);
        if (c.kind == SdlDrawCommand::Kind::Label) {
            DrawLabel(c);
            continue;
        }
        // Cleared so that the flag tells of this picture alone, then joined with the earlier
        // answer for the caller. Only the visible part is noted, so Settle draws no more than
        // that.
        const bool earlier = drewProvisionally;
        drewProvisionally = false;
        DrawPicture(c);
        if (drewProvisionally && areaCache) {
            SdlAreaCache::Sight seen;
            SdlAreaCache::Look(frame, bounds.Intersection(clip), seen);
            NoteUnsettled(SdlAreaCache::KeyOf(frame, seen));
        }
        drewProvisionally = drewProvisionally || earlier;
    }
}

// Tries the ways to draw a picture in turn: a plain fill when there is no sprite, then the Blend
// methods, and SDL's copy last. A Blend method that returns false has drawn nothing, so the next
// way can follow.
void SdlPainter::DrawPicture(const SdlDrawCommand& c) {
    SDL_FRect dst{c.x, c.y, c.w, c.h};
    if (c.sprite.empty()) {
        SDL_SetRenderDrawBlendMode(renderer, Byte(c.color.a) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b), Byte(c.color.a));
        dst.w *= c.fill;
        SDL_RenderFillRectF(renderer, &dst);
        return;
    }
    float naturalW = 0, naturalH = 0;
    if (c.preserveAspect && art.NaturalSize(c.sprite, naturalW, naturalH)) {
        const float scale = std::min(c.w / naturalW, c.h / naturalH);
        const float w = naturalW * scale;
        const float h = naturalH * scale;
        dst = {c.x + (c.w - w) * 0.5f, c.y + (c.h - h) * 0.5f, w, h};
    }
    // A raster of the drawn size in whole pixels is copied as it is: scaled copies cost
    // several times more in software, and SDL scales the whole picture before clipping.
    const int pw = static_cast<int>(std::lround(dst.w));
    const int ph = static_cast<int>(std::lround(dst.h));
    const Uint8 r = Byte(c.color.r), g = Byte(c.color.g), b = Byte(c.color.b), a = Byte(c.color.a);
    const std::uint32_t tint = static_cast<std::uint32_t>(r) << 24 | static_cast<std::uint32_t>(g) << 16 |
                               static_cast<std::uint32_t>(b) << 8 | a;
    SDL_Texture* texture =
        pw > 0 && ph > 0 ? art.GetExact(c.sprite, pw, ph, c.grey, tint) : art.Get(c.sprite, c.w, c.h, c.grey);
    if (!texture) return;
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    if (tw <= 0 || th <= 0) return;
    const bool unscaled = tw == pw && th == ph;
    const bool tinted = art.Tinted(texture);
    // The raster has another size than asked for, or a wanted tint is not in its pixels. The
    // result then stays out of the caches, and DrawLayers notes the piece for Settle.
    if (!unscaled || (tint != SdlArt::kNoTint && !tinted)) drewProvisionally = true;
    // Rounded here because BlendTinted cuts the fraction off: 10.6 goes to 11, not 10.
    if (unscaled) dst = {std::round(dst.x), std::round(dst.y), static_cast<float>(pw), static_cast<float>(ph)};
    SDL_Rect src{0, 0, tw, th};
    if (c.fill < 1) {
        // A horizontal fill shows the left part of the picture.
        src.w = std::max(1, static_cast<int>(std::lround(static_cast<float>(tw) * c.fill)));
        dst.w = unscaled ? static_cast<float>(src.w) : dst.w * c.fill;
    }
    // A tinted raster has the colour and alpha in its pixels, and modulating it again would apply
    // them twice. Textures remember their modulation, so it is set before each copy.
    SDL_SetTextureColorMod(texture, tinted ? 255 : r, tinted ? 255 : g, tinted ? 255 : b);
    SDL_SetTextureAlphaMod(texture, tinted ? 255 : a);
    // Solid pictures (backgrounds) are copied, not blended: much cheaper without a GPU.
    const bool solid = art.Opaque(texture) && (tinted || a == 255) && c.angle == 0;
    SDL_SetTextureBlendMode(texture, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
    // Blended here, tinted or not, in SDL's own steps.
    const Uint8 mr = tinted ? 255 : r, mg = tinted ? 255 : g, mb = tinted ? 255 : b, ma = tinted ? 255 : a;
    if (c.angle == 0 && flip == 0 && unscaled && !solid && BlendTinted(texture, src, dst.x, dst.y, mr, mg, mb, ma)) return;
    if (c.angle == 0 && flip == 0 && !unscaled && !solid && BlendScaled(texture, src, dst, mr, mg, mb, ma)) return;
    // A row's beam comes turned by -90 degrees.
    const bool quarterTurn = QuarterTurns(c.angle) != 0 && flip == 0 && c.fill >= 1;
    if (quarterTurn && tinted && BlendTurned(texture, dst, c.angle, 255, 255, 255, 255)) return;
    if (quarterTurn && !tinted && BlendTurned(texture, dst, c.angle, r, g, b, a)) return;
    if (c.angle == 0 && flip == 0)
        SDL_RenderCopyF(renderer, texture, &src, &dst);
    else
        SDL_RenderCopyExF(renderer, texture, &src, &dst, c.angle, nullptr, static_cast<SDL_RendererFlip>(flip));
}

// Blends `src` one to one into the window's surface, cut by the renderer's clip. The texture must
// be a streaming one, since SDL locks no other kind; whatever does not fit is declined before
// anything is drawn.
bool SdlPainter::BlendTinted(SDL_Texture* texture, const SDL_Rect& src, float x, float y, std::uint8_t r, std::uint8_t g,
                             std::uint8_t b, std::uint8_t a) {
    if (!tintedCopies) return false;
    SDL_Surface* screen = target();
    Uint32 format = 0;
    int access = 0;
    if (!screen || screen->format->format != SDL_PIXELFORMAT_RGB888 ||
        SDL_QueryTexture(texture, &format, &access, nullptr, nullptr) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
        access != SDL_TEXTUREACCESS_STREAMING)
        return false;
    SDL_Rect clip{0, 0, screen->w, screen->h};
    if (SDL_RenderIsClipEnabled(renderer)) SDL_RenderGetClipRect(renderer, &clip);
    // What SDL was asked to draw before lands first.
    SDL_RenderFlush(renderer);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, &src, &pixels, &pitch) != 0) return false;
    // SDL puts a picture at its place's whole pixels, cutting off the fraction.
    SdlTintedCopy::Blend(static_cast<const std::uint32_t*>(pixels), pitch, src.w, src.h, screen, static_cast<int>(x),
                         static_cast<int>(y), clip, r, g, b, a);
    SDL_UnlockTexture(texture);
    return true;
}

// The callers pass a null screen when the stretch is not to be used. Linear scaling is required
// because SdlLinearStretch imitates that mode only; tw and th receive the texture's size.
bool SdlPainter::StretchesOurselves(SDL_Surface* screen, SDL_Texture* texture, int& tw, int& th) {
    Uint32 format = 0;
    int access = 0;
    SDL_ScaleMode scaleMode = SDL_ScaleModeNearest;
    return screen && screen->format->format == SDL_PIXELFORMAT_RGB888 &&
           SDL_QueryTexture(texture, &format, &access, &tw, &th) == 0 && format == SDL_PIXELFORMAT_ARGB8888 &&
           access == SDL_TEXTUREACCESS_STREAMING && SDL_GetTextureScaleMode(texture, &scaleMode) == 0 &&
           scaleMode == SDL_ScaleModeLinear;
}

bool SdlPainter::BlendScaled(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, std::uint8_t r,
                             std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    // Both flags are needed: tintedCopies for the blend, and turnedCopies for the stretch, which
    // pictures that are not turned use as well.
    SDL_Surface* screen = tintedCopies && turnedCopies ? target() : nullptr;
    int tw = 0, th = 0;
    if (!StretchesOurselves(screen, texture, tw, th)) return false;
    // SDL cuts the place to whole pixels first.
    const SDL_Rect place{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w), static_cast<int>(dst.h)};
    if (place.w <= 0 || place.h <= 0 || src.w <= 0 || src.h <= 0 || place.w > 0xFFFF || place.h > 0xFFFF) return false;
    if (place.w == src.w && place.h == src.h) return BlendTinted(texture, src, dst.x, dst.y, r, g, b, a);
    const SDL_Rect bounds{0, 0, screen->w, screen->h};
    SDL_Rect clip = bounds;
    if (SDL_RenderIsClipEnabled(renderer)) SDL_RenderGetClipRect(renderer, &clip);
    // Nothing visible counts as drawn; false would send the picture on to SDL for nothing.
    if (!SDL_IntersectRect(&clip, &bounds, &clip)) return true;
    // A place reaching off the window is stretched whole and then cut by the clip; one
    // inside has its source cut with it first, which stretches a little differently.
    SDL_Rect from = src, to = place;
    const bool offWindow = place.x < 0 || place.y < 0 || place.x + place.w > screen->w || place.y + place.h > screen->h;
    if (!offWindow && !ClipScaled(src, place, tw, th, clip, from, to)) return true;
    SDL_Rect shown{};
    if (!SDL_IntersectRect(&to, &clip, &shown)) return true;
    SDL_RenderFlush(renderer);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    const auto* picture = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(pixels) +
                                                                  static_cast<std::ptrdiff_t>(from.y) * pitch) + from.x;
    // `picture` already points at the corner of `from`, so the taps stay within the part of the
    // source that was kept. They count from the corner of `to`: with `to` at 100 and 30 pixels
    // shown from 110, columns 10 to 39 are worked out.
    const SdlLinearStretch stretch(from.w, from.h, to.w, to.h);
    const std::vector<SdlLinearStretch::Tap> columns = stretch.Columns(shown.x - to.x, shown.x - to.x + shown.w);
    const std::vector<SdlLinearStretch::Tap> rows = stretch.Rows(shown.y - to.y, shown.y - to.y + shown.h);
    scaledRow.resize(static_cast<std::size_t>(shown.w));
    for (int row = 0; row < shown.h; ++row) {
        SdlLinearStretch::Run(picture, pitch, columns.data(), 1, &rows[row], 0, shown.w, scaledRow.data());
        SdlTintedCopy::Blend(scaledRow.data(), 0, shown.w, 1, screen, shown.x, shown.y + row, shown, r, g, b, a);
    }
    SDL_UnlockTexture(texture);
    return true;
}

void SdlPainter::SurfaceFree::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

// Blends a whole picture turned by a quarter. The angle must be an odd multiple of 90, because any
// answer from QuarterTurns but 1 is taken for 3. The turned place is h wide and w tall.
bool SdlPainter::BlendTurned(SDL_Texture* texture, const SDL_FRect& dst, double angle, std::uint8_t r, std::uint8_t g,
                             std::uint8_t b, std::uint8_t a) {
    SDL_Surface* screen = turnedCopies ? target() : nullptr;
    int tw = 0, th = 0;
    if (!StretchesOurselves(screen, texture, tw, th)) return false;
    // SDL stretches the picture to its place's whole pixels, then turns it about the
    // place's own (fractional) centre and puts it at the floor of its turned pixel centres.
    const int x = static_cast<int>(dst.x), y = static_cast<int>(dst.y);
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    if (w <= 0 || h <= 0 || w > 0xFFFF || h > 0xFFFF) return false;
    const bool clockwise = QuarterTurns(angle) == 1;
    int left = 0, top = 0;
    TurnedCorner(w, h, dst.w / 2.0, dst.h / 2.0, angle, left, top);
    left += x;
    top += y;
    SDL_Rect clip{0, 0, screen->w, screen->h};
    if (SDL_RenderIsClipEnabled(renderer)) SDL_RenderGetClipRect(renderer, &clip);
    const SDL_Rect place{left, top, h, w};
    SDL_Rect shown{};
    if (!SDL_IntersectRect(&place, &clip, &shown)) return true;
    SDL_RenderFlush(renderer);
    turnedLately = true;
    // The surface only grows, each side to the larger of old and new, so pictures of different
    // shapes can share it. If it cannot be made, the test below returns before the texture is
    // locked.
    if (!turned || turned->w < shown.w || turned->h < shown.h)
        turned.reset(SDL_CreateRGBSurfaceWithFormat(0, std::max(shown.w, turned ? turned->w : 0),
                                                    std::max(shown.h, turned ? turned->h : 0), 32, SDL_PIXELFORMAT_ARGB8888));
    void* pixels = nullptr;
    int pitch = 0;
    if (!turned || SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    // Screen (u, v) inside the turned place shows the stretched picture's (v, h - 1 - u)
    // turning clockwise, (w - 1 - v, u) the other way; only those pixels are stretched.
    const int u0 = shown.x - left, v0 = shown.y - top;
    const SdlLinearStretch stretch(tw, th, w, h);
    // Seen whole, a 4 x 2 picture turned clockwise has its (0, 1) at the top left; turned the
    // other way, its (3, 0). With w = 10, v0 = 2 and 3 rows shown, the other way needs columns 5
    // to 7, and the first screen row reads 7.
    const int firstX = clockwise ? v0 : w - v0 - shown.h, firstY = clockwise ? h - u0 - shown.w : u0;
    const std::vector<SdlLinearStretch::Tap> columns = stretch.Columns(firstX, firstX + shown.h);
    const std::vector<SdlLinearStretch::Tap> rows = stretch.Rows(firstY, firstY + shown.w);
    const auto* in = static_cast<const std::uint32_t*>(pixels);
    auto* out = static_cast<std::uint32_t*>(turned->pixels);
    const int to = turned->pitch / 4;
    for (int row = 0; row < shown.h; ++row) {
        // A screen row runs along one picture column, so the column tap stays fixed while the row
        // taps move, backwards when turning clockwise.
        const SdlLinearStretch::Tap& column = columns[clockwise ? row : shown.h - 1 - row];
        SdlLinearStretch::Run(in, pitch, &column, 0, clockwise ? &rows[shown.w - 1] : rows.data(), clockwise ? -1 : 1, shown.w,
                              out + row * to);
    }
    SDL_UnlockTexture(texture);
    if (tintedCopies) {
        SdlTintedCopy::Blend(static_cast<const std::uint32_t*>(turned->pixels), turned->pitch, shown.w, shown.h, screen,
                             shown.x, shown.y, shown, r, g, b, a);
    } else {
        SDL_Rect part{0, 0, shown.w, shown.h};
        SDL_SetSurfaceBlendMode(turned.get(), SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceColorMod(turned.get(), r, g, b);
        SDL_SetSurfaceAlphaMod(turned.get(), a);
        SDL_BlitSurface(turned.get(), &part, screen, &shown);
    }
    return true;
}

// Finds a label's texture and place for both LayOutLabel and DrawLabel, so the box laid out agrees
// with the text drawn. An alignment of 5 gives column 2 and row 1: right, middle.
bool SdlPainter::PlaceLabel(const SdlDrawCommand& c, SDL_Texture*& texture, SDL_FRect& dst) {
    const int column = static_cast<int>(c.alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(c.alignment) / 3;     // upper, middle, lower
    const TextAlign align = column == 0 ? TextAlign::Left : column == 2 ? TextAlign::Right : TextAlign::Center;
    // Too wide for its box: break it into lines if they fit the height, else shrink it.
    int pixels = c.textPixels;
    int wrap = 0;
    int naturalW = 0, naturalH = 0;
    const int boxW = static_cast<int>(std::floor(c.w));
    if (c.wrap && boxW > 0 && text.Measure(c.text, pixels, c.bold, naturalW, naturalH) && naturalW > boxW) {
        // Rounded up: 250 pixels in a box of 100 make 3 lines. At 20 pixels each they need 60,
        // which the 5 percent of slack allows in a box 58 high. Otherwise 30 pixel text shrinks to
        // 12. Text with line breaks of its own is wrapped whatever the height.
        const int lines = (naturalW + boxW - 1) / boxW;
        const bool breaks = c.text.find('\n') != std::string::npos;
        const bool spaces = c.text.find(' ') != std::string::npos;
        if (breaks || (spaces && static_cast<float>(lines * naturalH) <= c.h * 1.05f)) {
            wrap = boxW;
        } else {
            pixels = std::max(1, pixels * boxW / naturalW);
        }
    }
    const SdlText::Rendered label = text.Get(c.text, pixels, c.bold, wrap, align);
    if (!label.texture) return false;
    const float w = static_cast<float>(label.width);
    const float h = static_cast<float>(label.height);
    float x = c.x + (c.w - w) * 0.5f;
    float y = c.y + (c.h - h) * 0.5f;
    if (column == 0) x = c.x;
    if (column == 2) x = c.x + c.w - w;
    if (row == 0) y = c.y;
    if (row == 2) y = c.y + c.h - h;
    texture = label.texture;
    dst = {x, y, w, h};
    return true;
}

void SdlPainter::LayOutLabel(SdlDrawCommand& c) {
    // Cleared first, so a picture, or a label that gets no texture, ends with an empty box, which
    // SdlFrame::Bounds takes as not known.
    c.textBox = {};
    SDL_Texture* texture = nullptr;
    SDL_FRect dst{};
    if (c.kind != SdlDrawCommand::Kind::Label || !PlaceLabel(c, texture, dst)) return;
    // Rounded outwards to cover each pixel touched: a label 20 wide at 10.5 reaches from 10 to 31,
    // a box 21 wide.
    const int x0 = static_cast<int>(std::floor(dst.x)), y0 = static_cast<int>(std::floor(dst.y));
    c.textBox = {x0, y0, static_cast<int>(std::ceil(dst.x + dst.w)) - x0, static_cast<int>(std::ceil(dst.y + dst.h)) - y0};
}

void SdlPainter::DrawLabel(const SdlDrawCommand& c) {
    SDL_Texture* texture = nullptr;
    SDL_FRect dst{};
    if (!PlaceLabel(c, texture, dst)) return;
    const Uint8 r = Byte(c.color.r), g = Byte(c.color.g), b = Byte(c.color.b), a = Byte(c.color.a);
    const SDL_Rect whole{0, 0, static_cast<int>(dst.w), static_cast<int>(dst.h)};
    // The place has the label's own size, so the one-to-one blend serves unless the label is
    // turned.
    if (c.angle == 0 && BlendTinted(texture, whole, dst.x, dst.y, r, g, b, a)) return;
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    if (c.angle == 0)
        SDL_RenderCopyF(renderer, texture, nullptr, &dst);
    else
        SDL_RenderCopyExF(renderer, texture, nullptr, &dst, c.angle, nullptr, SDL_FLIP_NONE);
}

