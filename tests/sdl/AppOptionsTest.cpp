/*
 * Runs argument lists through the option parser and checks both the fields it fills and the error
 * text it gives back. Good lines come in the spaced form, in the equals form and empty for the
 * defaults; bad ones must name the problem and leave the caller's options alone. The last test
 * ties the help text to the parser by feeding each option it lists back through Parse.
 */
#include "app/AppOptions.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(AppOptionsTest, ReadsEveryOption) {
    AppOptions o;
    std::string error;
    // The seed is the largest value an unsigned 32-bit number holds, so reading it through a
    // signed type would show up here. --after comes together with --screenshot because either one
    // alone is refused.
    ASSERT_TRUE(AppOptions::Parse({"--data-dir", "/d", "--levels", "l.json", "--seed", "4294967295", "--size",
                                   "720x1280", "--record", "r.jsonl", "--screenshot", "s.png", "--after", "2.5",
                                   "--font", "f.ttf", "--assets", "/a", "--ui-report", "u.jsonl"},
                                  o, error))
        << error;
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_EQ(o.levelsPath, "l.json");
    EXPECT_TRUE(o.seedGiven);
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_EQ(o.recordPath, "r.jsonl");
    EXPECT_EQ(o.screenshotPath, "s.png");
    EXPECT_DOUBLE_EQ(o.screenshotAfter, 2.5);
    EXPECT_EQ(o.fontPath, "f.ttf");
    EXPECT_EQ(o.assetsDir, "/a");
    EXPECT_EQ(o.uiReportPath, "u.jsonl");

    AppOptions defaults;
    ASSERT_TRUE(AppOptions::Parse({}, defaults, error));
    EXPECT_FALSE(defaults.seedGiven);
    EXPECT_EQ(defaults.width, 540);
    EXPECT_EQ(defaults.height, 960);
    ASSERT_TRUE(AppOptions::Parse({"--version"}, defaults, error));
    EXPECT_TRUE(defaults.showVersion);
}

TEST(AppOptionsTest, RejectsBadCommandLinesNamingTheProblem) {
    // The seed 4294967296 is one more than the largest accepted above, and 99x960 is well formed
    // but still refused for its size.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--seed", "12abc"}, "--seed"},
        {{"--size", "540"}, "--size"},
        {{"--size", "540x"}, "--size"},
        {{"--size", "99x960"}, "--size"},
        {{"--size", "540x960x2"}, "--size"},
        {{"--size", "-540x960"}, "--size"},
        {{"--after", "1"}, "--screenshot"},
        {{"--screenshot", "s.png"}, "--after"},
        {{"--screenshot", "s.png", "--after", "soon"}, "--after"},
        {{"--screenshot", "s.png", "--after", "-1"}, "--after"},
        {{"--record", "x", "--replay", "x"}, "same file"},
        {{"--replay", "x", "--replay-into-data-dir"}, "--replay-into-data-dir goes with --replay FILE and --data-dir DIR"},
        {{"--data-dir", "d", "--replay-into-data-dir"}, "--replay-into-data-dir goes with"},
        {{"--seed="}, "--seed needs a whole number"},
        {{"--size=big"}, "--size"},
        {{"--help=yes"}, "--help takes no value"},
        {{"--version=2"}, "--version takes no value"},
        {{"--bogus=1"}, "unknown option --bogus"},
        {{"-x"}, "unknown option -x"},
        {{"levels.json"}, "unexpected argument \"levels.json\""},
    };
    for (const auto& [args, fragment] : cases) {
        AppOptions o;
        // A width no case asks for and that differs from the default 540, so both a partial write
        // and a reset to the defaults would be caught below.
        o.width = 1;
        std::string error;
        EXPECT_FALSE(AppOptions::Parse(args, o, error)) << args.front();
        EXPECT_NE(error.find(fragment), std::string::npos) << error;
        EXPECT_EQ(o.width, 1) << "a failed parse leaves the options alone";
    }
}

TEST(AppOptionsTest, TakesValuesAfterAnEqualsSign) {
    AppOptions o;
    std::string error;
    ASSERT_TRUE(AppOptions::Parse({"--seed=7", "--size=720x1280", "--data-dir=/a=b", "--screenshot=s.png", "--after",
                                   "1", "-h"},
                                  o, error))
        << error;
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.dataDir, "/a=b") << "only the first equals sign splits";
    EXPECT_EQ(o.screenshotPath, "s.png");
    EXPECT_TRUE(o.showHelp);
}

// Every option the help lists must be one the parser knows, and the help says where the
// game's data comes from (a packager's first question).
TEST(AppOptionsTest, HelpListsOnlyKnownOptionsAndTheDataFolder) {
    const std::string usage = AppOptions::Usage("/usr/share/games/tidewell");
    std::istringstream lines(usage);
    int listed = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  --", 0) != 0) continue;
        // For a line such as "  --seed N" the next space is at index 8, so six characters from
        // index 2 give "--seed". With no later space, find returns npos and substr takes the rest
        // of the line.
        const std::string option = line.substr(2, line.find(' ', 2) - 2);
        // A value after a flag is a stray argument, which is not the complaint looked for.
        AppOptions o;
        std::string error;
        AppOptions::Parse({option, "1"}, o, error);
        EXPECT_EQ(error.find("unknown option"), std::string::npos) << option << ": " << error;
        ++listed;
    }
    // Without this floor the loop would pass even if a new help layout made it skip every line.
    EXPECT_GE(listed, 13);
    EXPECT_NE(usage.find("--version"), std::string::npos);
    EXPECT_NE(usage.find("Data folder: /usr/share/games/tidewell\n"), std::string::npos) << usage;
}

}  // namespace
