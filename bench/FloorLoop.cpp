// The floor under the desktop game's resting CPU: an SDL window that draws once and
// then does nothing, either blocking until an event or waking 60 times a second, with
// the sound device open (silence) as the game has it. bench/measure.sh reads its CPU
// the way it reads the game's.
// `pulse` is the floor of the hint's pulse: it wakes 12 times a second in the game's own
// wait and presents three piece-sized squares each time, the way the game presents a
// pose, but draws nothing else: what the wake-ups and presents cost on their own.
// `12hz` wakes the same way and presents nothing.
//   tidewell-floor block|60hz|12hz|pulse [SECONDS]
#include "platform/sdl/SdlEventWait.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void Silence(void*, Uint8* stream, int length) { std::memset(stream, 0, static_cast<std::size_t>(length)); }

constexpr double kPosesPerSecond = 12;

// For `seconds` or until a quit: each pose recolours three squares and presents only
// them, or without a renderer only wakes. It keeps its own time: the game runs no SDL
// timer thread either.
void Pulse(SDL_Window* window, SDL_Renderer* renderer, double seconds) {
    SdlEventWait events(window);
    const SDL_Rect squares[] = {{100, 400, 72, 72}, {172, 400, 72, 72}, {172, 472, 72, 72}};
    const double period = 1000 / kPosesPerSecond;
    const double end = static_cast<double>(SDL_GetTicks64()) + seconds * 1000;
    double next = static_cast<double>(SDL_GetTicks64()) + period;
    for (int pose = 0; next < end; ++pose) {
        SDL_Event event;
        for (;;) {
            const double left = next - static_cast<double>(SDL_GetTicks64());
            if (left <= 0) break;
            // At least a millisecond: a wait of none would spin until the tick turns.
            if (events.Next(event, std::max(1, static_cast<int>(std::ceil(left)))) && event.type == SDL_QUIT) return;
        }
        next += period;
        if (!renderer) continue;
        const Uint8 shade = static_cast<Uint8>(40 + (pose % 12) * 10);
        SDL_SetRenderDrawColor(renderer, shade, 120, 200, 255);
        SDL_RenderFillRects(renderer, squares, 3);
        SDL_RenderFlush(renderer);
        SDL_UpdateWindowSurfaceRects(window, squares, 3);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool block = argc > 1 && std::strcmp(argv[1], "block") == 0;
    const bool pulse = argc > 1 && std::strcmp(argv[1], "pulse") == 0;
    const bool wakeOnly = argc > 1 && std::strcmp(argv[1], "12hz") == 0;
    const double seconds = argc > 2 ? std::atof(argv[2]) : 10;
    const bool timed = !pulse && !wakeOnly;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | (timed ? SDL_INIT_TIMER : 0)) != 0) {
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

    if (!timed) Pulse(window, pulse ? renderer : nullptr, seconds);
    // In block mode a timer event ends the run, so the loop itself never wakes early.
    if (timed)
        SDL_AddTimer(static_cast<Uint32>(seconds * 1000), [](Uint32, void*) -> Uint32 {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            return 0;
        }, nullptr);
    for (bool running = timed; running;) {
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
