#include "platform/sdl/SdlText.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <fstream>
#include <string>

namespace {

std::string FontPath() {
    const char* env = std::getenv("TIDEWELL_FONT");
    return env && *env ? env : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// Labels drawn into a software renderer over a 400 x 200 surface: sizes passed through
// may fill half of 400 x 200 x 4 bytes besides what the last frame drew.
class SdlTextTest : public ::testing::Test {
protected:
    static constexpr std::size_t kWindowBytes = 400 * 200 * 4;

    void SetUp() override {
        if (!std::ifstream(FontPath())) GTEST_SKIP() << "no font at " << FontPath();
        ASSERT_EQ(SDL_Init(0), 0);
        surface = SDL_CreateRGBSurfaceWithFormat(0, 400, 200, 32, SDL_PIXELFORMAT_RGB888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        text = std::make_unique<SdlText>(renderer, FontPath());
        ASSERT_TRUE(text->Ready());
    }
    void TearDown() override {
        text.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        SDL_Quit();
    }

    SDL_Texture* Draw(const std::string& words, int pixels) {
        return text->Get(words, pixels, true, 0, TextAlign::Center).texture;
    }
    static std::size_t Bytes(SDL_Texture* texture) {
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlText> text;
};

TEST_F(SdlTextTest, SizesOfAGrowingLabelAreKeptWhileTheyFitHalfTheWindow) {
    for (int pixels = 10; pixels <= 14; ++pixels) {
        ASSERT_NE(Draw("Great! x3", pixels), nullptr);
        text->EndFrame();
    }
    EXPECT_EQ(text->CachedCount(), 5u);
    EXPECT_LT(text->CachedBytes(), kWindowBytes / 2);
}

TEST_F(SdlTextTest, ALabelGrowingFrameByFrameDoesNotPileUpItsSizes) {
    int marker = 0;
    SDL_Texture* steady = Draw("Score", 20);
    SDL_SetTextureUserData(steady, &marker);
    text->EndFrame();
    Draw("Score", 20);  // drawn on a second frame: a label at rest, not a size passed through
    text->EndFrame();
    // A call-out growing one pixel size a frame, with the score not redrawn meanwhile.
    std::size_t most = 0;
    SDL_Texture* grown = nullptr;
    for (int pixels = 20; pixels <= 90; ++pixels) {
        grown = Draw("Great! x3", pixels);
        ASSERT_NE(grown, nullptr);
        text->EndFrame();
        most = std::max(most, text->CachedBytes());
        EXPECT_LE(text->CachedBytes(), kWindowBytes / 2 + Bytes(grown)) << "at " << pixels << " pixels";
    }
    EXPECT_GT(most, kWindowBytes / 4);  // the limit was reached, not merely never needed
    EXPECT_EQ(Draw("Great! x3", 90), grown) << "what the last frame drew was let go";
    EXPECT_EQ(SDL_GetTextureUserData(Draw("Score", 20)), &marker) << "the label at rest was made again";
}

TEST_F(SdlTextTest, ALabelGoesOnceUnusedForAWhileCountedFromItsOwnLastUse) {
    Draw("Moves", 20);
    Draw("Score", 20);
    Draw("Level", 20);
    int frames = 0;
    const auto endFrames = [&](int n) {
        for (int i = 0; i < n; ++i, ++frames) {
            if (frames == 60) Draw("Score", 20);  // used once more, later than the others
            Draw("Level", 20);                    // used on every frame
            text->EndFrame();
        }
    };
    endFrames(120);
    EXPECT_EQ(text->CachedCount(), 3u) << "nothing is stale yet";
    endFrames(1);
    EXPECT_EQ(text->CachedCount(), 2u) << "the label unused since the start goes";
    endFrames(59);
    EXPECT_EQ(text->CachedCount(), 2u) << "the one used at frame 60 is kept 120 frames from then";
    endFrames(2);
    EXPECT_EQ(text->CachedCount(), 1u);
}

}  // namespace
