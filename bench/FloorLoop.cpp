// The floor under the desktop game's resting CPU: an SDL window that draws once and
// then does nothing, either blocking until an event or waking 60 times a second, with
// the sound device open (silence) as the game has it. bench/measure.sh reads its CPU
// the way it reads the game's.
//   tidewell-floor block|60hz [SECONDS]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void Silence(void*, Uint8* stream, int length) { std::memset(stream, 0, static_cast<std::size_t>(length)); }

}  // namespace

int main(int argc, char** argv) {
    const bool block = argc > 1 && std::strcmp(argv[1], "block") == 0;
    const double seconds = argc > 2 ? std::atof(argv[2]) : 10;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow("Tidewell floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = Silence;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device) SDL_PauseAudioDevice(device, 0);
    SDL_SetRenderDrawColor(renderer, 11, 61, 102, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    std::printf("floor: first frame shown\n");
    std::fflush(stdout);

    // In block mode a timer event ends the run, so the loop itself never wakes early.
    SDL_AddTimer(static_cast<Uint32>(seconds * 1000), [](Uint32, void*) -> Uint32 {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        return 0;
    }, nullptr);
    for (bool running = true; running;) {
        SDL_Event event;
        const int got = block ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, 16);
        if (got && event.type == SDL_QUIT) running = false;
        while (running && SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) running = false;
    }
    if (device) SDL_CloseAudioDevice(device);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
