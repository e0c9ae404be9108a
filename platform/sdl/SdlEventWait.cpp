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
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display) {
        display = info.info.x11.display;
        connection = ConnectionNumber(info.info.x11.display);
        SDL_AddEventWatch(&SdlEventWait::NoteQueued, this);
    }
#else
    (void)window;
#endif
}

SdlEventWait::~SdlEventWait() {
    if (connection >= 0) SDL_DelEventWatch(&SdlEventWait::NoteQueued, this);
}

int SdlEventWait::NoteQueued(void* wait, SDL_Event*) {
    static_cast<SdlEventWait*>(wait)->queued.store(true, std::memory_order_release);
    return 0;
}

void SdlEventWait::Pump() {
    // The pump reads everything the server sent and sends what waits to go.
    SDL_PumpEvents();
    ++pumps;
    lastPumpMs = SDL_GetTicks64();
    quietSincePump = true;
}

bool SdlEventWait::MustPump(int milliseconds) const {
#if defined(TIDEWELL_POLL_X11)
    // Nothing waits to be sent: SDL flushes its requests, a present's sync and each pump
    // too. An untimed wait pumps anyway, so a Ctrl-C that came just before is not lost.
    if (!quietSincePump || milliseconds < 0) return true;
    // A reply read by Xlib (the present's sync) brings along the events that came with
    // it: they wait in its queue, and poll no longer sees them on the connection.
    if (QLength(static_cast<Display*>(display)) > 0) return true;
    return SDL_GetTicks64() - lastPumpMs >= kPumpAtLeastEveryMs;
#else
    (void)milliseconds;
    return true;
#endif
}

bool SdlEventWait::Next(SDL_Event& event, int milliseconds) {
#if defined(TIDEWELL_POLL_X11)
    if (connection >= 0) {
        const Uint64 start = SDL_GetTicks64();
        for (;;) {
            const bool pumped = MustPump(milliseconds);
            if (pumped) Pump();
            // Cleared before the look, so one pushed after it is looked for next time. SDL
            // calls the watch just before it queues the event: one that another thread
            // pushes while we look may be found only after the next pump.
            const bool look = queued.exchange(false, std::memory_order_acq_rel) || pumped;
            if (look && SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
                queued.store(true, std::memory_order_release);  // more may wait behind it
                return true;
            }
            int left = -1;
            if (milliseconds >= 0) {
                const Uint64 passed = SDL_GetTicks64() - start;
                if (passed >= static_cast<Uint64>(milliseconds)) return false;
                left = milliseconds - static_cast<int>(passed);
            }
            pollfd readable{connection, POLLIN, 0};
            // A signal (Ctrl-C) ends the wait too; the pump then turns it into a quit.
            if (poll(&readable, 1, left) == 0) return false;
            quietSincePump = false;
        }
    }
#endif
    return (milliseconds < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, milliseconds)) != 0;
}
