#pragma once

#include <atomic>
#include <cstdint>

union SDL_Event;
struct SDL_Window;

// Waits for the window's next event. On X11 it polls the display's connection itself:
// SDL's timed wait pumps the events three times over on every wake-up. It pumps SDL's
// events only when something may have come: the connection is readable, Xlib holds
// events it read while waiting for a reply (a present's sync), or the last pump is a
// while ago (SDL's own upkeep: a Ctrl-C caught by another thread becomes a quit there,
// a focus change is passed on). It looks in SDL's queue only when an event entered it
// since the last look. A wait that ran out its time has seen nothing, so the next one
// goes straight back to sleep: every look costs a pulsing board's wake-ups time.
// Elsewhere it is SDL's own wait.
class SdlEventWait {
public:
    explicit SdlEventWait(SDL_Window* window);
    ~SdlEventWait();
    SdlEventWait(const SdlEventWait&) = delete;
    SdlEventWait& operator=(const SdlEventWait&) = delete;

    // Waits at most `milliseconds` (negative: until an event comes); true with `event`
    // set, false when the time ran out.
    bool Next(SDL_Event& event, int milliseconds);
    // Whether it polls the display's connection rather than calling SDL's wait.
    bool PollsConnection() const { return connection >= 0; }
    // SDL_PumpEvents calls made so far (tests).
    std::uint64_t Pumps() const { return pumps; }

    // A timed wait pumps at least this often; an untimed one always pumps first.
    static constexpr std::uint64_t kPumpAtLeastEveryMs = 1000;

private:
    // Whether events may wait unseen by poll: in Xlib's queue or SDL's upkeep due.
    bool MustPump(int milliseconds) const;
    void Pump();
    // SDL's event watch: called for every event that enters its queue, on any thread.
    static int NoteQueued(void* wait, SDL_Event* event);

    int connection = -1;
    void* display = nullptr;  // the X11 Display
    // Since the last pump, every wait ran out its time with the connection quiet.
    bool quietSincePump = false;
    std::uint64_t lastPumpMs = 0;
    std::uint64_t pumps = 0;
    // An event entered SDL's queue since the last look found it empty.
    std::atomic<bool> queued{true};
};
