// Renders the game's SVG icon to a square PNG with the same SVG reader the game draws
// its art with, so the build needs no converter of its own.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: tw_render_icon ICON.svg SIZE OUT.png\n");
        return 2;
    }
    const int size = std::atoi(argv[2]);
    if (size < 8 || size > 4096) {
        std::fprintf(stderr, "tw_render_icon: size %s is not from 8 to 4096\n", argv[2]);
        return 2;
    }
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    SDL_Surface* picture = in ? IMG_LoadSizedSVG_RW(in, size, size) : nullptr;
    if (in) SDL_RWclose(in);
    if (!picture) {
        std::fprintf(stderr, "tw_render_icon: cannot read %s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    const bool saved = IMG_SavePNG(picture, argv[3]) == 0;
    if (!saved) std::fprintf(stderr, "tw_render_icon: cannot write %s: %s\n", argv[3], SDL_GetError());
    SDL_FreeSurface(picture);
    return saved ? 0 : 1;
}
