// Random pointer input every frame on one level of each kind, with the board checked
// after every frame; afterwards the level must still be decided.
#include "reliability/GameWatch.h"
#include "reliability/InputStorm.h"
#include "reliability/RunSize.h"
#include "tools/sim/SimSession.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {
struct StormLevel {
    const char* kind;
    int levelId;
};

class InputStormTest : public ::testing::TestWithParam<StormLevel> {};
}  // namespace

TEST_P(InputStormTest, BoardStaysWholeAndTheLevelIsStillDecided) {
    const StormLevel level = GetParam();
    const int frames = RunSize("TIDEWELL_STORM_FRAMES", 50000);
    SimSession::Options options;
    options.seed = static_cast<std::uint64_t>(level.levelId);
    SimSession session(options);
    GameWatch watch(session);
    InputStorm storm(session, level.levelId, static_cast<std::uint32_t>(level.levelId) * 7919u);
    std::string error;
    EXPECT_TRUE(storm.Run(frames, error)) << error << "\n" << storm.Describe();
    EXPECT_TRUE(storm.Decide(error)) << error;
    EXPECT_TRUE(watch.Ok()) << watch.Describe();
    const InputStorm::Counts& c = storm.Totals();
    // The storm reached the board and its overlays, not just empty screen.
    EXPECT_GT(c.pressesWhileBusy, 0u) << storm.Describe();
    std::cout << "storm on level " << level.levelId << " (" << level.kind << "): " << storm.Describe() << "; "
              << watch.FramesChecked() << " frames checked\n";
}

INSTANTIATE_TEST_SUITE_P(Levels, InputStormTest,
                         ::testing::Values(StormLevel{"moves", 5}, StormLevel{"obstacles", 6}, StormLevel{"bubbles", 11},
                                           StormLevel{"seashells", 16}, StormLevel{"timer", 21}),
                         [](const auto& info) { return std::string(info.param.kind); });
