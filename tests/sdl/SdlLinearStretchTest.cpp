/*
 * Checks that a rectangle of a linearly stretched picture, worked out on its own, equals the same
 * rectangle cut from SDL's stretch of the whole picture. Seeded noise goes through
 * SDL_SoftStretchLinear once; SdlLinearStretch then gives one tap per column and per row of the
 * part, and At combines a pair of them into a pixel. A second test covers ranges that run outside
 * the stretch.
 */
#include "platform/sdl/SdlLinearStretch.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

Surface Noise(int w, int h, unsigned seed) {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    // A fixed seed gives the same pixels on every run, so a mismatch can be reproduced.
    std::mt19937 random(seed);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            std::uint32_t v = random();
            // Clear and solid runs beside noise, as a beam's soft edges have them.
            if (col % 7 == 0) v &= 0x00FFFFFF;
            // Runs after the clearing, so where both apply the pixel ends up solid: column 7 of
            // row 1 has alpha 255, column 7 of row 0 has alpha 0.
            if (row % 5 == 1) v |= 0xFF000000;
            // Pitch counts bytes, so the row offset is added before the cast to 32-bit pixels.
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + row * s->pitch)[col] = v;
        }
    return s;
}

std::uint32_t PixelOf(const SDL_Surface* s, int col, int row) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + row * s->pitch)[col];
}

}  // namespace

TEST(SdlLinearStretchTest, APartStretchedAloneIsSdlsWholeStretchThereToTheBit) {
    ASSERT_EQ(SDL_Init(0), 0);
    ASSERT_TRUE(SdlLinearStretch::MatchesSdl()) << "the SDL built against stretches in its vector steps";
    struct Case {
        int fromW, fromH, toW, toH;
        int x, y, w, h;  // the part, in stretched pixels
    };
    const std::vector<Case> cases = {
        {283, 3395, 119, 1316, 0, 400, 119, 540},  // a row's beam at its widest, the board's width showing
        {283, 3395, 11, 1316, 3, 1200, 5, 116},    // nearly gone, its far end
        {100, 1200, 130, 1316, 60, 0, 70, 1316},   // grown from a small raster
        {40, 40, 40, 40, 0, 0, 40, 40},            // its own size
        {9, 37, 4, 90, 1, 80, 3, 10},              // shrunk across, grown along, to the last row
        {2, 2, 7, 3, 0, 0, 7, 3},                  // before the first and past the last pixel centre
        {1, 50, 6, 17, 2, 4, 4, 9},                // a single column
        {37, 1, 5, 8, 0, 7, 5, 1},                 // a single row
    };
    unsigned seed = 1;
    for (const Case& c : cases) {
        const Surface picture = Noise(c.fromW, c.fromH, seed++);
        const Surface whole(SDL_CreateRGBSurfaceWithFormat(0, c.toW, c.toH, 32, SDL_PIXELFORMAT_ARGB8888));
        ASSERT_EQ(SDL_SoftStretchLinear(picture.get(), nullptr, whole.get(), nullptr), 0) << SDL_GetError();
        const SdlLinearStretch stretch(c.fromW, c.fromH, c.toW, c.toH);
        // Ranges are half-open: the part at 1,80 sized 3x10 asks for columns 1 to 3 and rows 80 to
        // 89, the last of 90.
        const std::vector<SdlLinearStretch::Tap> columns = stretch.Columns(c.x, c.x + c.w), rows = stretch.Rows(c.y, c.y + c.h);
        // Asserted, since the loops below index both lists up to the part's size.
        ASSERT_EQ(columns.size(), static_cast<std::size_t>(c.w));
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.h));
        // Counted so that a bad case reports once, not for each of up to 91,000 or so pixels.
        std::size_t differing = 0;
        for (int row = 0; row < c.h; ++row)
            for (int col = 0; col < c.w; ++col)
                differing += SdlLinearStretch::At(static_cast<const std::uint32_t*>(picture->pixels), picture->pitch,
                                                  columns[col], rows[row]) != PixelOf(whole.get(), c.x + col, c.y + row);
        EXPECT_EQ(differing, 0u) << c.fromW << "x" << c.fromH << " to " << c.toW << "x" << c.toH << ", part at " << c.x
                                 << "," << c.y;
    }
    SDL_Quit();
}

TEST(SdlLinearStretchTest, PartsReachingPastTheStretchAreCut) {
    const SdlLinearStretch stretch(10, 10, 20, 30);
    EXPECT_EQ(stretch.Columns(-5, 25).size(), 20u);
    // Only rows 28 and 29 exist in a stretch 30 high.
    EXPECT_EQ(stretch.Rows(28, 40).size(), 2u);
    EXPECT_TRUE(stretch.Rows(30, 31).empty());
    // With no source columns there is nothing to sample, though the target is 5 wide.
    EXPECT_TRUE(SdlLinearStretch(0, 10, 5, 5).Columns(0, 5).empty());
}
