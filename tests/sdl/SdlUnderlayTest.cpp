#include "platform/sdl/SdlUnderlay.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

SdlDrawCommand At(std::uint64_t id, float x, float y, float w, float h) {
    SdlDrawCommand c;
    c.identity = id;
    c.sprite = "tile";
    c.x = x, c.y = y, c.w = w, c.h = h;
    return c;
}

// A background over the screen, two tiles and a piece over them.
SdlFrame Board() {
    SdlFrame f;
    f.width = 200;
    f.height = 100;
    f.EditAll() = {At(1, -5, -5, 210, 110), At(2, 20, 20, 30, 30), At(3, 50, 20, 30, 30), At(4, 22, 22, 26, 26)};
    return f;
}

}  // namespace

TEST(SdlUnderlayTest, LayersThatStayPutAreKeptAndOnceOneMovesLaterPicturesStopBelowIt) {
    ASSERT_EQ(SDL_Init(0), 0);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        SdlUnderlay underlay(renderer, SDL_PIXELFORMAT_RGB888);
        const SdlFrame board = Board();
        // The box of what lies over the background, not the background's.
        EXPECT_EQ(SdlUnderlay::AreaOf(board, 4), (PixelRect{19, 19, 62, 32}));
        EXPECT_TRUE(SdlUnderlay::AreaOf(board, 1).Empty()) << "a background alone is copied as cheaply";

        int frames = 0;
        std::size_t steady = 0;
        while (steady == 0 && frames < 100) steady = underlay.Steady(board, board), ++frames;
        EXPECT_EQ(steady, 4u);
        EXPECT_GT(frames, 10) << "a pause of a frame or two is not rest";
        underlay.Keep(board, steady, SdlUnderlay::AreaOf(board, steady));
        ASSERT_NE(underlay.Picture(), nullptr);
        EXPECT_EQ(underlay.Shows(board), 4u);

        // The piece moves: the picture goes, and later ones leave the piece out.
        SdlFrame moved = board;
        moved.EditAll()[3].y += 5;
        EXPECT_EQ(underlay.Shows(moved), 0u);
        EXPECT_EQ(underlay.Picture(), nullptr);
        steady = 0;
        for (int i = 0; i < 100 && steady == 0; ++i) steady = underlay.Steady(moved, moved);
        EXPECT_EQ(steady, 3u);

        // A new screen starts learning afresh.
        underlay.Clear();
        steady = 0;
        for (int i = 0; i < 100 && steady == 0; ++i) steady = underlay.Steady(moved, moved);
        EXPECT_EQ(steady, 4u);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    SDL_Quit();
}
