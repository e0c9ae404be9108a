// The desktop game in a real window: Xvfb started here, the game driven by xdotool as a
// player would, and the screen checked in screenshots.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// Tries the PATH folders in order and returns the first candidate this user may execute, or an
// empty string when none has it. An unset PATH falls back to /usr/bin:/bin.
std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const fs::path candidate = fs::path(dir) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

// A child process with its own environment additions; killed if still running at the end.
class Child {
public:
    Child() = default;
    // Two copies would hold the same pid, and each destructor would kill and reap it.
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { Kill(); }

    // `keepFd` stays open in the child (for Xvfb's -displayfd).
    bool Start(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
               const std::string& outputFile = "/dev/null", int keepFd = -1) {
        // True means only that the fork worked. A program that cannot be executed shows up later
        // as exit code 127 from Wait.
        pid = fork();
        if (pid < 0) return false;
        if (pid == 0) {
            // An empty value removes the variable instead of setting it to an empty string.
            // GameEnv and the start test use this to hide settings inherited from the shell.
            for (const auto& [key, value] : env) {
                if (value.empty())
                    unsetenv(key.c_str());
                else
                    setenv(key.c_str(), value.c_str(), 1);
            }
            // Both output streams share one descriptor, and so one file offset, which keeps their
            // lines from overwriting each other. The file is truncated at each start.
            const int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out >= 0) {
                dup2(out, 1);
                dup2(out, 2);
            }
            // With empty input the child cannot take keystrokes meant for the terminal of the test
            // run.
            const int devnull = open("/dev/null", O_RDONLY);
            if (devnull >= 0) dup2(devnull, 0);
            // The parent's descriptors survive a fork, so they are closed here up to 255. `out`
            // and `devnull` may go too, as their duplicates on 0 to 2 remain.
            for (int fd = 3; fd < 256; ++fd)
                if (fd != keepFd) close(fd);
            // The pointers refer to the strings in `args`, which stay alive until execv replaces
            // the process. execv needs the closing null to find the end of the list.
            std::vector<char*> argv;
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            // execv does not search PATH, so args[0] has to be a path, such as one from
            // FindProgram.
            execv(argv[0], argv.data());
            // _exit skips the exit handlers and stream flushing inherited from the test process,
            // which would otherwise run a second time in the child.
            _exit(127);
        }
        return true;
    }

    // The exit code, or nullopt if it did not end in time (or died by a signal: -signal).
    std::optional<int> Wait(double seconds) {
        // The limit is cut to whole milliseconds: 0.5 seconds becomes 500. The child is then
        // polled about every 20 ms, so that the wait can end without it.
        const auto until = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (pid > 0) {
            int status = 0;
            const pid_t done = waitpid(pid, &status, WNOHANG);
            if (done == pid) {
                // Once reaped, the number may be given to another process. Forgetting it keeps a
                // later Kill or Signal from hitting a stranger.
                pid = -1;
                // A normal exit with 2 gives 2, while death by SIGKILL (9) gives -9.
                return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            }
            // The child is left running and `pid` is kept, so the caller may wait again or leave
            // the killing to the destructor.
            if (Clock::now() > until) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return std::nullopt;
    }

    // Asking also reaps a child that has ended and drops its exit status. After a false answer,
    // Wait has nothing left to collect and returns nullopt.
    bool Running() {
        if (pid <= 0) return false;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return false;
        }
        return true;
    }

    // Returns without waiting for an effect. `pid` stays set so that Wait can still fetch the exit
    // code.
    void Signal(int sig) {
        if (pid > 0) ::kill(pid, sig);
    }

    void Kill() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        // This blocking wait is short because SIGKILL cannot be caught or ignored. Without it the
        // dead child would stay behind as a zombie.
        waitpid(pid, nullptr, 0);
        pid = -1;
    }

    pid_t Pid() const { return pid; }

private:
    // -1 means there is no child to manage. The methods test for a positive value before using it,
    // since kill with -1 would address every process the user may signal.
    pid_t pid = -1;
};

// Runs a program to its end and returns its exit code (-1 when it could not run).
int RunProgram(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
               const std::string& outputFile = "/dev/null", double timeout = 30) {
    Child child;
    if (!child.Start(args, env, outputFile)) return -1;
    // On a timeout the result is -1, and the destructor of `child` kills the program as this
    // function returns.
    const auto code = child.Wait(timeout);
    return code ? *code : -1;
}

// A file that cannot be opened reads as empty text, so the result can go straight into a failure
// message.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each channel runs from 0 to 255.
struct Pixel {
    int r, g, b, a;
};

// A PNG read through SDL_image.
class Picture {
public:
    explicit Picture(const std::string& path) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) return;
        // RGBA32 fixes the byte order in memory to r, g, b, a on every platform, and At relies on
        // that. If the conversion fails, `surface` stays null and Ok reports false.
        surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    ~Picture() {
        if (surface) SDL_FreeSurface(surface);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // Has to be checked before the size or a pixel is read, as those methods dereference `surface`
    // without a test.
    bool Ok() const { return surface != nullptr; }
    int Width() const { return surface->w; }
    int Height() const { return surface->h; }
    Pixel At(int x, int y) const {
        // Rows are `pitch` bytes apart, which can be more than 4 * width because of padding. The
        // coordinates are not checked, so they must lie inside the picture.
        const auto* p = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // Pixels in the box (window pixels) for which the test holds.
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(Pixel)>& test) const {
        // The box is clipped to the picture, and its right and bottom edges are exclusive. A box
        // wholly outside counts 0.
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(Height(), y1); ++y)
            for (int x = std::max(0, x0); x < std::min(Width(), x1); ++x)
                if (test(At(x, y))) ++n;
        return n;
    }

private:
    SDL_Surface* surface = nullptr;
};

// Hue in degrees and saturation / value in 0..1.
void Hsv(Pixel p, double& hue, double& sat, double& val) {
    // Worked example: (64, 192, 64) has its maximum in green, so hue = 60 * (0 + 2) = 120,
    // saturation = 128 / 192 = 0.67 and value = 192 / 255 = 0.75. PieceHue calls that green.
    const double r = p.r / 255.0, g = p.g / 255.0, b = p.b / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    val = mx;
    // Black has a maximum of 0, which would otherwise be a division by zero.
    sat = mx > 0 ? (mx - mn) / mx : 0;
    const double d = mx - mn;
    // Greys have no hue, and the branches below would divide by nearly zero. PieceHue drops them
    // by their low saturation anyway.
    if (d <= 1e-9) {
        hue = 0;
    } else if (mx == r) {
        // Adding 6 before the modulo keeps reds that lean to blue from going negative: (255, 0,
        // 128) gives -0.5 + 6 = 5.5, so about 330 degrees, which is pink.
        hue = 60 * std::fmod((g - b) / d + 6, 6.0);
    } else if (mx == g) {
        hue = 60 * ((b - r) / d + 2);
    } else {
        hue = 60 * ((r - g) / d + 4);
    }
}

// Which piece colour a strongly coloured pixel belongs to, or empty.
std::string PieceHue(Pixel p) {
    double h = 0, s = 0, v = 0;
    Hsv(p, h, s, v);
    // Pale and dark pixels go first, because their hue says little about the piece they belong to.
    if (s < 0.45 || v < 0.45) return {};
    // The ranges leave gaps on purpose of the test: a hue of 80 or 300 lies between two colours
    // and is counted for neither.
    if (h >= 38 && h < 62) return "yellow";
    if (h >= 95 && h < 150) return "green";
    if (h >= 200 && h < 225) return "blue";
    if (h >= 255 && h < 290) return "purple";
    if (h >= 315 && h < 350) return "pink";
    return {};
}

// Gives each test its own X server and work folder. SetUp fills `display`, which the tool helpers
// need, while `window` stays empty until the test has started the game and looked it up with
// Window().
class GameWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A machine without Xvfb skips these tests, but once Xvfb is there, a missing xdotool or
        // import is a failure.
        xvfb = FindProgram("Xvfb");
        if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed; the real-window tests need it";
        xdotool = FindProgram("xdotool");
        importer = FindProgram("import");
        ASSERT_FALSE(xdotool.empty()) << "xdotool is not installed (the setup script installs it)";
        ASSERT_FALSE(importer.empty()) << "ImageMagick's import is not installed (the setup script installs it)";
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/tidewell-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        work = pattern;
        ASSERT_TRUE(StartXvfb());
    }

    void TearDown() override {
        // The game goes before the server it is connected to, so it is not left to react to a lost
        // display.
        game.Kill();
        server.Kill();
        // The logs, reports and screenshots are kept only after a failure. `work` is empty when
        // SetUp stopped early, and then there is nothing to remove.
        if (!work.empty() && !::testing::Test::HasFailure()) {
            std::error_code ignored;
            fs::remove_all(work, ignored);
        } else if (!work.empty()) {
            std::cerr << "e2e files kept in " << work << "\n";
        }
    }

    // Xvfb picks a free display itself and names it on the pipe.
    bool StartXvfb() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        // The child keeps the pipe's write end under the same number it is told in -displayfd. The
        // 1400x1300 screen holds the sizes used here, at most 1280 wide and 1260 high. With
        // -noreset the server does not reset when its last client leaves, as the short xdotool
        // runs do.
        const bool started = server.Start({xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", "1400x1300x24",
                                           "-nolisten", "tcp", "-noreset"},
                                          {}, (work / "xvfb.log").string(), fds[1]);
        // The parent must give up its own write end. With it open, the read below would never see
        // the end of the pipe if Xvfb died, and the test would hang.
        close(fds[1]);
        if (!started) {
            close(fds[0]);
            return false;
        }
        std::string number;
        char c = 0;
        // A read that blocks ends with Xvfb's first line or with its exit.
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        // No digits means the pipe closed before a display was named, so the server's log is shown
        // as the reason.
        if (number.empty()) {
            ADD_FAILURE() << "Xvfb did not start: " << ReadFile(work / "xvfb.log");
            return false;
        }
        // X display names start with a colon: a reported 99 becomes ":99".
        display = ":" + number;
        return true;
    }

    // SDL_VIDEODRIVER is unset so that an inherited value, such as the dummy driver, cannot keep
    // the game from opening a real window. The dummy audio driver removes the need for a sound
    // device.
    std::map<std::string, std::string> GameEnv() const {
        return {{"DISPLAY", display}, {"SDL_AUDIODRIVER", "dummy"}, {"TIDEWELL_ASSETS", TIDEWELL_ASSETS_DIR},
                {"SDL_VIDEODRIVER", ""}, {"XDG_DATA_HOME", (work / "xdg").string()}};
    }

    // Runs one xdotool command on the test's display and returns its exit code. The log holds just
    // the latest call, because each start truncates it.
    int Tool(const std::vector<std::string>& args) {
        std::vector<std::string> full = {xdotool};
        full.insert(full.end(), args.begin(), args.end());
        return RunProgram(full, {{"DISPLAY", display}}, (work / "xdotool.log").string(), 20);
    }

    // The last report line of the game that matches, waiting for it.
    std::optional<Json> WaitForReport(const std::function<bool(const Json&)>& wanted, double seconds = 20) {
        const auto until = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (Clock::now() < until) {
            // The report file is read from the start on each pass, and only its newest valid line
            // is tested. A state that comes and goes between two passes is missed, so `wanted`
            // should describe one that lasts.
            std::ifstream in(work / "ui.jsonl");
            std::optional<Json> last;
            for (std::string line; std::getline(in, line);) {
                // Parsing without exceptions lets a line that the game is still writing be passed
                // over. The next pass reads it whole.
                const Json j = Json::parse(line, nullptr, false);
                if (!j.is_discarded()) last = j;
            }
            if (last && wanted(*last)) return last;
            // A game that has ended will write nothing more, so there is no point in using up the
            // time limit.
            if (!game.Running()) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return std::nullopt;
    }

    // Returns the point to click for the first button of that name, in the window coordinates that
    // Click takes.
    static std::optional<std::array<int, 2>> ButtonAt(const Json& report, const std::string& name) {
        for (const Json& b : report["buttons"])
            if (b["name"] == name) return std::array<int, 2>{b["x"].get<int>(), b["y"].get<int>()};
        return std::nullopt;
    }

    // A missing label and a label with no text both give an empty string, so callers can read it
    // as "not shown yet".
    static std::string TextOf(const Json& report, const std::string& name) {
        for (const Json& t : report["texts"])
            if (t["name"] == name) return t["text"].get<std::string>();
        return {};
    }

    std::string Window() {
        const std::string out = (work / "window.txt").string();
        // With --sync xdotool waits until a window of that name exists, and the 20 second limit
        // ends that wait if none appears.
        RunProgram({xdotool, "search", "--sync", "--name", "Tidewell Pop"}, {{"DISPLAY", display}}, out, 20);
        std::string id = ReadFile(out);
        // The search can print several ids, one per line, and the first is taken. Without a match
        // the result is empty, which the tests check.
        id = id.substr(0, id.find('\n'));
        return id;
    }

    // A failed ASSERT here leaves only this helper. The test that called it goes on and fails at
    // its next wait.
    void Click(int x, int y) {
        ASSERT_EQ(Tool({"mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "1"}), 0);
    }

    // Press on one point, move over to the other in two steps, let go there.
    void Drag(std::array<int, 2> from, std::array<int, 2> to) {
        // The stop at the midpoint gives the game a movement with the button held down before the
        // target is reached: from (100, 300) to (160, 300) it is (130, 300). The gesture is one
        // xdotool command, so the button is not left pressed between two runs.
        const int mx = (from[0] + to[0]) / 2, my = (from[1] + to[1]) / 2;
        ASSERT_EQ(Tool({"mousemove", "--window", window, std::to_string(from[0]), std::to_string(from[1]), "mousedown",
                        "1", "mousemove", "--window", window, std::to_string(mx), std::to_string(my), "mousemove",
                        "--window", window, std::to_string(to[0]), std::to_string(to[1]), "mouseup", "1"}),
                  0);
    }

    // The window's part of the screen. Read from the root window: a window drawn through
    // GL may use a visual that reads back wrongly on its own.
    // Whether more than a few hundred green pixels (a button) show within the time given.
    bool GreenShownWithin(const std::string& name, double seconds) {
        const auto until = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        // At least one picture is taken, even with no time to wait. Each try writes to the same
        // file name, so the last one is what remains.
        do {
            Picture shot(Screenshot(name));
            if (shot.Ok() &&
                shot.Count(0, 0, shot.Width(), shot.Height(), [](Pixel p) { return PieceHue(p) == "green"; }) > 500)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        } while (Clock::now() < until);
        return false;
    }

    std::string Screenshot(const std::string& name) {
        const std::string path = (work / (name + ".png")).string();
        const std::string geometry = (work / "geometry.txt").string();
        // The geometry is asked for each time, since the window may have been resized since the
        // last picture.
        RunProgram({xdotool, "getwindowgeometry", "--shell", window}, {{"DISPLAY", display}}, geometry, 20);
        std::map<std::string, std::string> g;
        std::ifstream in(geometry);
        for (std::string line; std::getline(in, line);)
            if (const auto eq = line.find('='); eq != std::string::npos) g[line.substr(0, eq)] = line.substr(eq + 1);
        // xdotool prints lines such as WIDTH=540, which were split at the equals sign. A 540x960
        // window at 430,170 gives "540x960+430+170".
        const std::string crop = g["WIDTH"] + "x" + g["HEIGHT"] + "+" + g["X"] + "+" + g["Y"];
        // +repage drops the offset that the crop leaves in the picture, so pixel 0,0 of the PNG is
        // the window's top left corner.
        EXPECT_EQ(RunProgram({importer, "-window", "root", "-crop", crop, "+repage", path}, {{"DISPLAY", display}},
                             (work / "import.log").string(), 30),
                  0)
            << ReadFile(work / "import.log");
        return path;
    }

    std::string xvfb, xdotool, importer, display, window;
    fs::path work;
    // Members are destroyed in reverse order, so `game` is killed before `server` here too, as in
    // TearDown.
    Child server;
    Child game;
};

// x and y are the window point to press on, not the column and row. Those are the key in the map
// that BoardOf returns.
struct Cell {
    int x, y;
    std::string colour;
};

// The board as the report shows it: cells by column and row, colour from the sprite.
std::map<std::pair<int, int>, Cell> BoardOf(const Json& report) {
    // The report gives positions only, so columns and rows are rebuilt from the coordinates in
    // use. One that holds no pieces at all gets no number.
    std::vector<int> xs, ys;
    for (const Json& p : report["pieces"]) {
        xs.push_back(p["x"].get<int>());
        ys.push_back(p["y"].get<int>());
    }
    // After sorting, a value more than 8 beyond the last kept one starts a new line: 40, 41, 100,
    // 102, 160 become 40, 100, 160. Small offsets thus do not split a column.
    auto index = [](std::vector<int> values) {
        std::sort(values.begin(), values.end());
        std::vector<int> centres;
        for (int v : values)
            if (centres.empty() || v - centres.back() > 8) centres.push_back(v);
        return centres;
    };
    const std::vector<int> cx = index(xs), cy = index(ys);
    // Gives the index of the closest line, the lower one on a tie. The list has an entry whenever
    // this is called, since the piece being placed added to it.
    auto nearest = [](const std::vector<int>& centres, int v) {
        int best = 0;
        for (std::size_t i = 0; i < centres.size(); ++i)
            if (std::abs(centres[i] - v) < std::abs(centres[static_cast<std::size_t>(best)] - v)) best = static_cast<int>(i);
        return best;
    };
    std::map<std::pair<int, int>, Cell> board;
    for (const Json& p : report["pieces"]) {
        const std::string sprite = p["sprite"].get<std::string>();  // piece_<colour>_<stage>
        // For "piece_green_2" the underscores are at 5 and 11, so the 5 characters from 6 on are
        // "green".
        const std::size_t a = sprite.find('_'), b = sprite.find('_', a + 1);
        const int x = p["x"].get<int>(), y = p["y"].get<int>();
        board[{nearest(cx, x), nearest(cy, y)}] = {x, y, sprite.substr(a + 1, b - a - 1)};
    }
    return board;
}

// A swap of two neighbours that lines up three of a colour, if the board has one.
std::optional<std::pair<Cell, Cell>> FindMatchingSwap(std::map<std::pair<int, int>, Cell> board) {
    // Places off the board have an empty colour. That never equals the colour being followed, so
    // the scans in lineAt stop at the edge.
    auto colourAt = [&](int c, int r) -> std::string {
        auto it = board.find({c, r});
        return it == board.end() ? std::string() : it->second.colour;
    };
    auto lineAt = [&](int c, int r) {
        const std::string k = colourAt(c, r);
        if (k.empty()) return false;
        // Both runs start at 1 for the cell itself. With two equal neighbours on its left and none
        // on its right, h reaches 3 and the line counts.
        int h = 1, v = 1;
        for (int i = c - 1; colourAt(i, r) == k; --i) ++h;
        for (int i = c + 1; colourAt(i, r) == k; ++i) ++h;
        for (int i = r - 1; colourAt(c, i) == k; --i) ++v;
        for (int i = r + 1; colourAt(c, i) == k; ++i) ++v;
        return h >= 3 || v >= 3;
    };
    for (const auto& [pos, cell] : board) {
        // Looking right and down is enough, because the pair to the left or above was tried from
        // the other cell.
        for (const auto& d : {std::pair<int, int>{1, 0}, std::pair<int, int>{0, 1}}) {
            const std::pair<int, int> other{pos.first + d.first, pos.second + d.second};
            // Checked before board[other] is used, as that would add an empty cell to the map
            // being walked.
            if (!board.count(other)) continue;
            // Only the colours trade places, and they are put back before the result is made. The
            // returned cells therefore hold the points and colours as reported.
            std::swap(board[pos].colour, board[other].colour);
            // The line may form at either end of the swap, so both cells are tested.
            const bool match = lineAt(pos.first, pos.second) || lineAt(other.first, other.second);
            std::swap(board[pos].colour, board[other].colour);
            if (match) return std::make_pair(board[pos], board[other]);
        }
    }
    return std::nullopt;
}

// Plays one whole session in order: welcome screen, map, dialog, level, one swap, quit. The game
// is a separate process, so each action waits for a report showing that the screen it needs is
// there.
TEST_F(GameWindowTest, PlayerReachesLevelOneSwapsAndQuits) {
    const fs::path data = work / "data";  // empty: a first run
    fs::create_directories(data);
    ASSERT_TRUE(game.Start({TIDEWELL_GAME, "--data-dir", data.string(), "--ui-report", (work / "ui.jsonl").string(),
                            "--seed", "7", "--size", "540x960"},
                           GameEnv(), (work / "game.log").string()));
    auto welcome = WaitForReport([](const Json& j) { return j["scene"] == "WelcomeScreen" && ButtonAt(j, "PlayButton"); });
    ASSERT_TRUE(welcome) << ReadFile(work / "game.log");
    window = Window();
    ASSERT_FALSE(window.empty());

    // The position comes from the report that satisfied the wait, whose condition already included
    // this button.
    auto play = ButtonAt(*welcome, "PlayButton");
    Click((*play)[0], (*play)[1]);
    auto map = WaitForReport([](const Json& j) { return j["scene"] == "LevelSelectionScreen" && !j["buttons"].empty(); });
    ASSERT_TRUE(map) << "the level map did not open";

    // Level 1 sits at the bottom of the map and is the only one unlocked on a first run.
    std::array<int, 2> level1{0, -1};
    // Picks the lowest button, the one with the largest y. Starting from -1 lets a button at y 0
    // win as well.
    for (const Json& b : (*map)["buttons"])
        if (b["y"].get<int>() > level1[1]) level1 = {b["x"].get<int>(), b["y"].get<int>()};
    Click(level1[0], level1[1]);
    // The map and its dialog share a scene name, so the dialog is recognised by its PlayButton.
    auto dialog = WaitForReport([](const Json& j) { return j["scene"] == "LevelSelectionScreen" && ButtonAt(j, "PlayButton"); });
    ASSERT_TRUE(dialog) << "the selection dialog did not open";
    // The report lists the dialog's button from its first frame; on screen it is still
    // opening then, and longer so in a slow (sanitizer) build.
    EXPECT_TRUE(GreenShownWithin("dialog", 10)) << "the dialog's green Play button is drawn";

    auto dialogPlay = ButtonAt(*dialog, "PlayButton");
    Click((*dialogPlay)[0], (*dialogPlay)[1]);
    auto level = WaitForReport([](const Json& j) {
        return j["scene"] == "LevelScreen" && j["pieces"].size() >= 9 && !TextOf(j, "RemainingText").empty();
    });
    ASSERT_TRUE(level) << "the level screen did not show a board";
    // Let the opening fill settle: the report stops changing.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // Read again after the pause, because the earlier report may show pieces still on their way.
    // The move count and the swap below are both taken from this one.
    level = WaitForReport([](const Json& j) { return j["scene"] == "LevelScreen"; });
    ASSERT_TRUE(level);
    // Text that is not a number becomes 0, which the next check rejects.
    const int movesBefore = std::atoi(TextOf(*level, "RemainingText").c_str());
    EXPECT_GT(movesBefore, 0) << "the HUD shows the moves left";

    {
        Picture shot(Screenshot("level"));
        ASSERT_TRUE(shot.Ok());
        // The board: pieces of several colours in the middle of the window.
        std::map<std::string, int> hues;
        // Every second pixel in both directions is a quarter of the picture, so the 150 samples
        // asked for below stand for about 600 pixels.
        for (int y = 0; y < shot.Height(); y += 2)
            for (int x = 0; x < shot.Width(); x += 2)
                if (const std::string h = PieceHue(shot.At(x, y)); !h.empty()) ++hues[h];
        int colours = 0;
        // Small patches of a hue, such as edges or decorations, stay under the limit and do not
        // count as a piece colour.
        for (const auto& [hue, count] : hues)
            if (count > 150) ++colours;
        EXPECT_GE(colours, 3) << "pieces of several colours are drawn";
        // The HUD at the top: dark ink of the moves count on its light box.
        const int ink = shot.Count(0, 0, shot.Width() / 3, shot.Height() / 6, [](Pixel p) {
            return p.r < 90 && p.g < 110 && p.b < 150 && p.b > p.r;
        });
        EXPECT_GT(ink, 100) << "the moves left are written in the HUD";
    }

    // Kept to the end of the test, where the refilled board is compared with it cell by cell.
    const auto opening = BoardOf(*level);
    const auto swap = FindMatchingSwap(opening);
    ASSERT_TRUE(swap) << "no matching swap on the board";
    Drag({swap->first.x, swap->first.y}, {swap->second.x, swap->second.y});
    // The label has to match exactly: with 20 moves before, the wait ends at "19" and not at some
    // other change of the text.
    const std::string expected = std::to_string(movesBefore - 1);
    auto after = WaitForReport([&](const Json& j) { return TextOf(j, "RemainingText") == expected; }, 10);
    ASSERT_TRUE(after) << "the swap did not count as a move";
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    {
        // The match left holes; once the board rests every cell holds a piece again,
        // and the cells of the swap and the match show other pieces than before.
        auto settled = WaitForReport([](const Json& j) { return j["scene"] == "LevelScreen"; });
        ASSERT_TRUE(settled);
        const auto refilled = BoardOf(*settled);
        EXPECT_EQ(refilled.size(), opening.size()) << "the board refilled after the swap";
        int changed = 0;
        // Cells are matched by column and row, so a piece that rests a pixel away from the old
        // point still belongs to the same cell.
        for (const auto& [cell, piece] : opening) {
            auto now = refilled.find(cell);
            if (now == refilled.end() || now->second.colour.empty()) {
                ADD_FAILURE() << "cell " << cell.first << "," << cell.second << " is empty";
                continue;
            }
            if (now->second.colour != piece.colour) ++changed;
        }
        // Two is a low bound, since refilled cells may by chance get the colour they had before.
        EXPECT_GE(changed, 2) << "the swap and its match changed the board";
    }
    // Closing the window ends the game cleanly; the progress it stored is on disk.
    game.Signal(SIGTERM);
    // SDL turns SIGTERM into a quit event, so the game can leave through its normal exit with 0.
    // Death by the signal itself would give -15.
    const auto code = game.Wait(10);
    ASSERT_TRUE(code) << "the game did not quit";
    EXPECT_EQ(*code, 0) << ReadFile(work / "game.log");
    EXPECT_TRUE(fs::exists(data / "settings.dat"));
    // Looked at after the exit, when the game can no longer be writing the file.
    EXPECT_NE(ReadFile(data / "settings.dat").find("current_level_id=1"), std::string::npos);
}

struct Box {
    int left, top, w, h;
};

// An element reported without a size has no box, and LayoutFaults then leaves it out.
std::optional<Box> BoxOf(const Json& element) {
    if (!element.contains("w")) return std::nullopt;
    return Box{element["left"].get<int>(), element["top"].get<int>(), element["w"].get<int>(), element["h"].get<int>()};
}

// The boxes must share more than `slack` units both across and down. With slack 1 and a box from 0
// to 10, a neighbour starting at 9 passes and one starting at 8 overlaps.
bool Overlap(const Box& a, const Box& b, int slack) {
    return a.left + slack < b.left + b.w && b.left + slack < a.left + a.w && a.top + slack < b.top + b.h &&
           b.top + slack < a.top + a.h;
}

// What a player would see as broken: a button or label partly off the window, or, with
// no dialog open, one over a cell of the board. One line per fault.
std::vector<std::string> LayoutFaults(const Json& report) {
    const int width = report["screen"]["w"].get<int>(), height = report["screen"]["h"].get<int>();
    constexpr int kSlack = 1;  // rounding to whole window units
    // A dialog lies over the board by design, so one of its buttons in the report turns off the
    // check against the cells. The window edges are still checked.
    bool dialogOpen = false;
    for (const Json& b : report["buttons"])
        for (const char* name : {"ResumeButton", "ReplayButton", "CloseButton"})
            if (b["name"] == name) dialogOpen = true;
    std::vector<Box> cells;
    for (const Json& c : report["cells"])
        if (auto box = BoxOf(c)) cells.push_back(*box);
    std::vector<std::string> faults;
    auto check = [&](const Json& element, const std::string& what) {
        const auto box = BoxOf(element);
        // Elements without an area cannot be seen, so they cannot cover or leave anything.
        if (!box || box->w <= 0 || box->h <= 0) return;
        const std::string where = what + " " + element["name"].get<std::string>() + " at " + std::to_string(box->left) + "," +
                                  std::to_string(box->top) + " " + std::to_string(box->w) + "x" + std::to_string(box->h);
        // In a 540 wide window a button at 500 may be 41 wide, ending at 541. At 42 it is
        // reported.
        if (box->left < -kSlack || box->top < -kSlack || box->left + box->w > width + kSlack || box->top + box->h > height + kSlack)
            faults.push_back(where + " leaves the " + std::to_string(width) + "x" + std::to_string(height) + " window");
        if (dialogOpen) return;
        // The loop ends at the first cell hit, so a wide label gives one line and not one for each
        // cell under it.
        for (const Box& cell : cells)
            if (Overlap(*box, cell, kSlack)) {
                faults.push_back(where + " covers a board cell");
                break;
            }
    };
    for (const Json& b : report["buttons"]) check(b, "button");
    for (const Json& t : report["texts"]) check(t, "label");
    return faults;
}

// Puts each fault on its own indented line for the failure message. An empty list gives an empty
// string.
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += "\n  " + line;
    return all;
}

// A catalogue whose first level has one move and a target out of reach: one swap loses.
fs::path OneMoveCatalogue(const fs::path& folder) {
    std::ifstream in(std::string(TIDEWELL_ASSETS_DIR) + "/levels.json");
    Json catalogue = Json::parse(in);
    // A reference, so the edit below changes the catalogue itself. The other levels are written
    // out with the values they were read with.
    Json& first = catalogue["levels"][0];
    first["numMoves"] = 1;
    const fs::path path = folder / "one-move.json";
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // its path reaches the game.
    std::ofstream(path) << catalogue.dump();
    return path;
}

// The parameter is a window size such as "540x960", handed to the game's --size option. Each shape
// runs as a test of its own with a fresh server and folder.
class ScreenShapeTest : public GameWindowTest, public ::testing::WithParamInterface<std::string> {
protected:
    // Waits for the scene with a reachable button, lets animations settle, checks it.
    Json Checked(const std::string& what, const std::function<bool(const Json&)>& wanted) {
        // Waits twice: first for the screen to appear, then after a pause for its newest report,
        // so positions from the middle of an animation are not judged.
        auto report = WaitForReport(wanted);
        EXPECT_TRUE(report) << what << " did not show";
        if (!report) return Json::object();
        std::this_thread::sleep_for(std::chrono::milliseconds(900));
        report = WaitForReport(wanted);
        EXPECT_TRUE(report) << what;
        if (!report) return Json::object();
        // Comparing with an empty list makes a failure print the faults themselves and not just
        // their number.
        EXPECT_EQ(LayoutFaults(*report), std::vector<std::string>()) << what << ":" << Joined(LayoutFaults(*report));
        return *report;
    }
    // Clicks where the given report shows the button, so the report should be a settled one, as
    // Checked returns.
    void Press(const Json& report, const std::string& name) {
        const auto at = ButtonAt(report, name);
        ASSERT_TRUE(at) << name << " is not on the screen";
        Click((*at)[0], (*at)[1]);
    }
};

// Every screen at each shape: welcome, map, level dialog, level, pause and the loss
// overlay; then the running level resized to 800 x 600.
TEST_P(ScreenShapeTest, EveryScreenStaysOnTheWindowAndOffTheBoard) {
    const fs::path data = work / "data";
    fs::create_directories(data);
    ASSERT_TRUE(game.Start({TIDEWELL_GAME, "--data-dir", data.string(), "--ui-report", (work / "ui.jsonl").string(),
                            "--seed", "7", "--size", GetParam(), "--levels", OneMoveCatalogue(work).string()},
                           GameEnv(), (work / "game.log").string()));
    // Builds the condition for a scene that also shows a certain button. The lambda keeps the bare
    // pointers, which is enough because the names passed in are string literals.
    auto scene = [](const char* name, const char* button) {
        return [name, button](const Json& j) { return j["scene"] == name && ButtonAt(j, button); };
    };
    Json welcome = Checked("the welcome screen", scene("WelcomeScreen", "PlayButton"));
    window = Window();
    ASSERT_FALSE(window.empty());
    Press(welcome, "PlayButton");
    Json map = Checked("the level map", scene("LevelSelectionScreen", "BackButton"));
    // Level 1's badge: its number's label, pressed in its middle.
    std::optional<Box> level1;
    // The badge is found by its text and not by its place on the map, which differs from shape to
    // shape.
    for (const Json& t : map["texts"])
        if (t["name"] == "LevelNumber" && t["text"] == "1") level1 = BoxOf(t);
    ASSERT_TRUE(level1) << "level 1 is not in view on a first run";
    Click(level1->left + level1->w / 2, level1->top + level1->h / 2);
    // CloseButton tells the dialog from the map behind it, as both report the same scene.
    Json dialog = Checked("the level dialog", scene("LevelSelectionScreen", "CloseButton"));
    Press(dialog, "PlayButton");
    Json level = Checked("the level screen", [](const Json& j) {
        return j["scene"] == "LevelScreen" && j["cells"].size() >= 25 && ButtonAt(j, "PauseButton");
    });
    Press(level, "PauseButton");
    Json pause = Checked("the pause dialog", scene("LevelScreen", "ResumeButton"));
    Press(pause, "ResumeButton");
    // The absence of ResumeButton matters: without that condition, a report from before the dialog
    // closed could be accepted.
    level = Checked("the level after the pause", [](const Json& j) {
        return j["scene"] == "LevelScreen" && ButtonAt(j, "PauseButton") && !ButtonAt(j, "ResumeButton");
    });

    // The catalogue written for this test allows a single move in level 1, so this one swap uses
    // it up and should bring the loss overlay.
    const auto swap = FindMatchingSwap(BoardOf(level));
    ASSERT_TRUE(swap) << "no matching swap on the board";
    Drag({swap->first.x, swap->first.y}, {swap->second.x, swap->second.y});
    Checked("the loss overlay", scene("LevelScreen", "ReplayButton"));
    Press(*WaitForReport(scene("LevelScreen", "ReplayButton")), "ReplayButton");

    // A resize refits the running level: the board moves and still clears everything.
    level = Checked("the replayed level", [](const Json& j) { return j["scene"] == "LevelScreen" && j["cells"].size() >= 25; });
    // A copy of the first cell, compared with the same cell after the resize. None of the starting
    // sizes is 800x600, so the window does change in each run.
    const Json cellBefore = level["cells"][0];
    ASSERT_EQ(Tool({"windowsize", window, "800", "600"}), 0);
    Json resized = Checked("the level resized to 800x600", [](const Json& j) {
        return j["scene"] == "LevelScreen" && j["screen"]["w"] == 800 && j["screen"]["h"] == 600 && j["cells"].size() >= 25;
    });
    EXPECT_NE(resized["cells"][0], cellBefore) << "the board was not refitted";
    // Escape is the back key: it pauses the level in play.
    ASSERT_EQ(Tool({"key", "--window", window, "Escape"}), 0);
    // The same button as in the pause opened by mouse shows that the key led to the same dialog.
    Checked("the pause dialog opened by Escape", scene("LevelScreen", "ResumeButton"));
    game.Signal(SIGTERM);
    EXPECT_TRUE(game.Wait(10));
}

// 19.5:9 (today's phones), 9:21, 9:16, 3:4 and 16:9.
INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapeTest, ::testing::Values("540x1170", "540x1260", "540x960", "600x800", "1280x720"),
                         [](const auto& info) { return "size_" + info.param; });

// Here the game ends by itself after saving the picture, so RunProgram can wait for it and neither
// xdotool nor the reports are needed.
TEST_F(GameWindowTest, ScreenshotOptionSavesTheWindowAndQuits) {
    const fs::path shot = work / "welcome.png";
    const int code = RunProgram({TIDEWELL_GAME, "--data-dir", (work / "data").string(), "--size", "360x640",
                                 "--screenshot", shot.string(), "--after", "0.5"},
                                GameEnv(), (work / "game.log").string(), 60);
    ASSERT_EQ(code, 0) << ReadFile(work / "game.log");
    Picture picture(shot.string());
    ASSERT_TRUE(picture.Ok());
    // The saved picture must have exactly the size asked for on the command line.
    EXPECT_EQ(picture.Width(), 360);
    EXPECT_EQ(picture.Height(), 640);
    // The welcome screen's green Play button, not an empty window.
    EXPECT_GT(picture.Count(0, 0, 360, 640, [](Pixel p) { return PieceHue(p) == "green"; }), 500);
}

// Runs without Xvfb: what the game says when it cannot start.
TEST(GameStartTest, FailsClearlyWithoutADisplayOrWithABrokenCatalogue) {
    // This test has no fixture, as it needs no X server, so it makes its own work folder.
    char pattern[] = "/tmp/tidewell-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path work = pattern;
    // The empty values unset the variables, so a display of the machine running the tests cannot
    // be picked up.
    const std::map<std::string, std::string> noDisplay = {
        {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}, {"SDL_AUDIODRIVER", "dummy"},
        {"TIDEWELL_ASSETS", TIDEWELL_ASSETS_DIR}};

    // A nonzero code alone could also come from a crash or a timeout. The message in the log shows
    // that the game gave the reason itself.
    EXPECT_NE(RunProgram({TIDEWELL_GAME, "--data-dir", (work / "data").string()}, noDisplay,
                         (work / "nodisplay.log").string()),
              0);
    EXPECT_NE(ReadFile(work / "nodisplay.log").find("cannot open a window"), std::string::npos)
        << ReadFile(work / "nodisplay.log");

    // The text stops where a value is due, so it is not valid JSON.
    std::ofstream(work / "broken.json") << "{ \"levels\": [ { \"levelId\": ";
    // There is no display here either, so failure alone proves little. Finding the file's name in
    // the output ties it to the catalogue.
    EXPECT_NE(RunProgram({TIDEWELL_GAME, "--levels", (work / "broken.json").string()}, noDisplay,
                         (work / "broken.log").string()),
              0);
    const std::string broken = ReadFile(work / "broken.log");
    EXPECT_NE(broken.find("broken.json"), std::string::npos) << broken;

    // An exact code is expected here, so a bad option can be told apart from other failures.
    EXPECT_EQ(RunProgram({TIDEWELL_GAME, "--size", "huge"}, noDisplay, (work / "size.log").string()), 2);
    EXPECT_NE(ReadFile(work / "size.log").find("--size"), std::string::npos);
    EXPECT_EQ(RunProgram({TIDEWELL_GAME, "--version"}, noDisplay, (work / "version.log").string()), 0);
    // rfind with position 0 can match only at the very start, which makes this a test of the
    // prefix.
    EXPECT_EQ(ReadFile(work / "version.log").rfind("tidewell ", 0), 0u);

    std::error_code ignored;
    // Reached even when an EXPECT above failed, so this folder is removed then too. The failure
    // messages carry parts of the logs for that case.
    fs::remove_all(work, ignored);
}

}  // namespace
