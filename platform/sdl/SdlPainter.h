#pragma once

#include "platform/sdl/SdlAreaCache.h"
#include "platform/sdl/SdlFrame.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class SdlArt;
class SdlText;
class SdlUnderlay;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_FRect;

// Draws frames through an SDL renderer, from the art's rasters and the text's labels.
// With a renderer that keeps its pixels between frames (SDL's own blitter) it can draw
// only the areas that changed, copy an area that comes back as it was drawn before, and
// copy the frame's steady bottom layers from one picture (SdlAreaCache, SdlUnderlay).
class SdlPainter {
public:
    // `format`: the pixel format the renderer draws in; `keepsPicture`: its pixels stay
    // between frames. `target`, when given, is the surface a software renderer draws
    // into, where tinted pictures may be blended directly (SdlTintedCopy).
    SdlPainter(SDL_Renderer* renderer, SdlArt& art, SdlText& text, std::uint32_t format, bool keepsPicture,
               std::function<SDL_Surface*()> target = {});
    ~SdlPainter();
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    // Draws the whole `frame`, or only `areas` over `shown`, the frame the renderer
    // shows now. It may add an area, which must then be shown too.
    void Render(const SdlFrame& frame, const SdlFrame& shown, std::vector<PixelRect>* areas);
    // Gives a label command the box its text covers, so that only that box is drawn again.
    void LayOutLabel(SdlDrawCommand& c);
    // While set, the frames drawn are poses that beat on: their areas come back.
    void SetBeating(bool value) { beating = value; }
    // Lets go of kept areas and layers (a new screen, a new size).
    void Forget();

private:
    // Finds how many bottom layers of the frame the underlay shows, keeping them anew
    // once they have stayed put for a while.
    void UpdateUnderlay(const SdlFrame& frame, const SdlFrame& shown, std::vector<PixelRect>* areas);
    // Draws again, with exact rasters, the areas drawn from provisional ones that still
    // show the same: a picture at rest is otherwise not drawn again until something
    // crosses it, and would keep its scaled look.
    void Settle(const SdlFrame& frame, std::vector<PixelRect>& areas);
    void NoteUnsettled(SdlAreaCache::Key key);
    // `remember`: the area may be copied from, or kept in, the area cache.
    void DrawArea(const SdlFrame& frame, const PixelRect& area, bool remember);
    // Draws commands [from, to) that reach into `area`, over the background colour first
    // when `fill`.
    void DrawLayers(const SdlFrame& frame, const PixelRect& area, std::size_t from, std::size_t to, bool fill);
    void DrawPicture(const SdlDrawCommand& c);
    void DrawLabel(const SdlDrawCommand& c);
    // Blends the texture's `src` at (x, y), with a tint or none, itself; false when SDL must copy it.
    bool BlendTinted(SDL_Texture* texture, const SDL_Rect& src, float x, float y, std::uint8_t r, std::uint8_t g,
                     std::uint8_t b, std::uint8_t a);
    // Whether our own stretch can draw this texture onto `screen` (null: not now): a
    // streaming, linearly scaled picture over a window of SDL's 32-bit order. Fills its size.
    static bool StretchesOurselves(SDL_Surface* screen, SDL_Texture* texture, int& tw, int& th);
    // Blends the texture's `src` stretched to `dst` with a tint, as SDL's scaled copy does
    // but stretching only what shows; false when SDL must copy it.
    bool BlendScaled(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, std::uint8_t r, std::uint8_t g,
                     std::uint8_t b, std::uint8_t a);
    // Draws the texture's whole picture stretched to `dst` and turned a quarter (90 or
    // 270 degrees) as SDL's own turned copy does, but stretching, turning and blending
    // only the part that shows; false when SDL must draw it.
    bool BlendTurned(SDL_Texture* texture, const SDL_FRect& dst, double angle, std::uint8_t r, std::uint8_t g,
                     std::uint8_t b, std::uint8_t a);
    // Where a label's text goes and its texture; false when it draws nothing.
    bool PlaceLabel(const SdlDrawCommand& c, SDL_Texture*& texture, SDL_FRect& dst);

    SDL_Renderer* renderer;
    SdlArt& art;
    SdlText& text;
    std::function<SDL_Surface*()> target;
    bool tintedCopies = false;
    // Quarter-turned pictures are stretched here as SDL would (SdlLinearStretch).
    bool turnedCopies = false;
    std::unique_ptr<SdlAreaCache> areaCache;
    std::unique_ptr<SdlUnderlay> underlay;
    // The frame's leading commands that the underlay shows while it is drawn.
    std::size_t underlaid = 0;
    // Set while an area is drawn when a picture came from a raster that is about to be
    // replaced (scaled rather than of its exact size, or without its tint in it yet):
    // such an area would look a little different once its raster is final.
    bool drewProvisionally = false;
    bool beating = false;
    std::vector<SdlAreaCache::Key> unsettled;
    // What the area being drawn shows (kept for its storage).
    SdlAreaCache::Sight sight;
    // Hashes of areas settled lately: one that still draws provisionally (a tint that
    // never goes into its raster) is not drawn again and again.
    std::vector<std::uint64_t> settled;
    // The part of a turned picture that shows, stretched and turned.
    struct SurfaceFree {
        void operator()(SDL_Surface* s) const;
    };
    std::unique_ptr<SDL_Surface, SurfaceFree> turned;
    // One row of a scaled copy, stretched.
    std::vector<std::uint32_t> scaledRow;
    bool turnedLately = false;
};
