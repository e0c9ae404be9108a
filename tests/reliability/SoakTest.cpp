// The greedy bot plays every shipped level with many seeds while every frame is checked.
// One session per seed plays the levels one after another, so each level's scene is
// replaced by the next and nothing of it may survive the load.
#include "model/LevelDatabase.h"
#include "reliability/GameWatch.h"
#include "reliability/RunSize.h"
#include "tools/sim/SimBot.h"
#include "tools/sim/SimSession.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {
// The seeds are dealt out to this many tests, so that a parallel ctest runs a long soak
// on several cores: shard k plays seeds k+1, k+1+kShards, ...
constexpr int kShards = 4;

class Soak : public ::testing::TestWithParam<int> {};
}  // namespace

TEST_P(Soak, GreedyBotPlaysEveryShippedLevelWithTheBoardWholeEveryFrame) {
    const int seeds = RunSize("TIDEWELL_SOAK_SEEDS", 20);
    const int shard = GetParam();
    const LevelDatabasePtr catalogue = LevelDatabase::Shared();
    ASSERT_TRUE(catalogue && !catalogue->levels.empty()) << LevelDatabase::SharedLoadResult().Describe();
    SimBot bot(SimBot::Strategy::Greedy, 1.5f);
    int games = 0, undecided = 0;
    std::uint64_t frames = 0;
    for (int seed = shard + 1; seed <= seeds; seed += kShards) {
        SimSession::Options options;
        options.seed = static_cast<std::uint64_t>(seed);
        SimSession session(options);
        GameWatch watch(session);
        for (const LevelModel& level : catalogue->levels) {
            const SimBot::GameResult result = bot.PlayIn(session, level.levelId);
            ++games;
            if (!result.finished) {
                ++undecided;
                ADD_FAILURE() << "level " << level.levelId << ", seed " << seed << ": the game was never decided";
            }
        }
        // One more load, so the last level's scene is checked as well.
        session.OpenLevel(catalogue->levels.front().levelId);
        frames += watch.FramesChecked();
        EXPECT_TRUE(watch.Ok()) << "seed " << seed << ": " << watch.Describe();
        EXPECT_GE(watch.LoadsChecked(), static_cast<int>(catalogue->levels.size()) + 1);
    }
    std::cout << "soak shard " << shard << ": " << games << " games (every " << kShards << "th of " << seeds
              << " seeds x " << catalogue->levels.size() << " levels), " << frames << " frames checked, " << undecided
              << " undecided\n";
}

INSTANTIATE_TEST_SUITE_P(Seeds, Soak, ::testing::Range(0, kShards));
