#pragma once

#include "tools/sim/SimBot.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Plays independent games side by side in worker processes (each game has its own
// session and seed, so where it runs cannot change how it goes). Results come back in
// the order of the games, exactly as one process would have made them.
class SimBotWorkers {
public:
    using PlayGame = std::function<SimBot::GameResult(std::size_t game)>;

    static constexpr int kMostWorkers = 64;

    // Every game's result, or nothing when a worker failed; `error` then says which and why.
    static std::optional<std::vector<SimBot::GameResult>> Run(std::size_t games, int workers, const PlayGame& play,
                                                             std::string& error);

    // One result as a line and back; doubles in hexadecimal so they come back bit for bit.
    static std::string Encode(std::size_t game, const SimBot::GameResult& result);
    static bool Decode(const std::string& line, std::size_t& game, SimBot::GameResult& result);
};
