#pragma once

#include <cstdint>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Rect;

// Blends a picture over the screen with a colour and alpha multiplied in, in the same
// integer steps as SDL's software renderer but four pixels at a time: SDL's general
// copy loop for modulated pictures (labels, fading effects) takes most of a cascade's
// drawing otherwise. Used only where a probe finds it gives exactly SDL's pixels.
class SdlTintedCopy {
public:
    // Blends `w` x `h` ARGB8888 pixels at (x, y) over an XRGB8888 `target`, within `clip`,
    // multiplied by r, g, b and a as SDL's colour and alpha modulation does; with all four
    // at 255, as SDL blends a picture without a tint.
    static void Blend(const std::uint32_t* pixels, int pitch, int w, int h, SDL_Surface* target, int x, int y,
                      const SDL_Rect& clip, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    // Whether Blend gives exactly what this SDL draws for such a copy, tried once on a
    // small picture in many tints, places and clips.
    static bool MatchesSdl();
    // A texture of the surface's pixels that Blend can read (a streaming one with SDL's
    // software renderer, whose pixels it then reads in place; otherwise a plain one), in
    // the window's channel order when the surface is RGBA32 or ARGB8888.
    static SDL_Texture* TextureFrom(SDL_Renderer* renderer, SDL_Surface* surface);

private:
    static SDL_Texture* StreamingFromRgba(SDL_Renderer* renderer, SDL_Surface* surface);
};
