#pragma once

union SDL_Event;
struct SDL_Window;

// Waits for the window's next event. On X11 it pumps once and then polls the display's
// connection itself: SDL's timed wait pumps the events three times over on every
// wake-up, which is most of what a wake-up costs. Elsewhere it is SDL's own wait.
class SdlEventWait {
public:
    explicit SdlEventWait(SDL_Window* window);

    // Waits at most `milliseconds` (negative: until an event comes); true with `event`
    // set, false when the time ran out.
    bool Next(SDL_Event& event, int milliseconds);
    // Whether it polls the display's connection rather than calling SDL's wait.
    bool PollsConnection() const { return connection >= 0; }

private:
    int connection = -1;
};
