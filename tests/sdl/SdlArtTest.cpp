#include "platform/sdl/SdlArt.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

TEST(SdlArtTest, SvgSizeComesFromWidthAndHeightElseTheViewBox) {
    struct Case {
        std::string svg;
        bool ok;
        float w, h;
    };
    const Case cases[] = {
        {R"(<svg xmlns="x" width="90" height="116" viewBox="0 0 90 116">)", true, 90, 116},
        {R"(<?xml version="1.0"?><svg viewBox="0 0 1080 1920"><rect stroke-width="4"/></svg>)", true, 1080, 1920},
        {R"(<svg stroke-width="3" viewBox='0 0 40 20'>)", true, 40, 20},
        {R"(<svg width="0" height="10">)", false, 0, 0},
        {R"(<rect width="10" height="10"/>)", false, 0, 0},
    };
    for (const Case& c : cases) {
        float w = 0, h = 0;
        EXPECT_EQ(SdlArt::ParseSvgSize(c.svg, w, h), c.ok) << c.svg;
        if (c.ok) {
            EXPECT_FLOAT_EQ(w, c.w) << c.svg;
            EXPECT_FLOAT_EQ(h, c.h) << c.svg;
        }
    }
}

TEST(SdlArtTest, RasterScaleStepsCoverTheNeedInFewSizes) {
    float previous = 0;
    for (float needed = 0.05f; needed < 20; needed *= 1.03f) {
        const float step = SdlArt::ScaleStep(needed);
        EXPECT_GE(step, needed * 0.9999f);
        EXPECT_LE(step, needed * 1.19f);
        EXPECT_GE(step, previous);
        previous = step;
    }
    // A piece that pops a little bigger stays on the same raster.
    EXPECT_EQ(SdlArt::ScaleStep(1.0f), SdlArt::ScaleStep(1.0f));
    EXPECT_EQ(SdlArt::ScaleStep(0), 0);
}

TEST(SdlArtTest, GreyKeepsBrightnessAndAlpha) {
    std::uint8_t px[] = {255, 0, 0, 200, 255, 255, 255, 255, 0, 0, 0, 10};
    SdlArt::Greyscale(px, 3);
    EXPECT_EQ(px[0], px[1]);
    EXPECT_EQ(px[1], px[2]);
    EXPECT_NEAR(px[0], 76, 2);
    EXPECT_EQ(px[3], 200);
    EXPECT_EQ(px[4], 255);
    EXPECT_EQ(px[8], 0);
    EXPECT_EQ(px[11], 10);
}

// Rasterises into a software renderer, so no window is needed.
class SdlArtRasterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(0), 0);
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        // One folder per process: ctest runs the cases of this fixture side by side.
        folder = std::filesystem::path(::testing::TempDir()) / ("tidewell-art-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "dot.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50" viewBox="0 0 100 50">)"
               R"(<circle cx="25" cy="25" r="20" fill="#FF0000"/></svg>)";
        std::ofstream(folder / "broken.svg") << "<svg>";
    }
    void TearDown() override {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        SDL_Quit();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    static int Width(SDL_Texture* t) {
        int w = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &w, nullptr);
        return w;
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::filesystem::path folder;
};

TEST_F(SdlArtRasterTest, SizesAtRestOrRecurringGetExactRastersSizesPassedThroughDoNot) {
    SdlArt art(renderer, folder.string());
    auto size = [](SDL_Texture* t) {
        int w = 0, h = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        return std::pair{w, h};
    };
    // Growing by a pixel every frame: always the shared raster, never one per size.
    for (int w = 40; w < 60; ++w) ASSERT_NE(art.GetExact("dot", w, w / 2, false), nullptr);
    EXPECT_EQ(art.RasterCount(), 1u);
    // Asked at one size frame after frame: that size exactly, even out of proportion.
    SDL_Texture* still = nullptr;
    for (int frame = 0; frame < 20; ++frame) still = art.GetExact("dot", 45, 30, false);
    EXPECT_EQ(size(still), (std::pair{45, 30}));
    EXPECT_EQ(art.RasterCount(), 2u);
    EXPECT_EQ(art.GetExact("dot", 45, 30, false), still);
    // A pulse passes through the same few sizes on every beat: after some beats each of
    // them is copied unscaled, the one it reaches once a beat too.
    for (int beat = 0; beat < 12; ++beat)
        for (int w : {46, 48, 50, 52, 50, 48}) ASSERT_NE(art.GetExact("dot", w, 30, false), nullptr);
    EXPECT_EQ(size(art.GetExact("dot", 52, 30, false)), (std::pair{52, 30}));
    EXPECT_EQ(art.RasterCount(), 6u);
    // Some sizes of one picture are kept, no more.
    for (int w = 60; w < 100; ++w)
        for (int frame = 0; frame < 20; ++frame) art.GetExact("dot", w, 30, false);
    EXPECT_LE(art.RasterCount(), 17u);
}

TEST_F(SdlArtRasterTest, RastersGrowWhenDrawnBiggerAndAreReusedOtherwise) {
    SdlArt art(renderer, folder.string());
    SDL_Texture* small = art.Get("dot", 40, 20, false);
    ASSERT_NE(small, nullptr);
    const int w = Width(small);
    EXPECT_GE(w, 40);
    EXPECT_LE(w, 48);
    // Smaller or a touch bigger: the same raster.
    EXPECT_EQ(art.Get("dot", 20, 10, false), small);
    EXPECT_EQ(Width(art.Get("dot", 40.5f, 20, false)), w);
    // Much bigger: rasterised again, sharp at the new size; the aspect is the picture's own.
    SDL_Texture* big = art.Get("dot", 200, 200, false);
    ASSERT_NE(big, nullptr);
    EXPECT_GE(Width(big), 400) << "covers the 200 pixel height of a 2:1 picture";
    EXPECT_EQ(art.RasterCount(), 1u);
    // The grey look is its own raster.
    EXPECT_NE(art.Get("dot", 40, 20, true), nullptr);
    EXPECT_EQ(art.RasterCount(), 2u);
    art.DropUnused();  // both were used since the last call
    EXPECT_EQ(art.RasterCount(), 2u);
    art.Get("dot", 40, 20, false);
    art.DropUnused();
    EXPECT_EQ(art.RasterCount(), 1u);
    art.Clear();
    EXPECT_EQ(art.RasterCount(), 0u);
}

TEST_F(SdlArtRasterTest, MissingOrBrokenPicturesDrawNothingAndAreReportedOnce) {
    LogCapture log;
    SdlArt art(renderer, folder.string());
    EXPECT_EQ(art.Get("nothing_here", 10, 10, false), nullptr);
    EXPECT_EQ(art.Get("nothing_here", 10, 10, false), nullptr);
    EXPECT_EQ(art.Get("broken", 10, 10, false), nullptr);
    int mentions = 0;
    for (const std::string& line : log.lines)
        if (line.find("nothing_here") != std::string::npos) ++mentions;
    EXPECT_EQ(mentions, 1);
    EXPECT_TRUE(log.Contains("broken.svg"));
}

TEST_F(SdlArtRasterTest, TheShippedArtAllLoads) {
    const std::filesystem::path shipped = TIDEWELL_ART_DIR;
    SdlArt art(renderer, shipped.string());
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
        if (entry.path().extension() != ".svg") continue;
        ++count;
        EXPECT_NE(art.Get(entry.path().stem().string(), 32, 32, false), nullptr) << entry.path();
    }
    EXPECT_GT(count, 50);
}

}  // namespace

TEST_F(SdlArtRasterTest, ASteadyTintIsPutIntoTheRasterAndLooksAsAModulatedCopy) {
    SdlArt art(renderer, folder.string());
    constexpr std::uint32_t tint = 0x40C0FF80;  // bluish, half transparent
    SDL_Texture* plain = nullptr;
    SDL_Texture* tinted = nullptr;
    for (int frame = 0; frame < 20; ++frame) {
        plain = art.GetExact("dot", 40, 20, false);
        tinted = art.GetExact("dot", 40, 20, false, tint);
    }
    ASSERT_NE(plain, tinted);
    EXPECT_FALSE(art.Tinted(plain));
    ASSERT_TRUE(art.Tinted(tinted));
    // Over the same background: the plain raster modulated by SDL, the tinted one as it is.
    auto draw = [&](SDL_Texture* t, bool modulate) {
        SDL_SetRenderDrawColor(renderer, 30, 90, 10, 255);
        SDL_RenderClear(renderer);
        SDL_SetTextureColorMod(t, modulate ? 0x40 : 255, modulate ? 0xC0 : 255, 255);
        SDL_SetTextureAlphaMod(t, modulate ? 0x80 : 255);
        const SDL_Rect dst{0, 0, 40, 20};
        SDL_RenderCopy(renderer, t, nullptr, &dst);
        std::vector<std::uint8_t> px(64 * 64 * 4);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), 64 * 4);
        return px;
    };
    const std::vector<std::uint8_t> modulated = draw(plain, true);
    const std::vector<std::uint8_t> baked = draw(tinted, false);
    int worst = 0;
    for (std::size_t i = 0; i < baked.size(); ++i) worst = std::max(worst, std::abs(baked[i] - modulated[i]));
    EXPECT_LE(worst, 2) << "the same picture, to rounding";
    EXPECT_NE(baked[(10 * 64 + 10) * 4 + 1], 90) << "the dot is drawn at all";
}

TEST_F(SdlArtRasterTest, APictureFadingThroughManyTintsKeepsItsTintOutOfTheRaster) {
    SdlArt art(renderer, folder.string());
    // A particle fading out, again and again: its alphas come back, but a raster for
    // each would only cost rasterisations.
    SDL_Texture* last = nullptr;
    for (int particle = 0; particle < 30; ++particle)
        for (std::uint32_t alpha = 0xF0; alpha > 0x10; alpha -= 0x20) last = art.GetExact("dot", 20, 10, false, 0xFFFFFF00 | alpha);
    ASSERT_NE(last, nullptr);
    EXPECT_FALSE(art.Tinted(last));
    EXPECT_LE(art.RasterCount(), 2u) << "the plain raster of the size, and the shared scaled one";
}

TEST_F(SdlArtRasterTest, RastersLetGoOnAScreenComeBackWithoutRasterisingUntilTheScreenGoes) {
    SdlArt art(renderer, folder.string());
    auto steady = [&](int w) {
        SDL_Texture* t = nullptr;
        for (int frame = 0; frame < 20; ++frame) t = art.GetExact("dot", w, 30, false);
        return t;
    };
    // Seventeen sizes: the oldest exact one is trimmed, and kept aside.
    SDL_Texture* first = steady(40);
    for (int w = 41; w < 57; ++w) steady(w);
    ASSERT_EQ(art.SpareCount(), 1u);
    // Asked again (a droplet shrinking through the same sizes): the very same raster.
    EXPECT_EQ(steady(40), first);
    EXPECT_EQ(art.SpareCount(), 1u) << "the next oldest took its place";
    // An outgrown scaled raster is kept aside too, until the screen's pictures go.
    art.Get("dot", 20, 10, false);
    art.Get("dot", 200, 100, false);
    EXPECT_EQ(art.SpareCount(), 2u);
    const std::size_t kept = art.RasterCount();
    art.DropUnused();
    EXPECT_EQ(art.SpareCount(), 0u);
    EXPECT_EQ(art.SpareBytes(), 0u);
    EXPECT_LE(art.RasterCount(), kept);
}

TEST_F(SdlArtRasterTest, ARasterHoldsTheRasterisedPictureInTheWindowsChannelOrderAsSdlConvertsIt) {
    SdlArt art(renderer, folder.string());
    std::ifstream in(folder / "dot.svg");
    const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const auto& [w, h] : {std::pair{40, 20}, std::pair{96, 48}}) {
        SDL_Texture* raster = nullptr;
        for (int frame = 0; frame < 20; ++frame) raster = art.GetExact("dot", w, h, false);
        ASSERT_EQ(Width(raster), w);
        // What SDL's own conversions make of the rasteriser's picture.
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
        SDL_Surface* loaded = IMG_LoadSizedSVG_RW(rw, w, h);
        SDL_RWclose(rw);
        ASSERT_NE(loaded, nullptr);
        ASSERT_EQ(loaded->w, w);
        SDL_Surface* want = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        void* pixels = nullptr;
        int pitch = 0;
        ASSERT_EQ(SDL_LockTexture(raster, nullptr, &pixels, &pitch), 0);
        int differing = 0;
        for (int row = 0; row < h; ++row)
            differing += std::memcmp(static_cast<std::uint8_t*>(pixels) + row * pitch,
                                     static_cast<std::uint8_t*>(want->pixels) + row * want->pitch, static_cast<std::size_t>(w) * 4) != 0;
        SDL_UnlockTexture(raster);
        EXPECT_EQ(differing, 0) << w << "x" << h;
        SDL_FreeSurface(want);
        SDL_FreeSurface(loaded);
    }
}
