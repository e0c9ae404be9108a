#include "app/AppOptions.h"

#include <gtest/gtest.h>

namespace {

TEST(AppOptionsTest, ReadsEveryOption) {
    AppOptions o;
    std::string error;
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
    };
    for (const auto& [args, fragment] : cases) {
        AppOptions o;
        o.width = 1;
        std::string error;
        EXPECT_FALSE(AppOptions::Parse(args, o, error)) << args.front();
        EXPECT_NE(error.find(fragment), std::string::npos) << error;
        EXPECT_EQ(o.width, 1) << "a failed parse leaves the options alone";
    }
}

}  // namespace
