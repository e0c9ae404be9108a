/*
 * Checks a cache that keeps pictures of drawn screen areas so they can be copied instead of drawn
 * again. Look works out which commands of a frame show in an area, Find searches for a picture of
 * that sight, Wanted says whether one is worth keeping, and Keep captures the area from the
 * renderer. The area must therefore be drawn before Keep is called. The later tests cover what
 * counts as the same sight and how the memory budget is held.
 */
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
    // Runs even when SetUp failed an assertion, hence the null checks. The renderer draws into the
    // surface, so it goes first.
    void TearDown() override {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        SDL_Quit();
    }

    // An area of a frame and what it shows there.
    struct Shown {
        SdlFrame frame;
        SdlAreaCache::Sight sight;
    };
    // Builds a frame of one 20x20 command and looks at the area in it. Identity and size stay
    // fixed, so two keys differ by area, x or sprite; y follows the area's top.
    static Shown Key(PixelRect area, float x, const char* sprite = "piece") {
        SdlDrawCommand c;
        c.identity = 7;
        c.sprite = sprite;
        c.x = x;
        c.y = area.y;
        c.w = c.h = 20;
        Shown s;
        s.frame.width = 200;
        s.frame.height = 100;
        s.frame.Add(c);
        SdlAreaCache::Look(s.frame, area, s.sight);
        return s;
    }
    static SDL_Texture* Find(SdlAreaCache& cache, const Shown& s) { return cache.Find(s.frame, s.sight); }
    static bool Wanted(const SdlAreaCache& cache, const Shown& s, bool beating = false) {
        return cache.Wanted(s.frame, s.sight, beating);
    }
    static void Keep(SdlAreaCache& cache, const Shown& s) { cache.Keep(s.frame, s.sight); }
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
    const Shown key = Key(area, 12);
    // Drawn once: not worth a picture yet, since most areas of a cascade never come back.
    EXPECT_EQ(Find(cache, key), nullptr);
    // Find has met this sight once; it takes the second Find below before Wanted agrees without a
    // pulse.
    EXPECT_FALSE(Wanted(cache, key));
    // A pulse that beats on comes back for sure: kept at once.
    EXPECT_TRUE(Wanted(cache, key, true));
    Fill(area, 200, 40, 10);
    Fill({20, 15, 5, 5}, 1, 2, 3);
    const std::vector<Uint32> drawn = Pixels(area);
    EXPECT_EQ(Find(cache, key), nullptr);
    ASSERT_TRUE(Wanted(cache, key));
    Keep(cache, key);
    EXPECT_FALSE(Wanted(cache, key));
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_EQ(cache.Bytes(), 30u * 20 * 4);

    // Blacks out the surface, so that matching pixels can come from the kept picture alone.
    Fill({0, 0, 200, 100}, 0, 0, 0);
    SDL_Texture* picture = Find(cache, key);
    ASSERT_NE(picture, nullptr);
    const SDL_Rect rect{area.x, area.y, area.w, area.h};
    SDL_RenderCopy(renderer, picture, nullptr, &rect);
    EXPECT_EQ(Pixels(area), drawn);
}

TEST_F(SdlAreaCacheTest, OnlyTheSameCommandsInTheSamePlaceFindThePicture) {
    SdlAreaCache cache(renderer, SDL_PIXELFORMAT_RGB888);
    const PixelRect area{10, 10, 30, 20};
    Find(cache, Key(area, 12));
    Find(cache, Key(area, 12));
    Keep(cache, Key(area, 12));
    // The area spans x from 10 to 40, so a command at 100 falls outside it. The third key has the
    // same command but an area one pixel further right.
    const struct {
        Shown key;
        const char* what;
    } others[] = {
        {Key(area, 13), "a command moved"},
        {Key(area, 12, "piece_big"), "another picture"},
        {Key({11, 10, 30, 20}, 12), "another place"},
        {Key(area, 100), "nothing drawn"},
    };
    for (const auto& other : others) EXPECT_EQ(Find(cache, other.key), nullptr) << other.what;
    EXPECT_NE(Find(cache, Key(area, 12)), nullptr);
    cache.Clear();
    EXPECT_EQ(Find(cache, Key(area, 12)), nullptr);
    EXPECT_EQ(cache.Bytes(), 0u);
}

TEST_F(SdlAreaCacheTest, APictureIsFoundByWhatItShowsWhenItsCommandsAreMadeAgain) {
    SdlAreaCache cache(renderer, SDL_PIXELFORMAT_RGB888);
    const PixelRect area{10, 10, 40, 30};
    Shown pose = Key(area, 12);
    SdlDrawCommand under = pose.frame.Commands()[0];
    under.identity = 8;
    under.sprite = "tile";
    under.w = under.h = 40;
    // The tile goes in front, so it is command 0 and the piece becomes command 1. The sight was
    // taken before the insert and has to be looked up again.
    pose.frame.EditAll().insert(pose.frame.EditAll().begin(), under);
    SdlAreaCache::Look(pose.frame, area, pose.sight);
    ASSERT_EQ(pose.sight.at.size(), 2u);
    // One Find is enough for Keep to store the picture; the wait for a second sighting lies in
    // Wanted, which is not asked here.
    Find(cache, pose);
    Keep(cache, pose);
    ASSERT_NE(Find(cache, pose), nullptr);
    // A pose as the loop makes it: the moving command made again, the rest as it was.
    const SdlDrawCommand piece = pose.frame.Commands()[1];
    SdlDrawCommand swollen = piece;
    swollen.w = swollen.h = 22;
    const struct {
        SdlDrawCommand now;
        bool found;
        const char* what;
    } poses[] = {
        {piece, true, "made again alike"},
        {swollen, false, "swollen"},
        {piece, true, "back as it was"},
    };
    SdlFrame next = pose.frame;
    SdlAreaCache::Sight sight;
    for (const auto& p : poses) {
        // The last round shows that missing with the 22 pixel piece did not cost the kept picture.
        next.Set(1, p.now);
        SdlAreaCache::Look(next, area, sight);
        EXPECT_EQ(cache.Find(next, sight) != nullptr, p.found) << p.what;
    }
    // Hands out the whole command list for editing, so even with nothing altered the match has to
    // rest on what the commands contain.
    next.EditAll();
    SdlAreaCache::Look(next, area, sight);
    EXPECT_NE(cache.Find(next, sight), nullptr) << "every command made again alike";
}

TEST_F(SdlAreaCacheTest, PicturesStayWithinTheirBudgetTheLeastUsedGoingFirst) {
    SdlAreaCache cache(renderer, SDL_PIXELFORMAT_RGB888);
    const Shown often = Key({0, 0, 200, 100}, 0);
    Find(cache, often);
    Find(cache, often);
    Keep(cache, often);
    // A full picture takes 200 * 100 * 4 = 80000 bytes, so the budget of 2097152 holds 26 and this
    // loop has to push others out.
    for (int i = 1; i < 200; ++i) {
        const Shown key = Key({0, 0, 200, 100}, static_cast<float>(i));
        Find(cache, key);
        Find(cache, key);
        Keep(cache, key);
        ASSERT_NE(Find(cache, often), nullptr) << "used every time, never the one to go";
    }
    EXPECT_LE(cache.Bytes(), 2u * 1024 * 1024);
    EXPECT_LT(cache.Count(), 199u);
}

TEST_F(SdlAreaCacheTest, APulseOfMoreAreasThanTheBudgetKeepsWhatFitsInsteadOfCapturingEveryFrame) {
    SdlAreaCache cache(renderer, SDL_PIXELFORMAT_RGB888);
    // Forty poses of 80 kB each beat on: 3.2 MB against a 2 MB budget.
    std::vector<Shown> poses;
    for (int i = 0; i < 40; ++i) poses.push_back(Key({0, 0, 200, 100}, static_cast<float>(i)));
    int hits = 0, keeps = 0;
    for (int beat = 0; beat < 4; ++beat) {
        // Reset on each beat, so the checks after the loop see the fourth beat alone.
        hits = keeps = 0;
        for (const Shown& pose : poses) {
            if (Find(cache, pose)) {
                ++hits;
            } else if (Wanted(cache, pose, true)) {
                Keep(cache, pose);
                ++keeps;
            }
        }
    }
    // With no captures, each of the 40 poses was either found or refused by Wanted, even with the
    // pulse beating on. Dropping the least used picture for each new pose would miss every time,
    // as the poses come round in the same order.
    EXPECT_EQ(keeps, 0) << "a settled pulse captures nothing more";
    // The budget has room for 26 of these pictures, so 20 leaves some slack.
    EXPECT_GE(hits, 20) << "the pictures kept are copied on every beat";
    EXPECT_LE(cache.Bytes(), 2u * 1024 * 1024);
}

}  // namespace
