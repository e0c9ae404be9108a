#include "platform/sdl/SdlEventWait.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

// After gtest: Xlib's macros (None, Bool) would clash with its names.
#if defined(TIDEWELL_HAVE_XLIB)
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

namespace {

Uint64 MillisecondsOf(SdlEventWait& wait, SDL_Event& event, int limit, bool& got) {
    const Uint64 start = SDL_GetTicks64();
    got = wait.Next(event, limit);
    return SDL_GetTicks64() - start;
}

// Events already in SDL's queue come at once; with none the wait lasts its time.
void ExpectWaitsAndWakes(SdlEventWait& wait) {
    SDL_Event event;
    bool got = true;
    EXPECT_GE(MillisecondsOf(wait, event, 40, got), 40u);
    EXPECT_FALSE(got);
    SDL_Event pushed{};
    pushed.type = SDL_USEREVENT;
    ASSERT_EQ(SDL_PushEvent(&pushed), 1);
    EXPECT_LT(MillisecondsOf(wait, event, 2000, got), 500u);
    EXPECT_TRUE(got);
    EXPECT_EQ(event.type, SDL_USEREVENT);
}

TEST(SdlEventWaitTest, WithoutX11ItIsSdlsOwnWait) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();  // the tests' dummy driver
    SDL_Window* window = SDL_CreateWindow("wait", 0, 0, 64, 64, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SdlEventWait wait(window);
    EXPECT_FALSE(wait.PollsConnection());
    SDL_Event first;
    while (SDL_PollEvent(&first)) {
    }
    ExpectWaitsAndWakes(wait);
    SDL_DestroyWindow(window);
    SDL_Quit();
}

// An X server of the test's own; Xvfb picks a free display and names it on the pipe.
struct OwnXServer {
    pid_t pid = -1;
    std::string display;
    OwnXServer() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid = fork();
        if (pid == 0) {
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "320x240x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char c = 0;
        std::string number;
        while (pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) display = ":" + number;
    }
    ~OwnXServer() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
};

// SDL's X11 driver on the test's own server, for one test; puts the driver back after.
struct X11Session {
    std::string before;
    SDL_Window* window = nullptr;
    explicit X11Session(const OwnXServer& server) {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        before = driver ? driver : "";
        setenv("DISPLAY", server.display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        if (SDL_Init(SDL_INIT_VIDEO) == 0) window = SDL_CreateWindow("wait", 0, 0, 64, 64, SDL_WINDOW_SHOWN);
    }
    ~X11Session() {
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        setenv("SDL_VIDEODRIVER", before.c_str(), 1);
    }
};

TEST(SdlEventWaitTest, OnX11ItPollsTheConnectionAndWakesForTheServersEvents) {
    OwnXServer server;
    if (server.display.empty()) GTEST_SKIP() << "Xvfb is not installed";
    X11Session session(server);
    SDL_Window* window = session.window;
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SdlEventWait wait(window);
    EXPECT_TRUE(wait.PollsConnection());
    SDL_Event event;
    while (wait.Next(event, 200)) {
    }  // the window's first events
    ExpectWaitsAndWakes(wait);
    // Input from another client reaches the waiting connection.
    if (std::system("command -v xdotool >/dev/null") == 0) {
        const std::string move = "DISPLAY=" + server.display + " xdotool mousemove 20 20";
        std::thread mover([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            EXPECT_EQ(std::system(move.c_str()), 0);
        });
        bool moved = false;
        const Uint64 start = SDL_GetTicks64();
        while (!moved && SDL_GetTicks64() - start < 5000 && wait.Next(event, 5000))
            moved = event.type == SDL_MOUSEMOTION;
        mover.join();
        EXPECT_TRUE(moved);
        EXPECT_LT(SDL_GetTicks64() - start, 2000u) << "woken by the motion, not by the time running out";
    }
}

SDL_Event UserEvent(int code) {
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    e.user.code = code;
    return e;
}

// SDL's queue is looked in only after something entered it: none may be left behind.
TEST(SdlEventWaitTest, OnX11EveryQueuedEventComesAtOnceEvenFromAnotherThread) {
    OwnXServer server;
    if (server.display.empty()) GTEST_SKIP() << "Xvfb is not installed";
    X11Session session(server);
    ASSERT_NE(session.window, nullptr) << SDL_GetError();
    SdlEventWait wait(session.window);
    ASSERT_TRUE(wait.PollsConnection());
    SDL_Event event;
    while (wait.Next(event, 200)) {
    }
    bool got = false;
    for (int code : {1, 2}) {
        SDL_Event pushed = UserEvent(code);
        ASSERT_EQ(SDL_PushEvent(&pushed), 1);
    }
    for (int code : {1, 2}) {
        EXPECT_LT(MillisecondsOf(wait, event, 2000, got), 500u) << "event " << code;
        EXPECT_TRUE(got);
        EXPECT_EQ(event.user.code, code);
    }
    EXPECT_FALSE(wait.Next(event, 30));

    // Pushed while the wait sleeps: poll does not see it, the next wait finds it at once.
    std::thread pusher([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        SDL_Event pushed = UserEvent(3);
        EXPECT_EQ(SDL_PushEvent(&pushed), 1);
    });
    while (wait.Next(event, 200)) {
    }
    pusher.join();
    EXPECT_LT(MillisecondsOf(wait, event, 2000, got), 500u);
    EXPECT_TRUE(got);
    EXPECT_EQ(event.user.code, 3);
}

#if defined(TIDEWELL_HAVE_XLIB)
TEST(SdlEventWaitTest, OnX11ItSleepsWithoutPumpingAndStillSeesEventsASyncReadAhead) {
    OwnXServer server;
    if (server.display.empty()) GTEST_SKIP() << "Xvfb is not installed";
    if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "xdotool is not installed";
    X11Session session(server);
    SDL_Window* window = session.window;
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
    Display* display = info.info.x11.display;
    SdlEventWait wait(window);
    ASSERT_TRUE(wait.PollsConnection());
    SDL_Event event;
    while (wait.Next(event, 200)) {
    }
    // A wait that ran out its time saw a quiet connection: the next one sleeps at once.
    // SDL's upkeep still gets a pump now and then.
    const auto pumpsAfterAWhile = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(SdlEventWait::kPumpAtLeastEveryMs + 10));
        const std::uint64_t before = wait.Pumps();
        wait.Next(event, 1);
        return wait.Pumps() - before;
    };
    EXPECT_EQ(pumpsAfterAWhile(), 1u);
    const std::uint64_t pumps = wait.Pumps();
    bool got = true;
    EXPECT_GE(MillisecondsOf(wait, event, 30, got), 30u);
    EXPECT_FALSE(got);
    EXPECT_EQ(wait.Pumps(), pumps);
    EXPECT_EQ(pumpsAfterAWhile(), 1u);

    // The motion reaches the connection, then a sync (as after a present) reads it into
    // Xlib's queue, where poll cannot see it: the wait must still return it at once.
    const std::string move = "DISPLAY=" + server.display + " xdotool mousemove 30 30";
    ASSERT_EQ(std::system(move.c_str()), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    XSync(display, False);
    ASSERT_GT(QLength(display), 0);
    bool moved = false;
    const Uint64 start = SDL_GetTicks64();
    while (!moved && wait.Next(event, 3000)) moved = event.type == SDL_MOUSEMOTION;
    EXPECT_TRUE(moved);
    EXPECT_LT(SDL_GetTicks64() - start, 1000u) << "found in Xlib's queue, not after the wait ran out";
}
#endif

}  // namespace
