#include "platform/sdl/SdlAreaCache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Draws into a software renderer over a surface in the window's usual format.
class SdlAreaCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(0), 0);
        surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_RGB888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        SDL_Quit();
    }

    static SdlAreaCache::Key Key(PixelRect area, float x, const char* sprite = "piece") {
        SdlDrawCommand c;
        c.identity = 7;
        c.sprite = sprite;
        c.x = x;
        c.w = c.h = 20;
        return {area, {c}};
    }
    void Fill(PixelRect a, Uint8 r, Uint8 g, Uint8 b) {
        const SDL_Rect rect{a.x, a.y, a.w, a.h};
        SDL_SetRenderDrawColor(renderer, r, g, b, 255);
        SDL_RenderFillRect(renderer, &rect);
    }
    std::vector<Uint32> Pixels(PixelRect a) {
        std::vector<Uint32> out(static_cast<std::size_t>(a.w * a.h));
        const SDL_Rect rect{a.x, a.y, a.w, a.h};
        SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_RGB888, out.data(), a.w * 4);
        return out;
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

TEST_F(SdlAreaCacheTest, AnAreaDrawnAgainIsKeptAndGivesBackWhatWasDrawn) {
    SdlAreaCache cache(renderer, SDL_PIXELFORMAT_RGB888);
    const PixelRect area{10, 10, 30, 20};
    const SdlAreaCache::Key key = Key(area, 12);
    // Drawn once: not worth a picture yet, since most areas of a cascade never come back.
    EXPECT_EQ(cache.Find(key), nullptr);
    EXPECT_FALSE(cache.Wanted(key));
    // A pulse that beats on comes back for sure: kept at once.
    EXPECT_TRUE(cache.Wanted(key, true));
    Fill(area, 200, 40, 10);
    Fill({20, 15, 5, 5}, 1, 2, 3);
    const std::vector<Uint32> drawn = Pixels(area);
    EXPECT_EQ(cache.Find(key), nullptr);
    ASSERT_TRUE(cache.Wanted(key));
    cache.Keep(key);
    EXPECT_FALSE(cache.Wanted(key));
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_EQ(cache.Bytes(), 30u * 20 * 4);

    Fill({0, 0, 200, 100}, 0, 0, 0);
    SDL_Texture* picture = cache.Find(key);
    ASSERT_NE(picture, nullptr);
    const SDL_Rect rect{area.x, area.y, area.w, area.h};
    SDL_RenderCopy(renderer, picture, nullptr, &rect);
    EXPECT_EQ(Pixels(area), drawn);
}

TEST_F(SdlAreaCacheTest, OnlyTheSameCommandsInTheSamePlaceFindThePicture) {
    SdlAreaCache cache(renderer, SDL_PIXELFORMAT_RGB888);
    const PixelRect area{10, 10, 30, 20};
    cache.Find(Key(area, 12));
    cache.Find(Key(area, 12));
    cache.Keep(Key(area, 12));
    const struct {
        SdlAreaCache::Key key;
        const char* what;
    } others[] = {
        {Key(area, 13), "a command moved"},
        {Key(area, 12, "piece_big"), "another picture"},
        {Key({11, 10, 30, 20}, 12), "another place"},
        {{area, {}}, "nothing drawn"},
    };
    for (const auto& other : others) EXPECT_EQ(cache.Find(other.key), nullptr) << other.what;
    EXPECT_NE(cache.Find(Key(area, 12)), nullptr);
    cache.Clear();
    EXPECT_EQ(cache.Find(Key(area, 12)), nullptr);
    EXPECT_EQ(cache.Bytes(), 0u);
}

TEST_F(SdlAreaCacheTest, PicturesStayWithinTheirBudgetTheLeastUsedGoingFirst) {
    SdlAreaCache cache(renderer, SDL_PIXELFORMAT_RGB888);
    const SdlAreaCache::Key often = Key({0, 0, 200, 100}, 0);
    cache.Find(often);
    cache.Find(often);
    cache.Keep(often);
    for (int i = 1; i < 200; ++i) {
        const SdlAreaCache::Key key = Key({0, 0, 200, 100}, static_cast<float>(i));
        cache.Find(key);
        cache.Find(key);
        cache.Keep(key);
        ASSERT_NE(cache.Find(often), nullptr) << "used every time, never the one to go";
    }
    EXPECT_LE(cache.Bytes(), 2u * 1024 * 1024);
    EXPECT_LT(cache.Count(), 199u);
}

TEST_F(SdlAreaCacheTest, APulseOfMoreAreasThanTheBudgetKeepsWhatFitsInsteadOfCapturingEveryFrame) {
    SdlAreaCache cache(renderer, SDL_PIXELFORMAT_RGB888);
    // Forty poses of 80 kB each beat on: 3.2 MB against a 2 MB budget.
    std::vector<SdlAreaCache::Key> poses;
    for (int i = 0; i < 40; ++i) poses.push_back(Key({0, 0, 200, 100}, static_cast<float>(i)));
    int hits = 0, keeps = 0;
    for (int beat = 0; beat < 4; ++beat) {
        hits = keeps = 0;
        for (const SdlAreaCache::Key& pose : poses) {
            if (cache.Find(pose)) {
                ++hits;
            } else if (cache.Wanted(pose, true)) {
                cache.Keep(pose);
                ++keeps;
            }
        }
    }
    EXPECT_EQ(keeps, 0) << "a settled pulse captures nothing more";
    EXPECT_GE(hits, 20) << "the pictures kept are copied on every beat";
    EXPECT_LE(cache.Bytes(), 2u * 1024 * 1024);
}

}  // namespace
