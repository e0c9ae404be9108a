/*
 * Spreads numbered games over forked processes and gathers the results back into game order. Run
 * forks the workers, each with a pipe of its own; WorkerMain plays its share and writes one
 * encoded line per game, and Collect reads, decodes and files those lines by game number. With one
 * worker, one game or no process support, PlayHere plays them in turn instead. Results are handed
 * back only when every worker ended well and every game has one.
 */
#include "tools/sim/SimBotWorkers.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#if !defined(__EMSCRIPTEN__)
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {
std::vector<SimBot::GameResult> PlayHere(std::size_t games, const SimBotWorkers::PlayGame& play) {
    std::vector<SimBot::GameResult> results;
    results.reserve(games);
    for (std::size_t g = 0; g < games; ++g) results.push_back(play(g));
    return results;
}

#if !defined(__EMSCRIPTEN__)
bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    // A pipe may take only part of the text at once, so the rest is offered again; a signal in
    // between is no failure.
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // Zero means the last write end was closed. A read error ends the text as well, and games
        // lost that way show up as empty slots in Run.
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

// A worker plays every `workers`-th game from `first` and writes one line per game.
[[noreturn]] void WorkerMain(int fd, std::size_t first, std::size_t games, int workers,
                             const SimBotWorkers::PlayGame& play) {
    // With 10 games and 4 workers, the worker with first 1 plays games 1, 5 and 9.
    for (std::size_t g = first; g < games; g += static_cast<std::size_t>(workers))
        if (!WriteAll(fd, SimBotWorkers::Encode(g, play(g)))) _exit(3);
    close(fd);
    _exit(0);  // no exit handlers: they belong to the parent
}

struct Worker {
    pid_t pid = -1;
    int fd = -1;
};

bool Collect(const std::vector<Worker>& started, std::vector<std::optional<SimBot::GameResult>>& slots,
             std::string& error) {
    bool ok = true;
    // Each pipe is read to its end before its worker is waited for: a worker blocked on a full
    // pipe could not exit. After a failure the loop goes on, so the other workers are still
    // reaped, and the error keeps the first failure found here.
    for (std::size_t w = 0; w < started.size(); ++w) {
        const std::string text = ReadAll(started[w].fd);
        close(started[w].fd);
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t end = text.find('\n', at);
            const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
            at = end == std::string::npos ? text.size() : end + 1;
            std::size_t game = 0;
            SimBot::GameResult result;
            if (!SimBotWorkers::Decode(line, game, result) || game >= slots.size()) {
                if (ok) error = "worker " + std::to_string(w + 1) + " sent an unreadable result: \"" + line + "\"";
                ok = false;
                continue;
            }
            slots[game] = result;
        }
        int status = 0;
        while (waitpid(started[w].pid, &status, 0) < 0 && errno == EINTR) {}
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            if (ok) error = "worker " + std::to_string(w + 1) + " failed (" +
                            (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                                 : "exit code " + std::to_string(WEXITSTATUS(status))) +
                            ")";
            ok = false;
        }
    }
    return ok;
}
#endif
}  // namespace

std::string SimBotWorkers::Encode(std::size_t game, const SimBot::GameResult& r) {
    char line[256];
    // Nine numbers of these types stay well below 256 characters. A time of 48 seconds can come
    // out as 0x1.8p+5.
    std::snprintf(line, sizeof line, "%zu %d %" PRIu64 " %d %d %d %d %d %a\n", game, r.levelId, r.seed, r.won ? 1 : 0,
                  r.finished ? 1 : 0, r.score, r.stars, r.moves, r.seconds);
    return line;
}

bool SimBotWorkers::Decode(const std::string& line, std::size_t& game, SimBot::GameResult& r) {
    int won = 0, finished = 0, used = 0;
    const int read = std::sscanf(line.c_str(), "%zu %d %" SCNu64 " %d %d %d %d %d %la%n", &game, &r.levelId, &r.seed,
                                 &won, &finished, &r.score, &r.stars, &r.moves, &r.seconds, &used);
    // The %n is not counted among the nine and tells how much was read, so trailing text is
    // refused. The line must come without its newline, as Collect cuts it. On false, the outputs
    // may be partly filled.
    if (read != 9 || static_cast<std::size_t>(used) != line.size()) return false;
    r.won = won != 0;
    r.finished = finished != 0;
    return true;
}

std::optional<std::vector<SimBot::GameResult>> SimBotWorkers::Run(std::size_t games, int workers,
                                                                  const PlayGame& play, std::string& error) {
#if defined(__EMSCRIPTEN__)
    (void)workers;
    (void)error;
    return PlayHere(games, play);  // a page has no processes to spread over
#else
    if (workers <= 1 || games <= 1) return PlayHere(games, play);
    // More workers than games would leave some with nothing to play.
    if (static_cast<std::size_t>(workers) > games) workers = static_cast<int>(games);
    std::fflush(nullptr);  // a worker must not write out what the parent had buffered
    std::vector<Worker> started;
    for (int w = 0; w < workers; ++w) {
        int ends[2];
        if (pipe(ends) != 0) {
            error = std::string("cannot open a pipe to a worker: ") + std::strerror(errno);
            break;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(ends[0]);
            for (const Worker& other : started) close(other.fd);
            WorkerMain(ends[1], static_cast<std::size_t>(w), games, workers, play);
        }
        // The parent must drop its write end before the next fork. A copy held here or by a later
        // worker would keep ReadAll from seeing the end of the pipe.
        close(ends[1]);
        if (pid < 0) {
            close(ends[0]);
            error = std::string("cannot start a worker: ") + std::strerror(errno);
            break;
        }
        started.push_back({pid, ends[0]});
    }
    std::vector<std::optional<SimBot::GameResult>> slots(games);
    const bool collected = Collect(started, slots, error);
    // Workers already started are collected even when a later one could not be, but a partial set
    // is not returned.
    if (static_cast<int>(started.size()) < workers || !collected) return std::nullopt;
    std::vector<SimBot::GameResult> results;
    results.reserve(games);
    for (std::size_t g = 0; g < games; ++g) {
        if (!slots[g]) {
            error = "no result came back for game " + std::to_string(g + 1);
            return std::nullopt;
        }
        results.push_back(*slots[g]);
    }
    return results;
#endif
}
