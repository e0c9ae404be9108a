#include "platform/sdl/SdlEventWait.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(__unix__)
#define TIDEWELL_POLL_X11 1
#include <poll.h>
#endif

SdlEventWait::SdlEventWait(SDL_Window* window) {
#if defined(TIDEWELL_POLL_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display)
        connection = ConnectionNumber(info.info.x11.display);
#else
    (void)window;
#endif
}

bool SdlEventWait::Next(SDL_Event& event, int milliseconds) {
#if defined(TIDEWELL_POLL_X11)
    if (connection >= 0) {
        const Uint64 start = SDL_GetTicks64();
        for (;;) {
            // The pump reads everything the server sent and sends what waits to go, so
            // the connection is quiet until something new comes.
            SDL_PumpEvents();
            if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
            int left = -1;
            if (milliseconds >= 0) {
                const Uint64 passed = SDL_GetTicks64() - start;
                if (passed >= static_cast<Uint64>(milliseconds)) return false;
                left = milliseconds - static_cast<int>(passed);
            }
            pollfd readable{connection, POLLIN, 0};
            // A signal (Ctrl-C) ends the wait too; the next pump turns it into a quit.
            if (poll(&readable, 1, left) == 0) return false;
        }
    }
#endif
    return (milliseconds < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, milliseconds)) != 0;
}
