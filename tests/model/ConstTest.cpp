/*
 * Pins the shared texts, preference keys, scene names and links. The keys name values in the
 * player's store, so a changed key would leave earlier saves unread.
 */
#include "model/Const.h"

#include <gtest/gtest.h>

#include <string>

TEST(Const, TextsKeysAndSceneNames) {
    EXPECT_EQ(Const::SHARE_SUBJECT, "Tidewell Pop");
    EXPECT_EQ(Const::AUDIO_PAUSE, "Pref_Audio_Pause");
    EXPECT_EQ(Const::PREFS_CURRENT_LEVEL_ID, "current_level_id");
    EXPECT_EQ(Const::PREFS_LAST_COMP_ID, "last_comp_level_id");
    EXPECT_EQ(Const::PREFS_LEVEL_SCORE, "LevelScore");
    EXPECT_EQ(Const::PREFS_LEVEL_STAR, "LevelStar");
    EXPECT_EQ(Const::SCENE_LEVEL_SELECTION, "LevelSelectionScreen");
    EXPECT_EQ(Const::SCENE_WELCOME, "WelcomeScreen");
    EXPECT_EQ(Const::SCENE_LEVEL, "LevelScreen");
}

TEST(Const, StoreLinksAreBuiltFromTheAppSettings) {
    const std::string host = AppSettings::StoreHost();
    EXPECT_EQ(Const::STORE_LINK, "https://" + host + "/store/apps/details?id=" + AppSettings::PackageId());
    EXPECT_EQ(Const::MORE_FROM_US, "https://" + host + "/store/apps/dev?id=" + AppSettings::DeveloperId() + "&hl=en");
    EXPECT_EQ(Const::SHARE_BODY, "You can download game from this link " + Const::STORE_LINK);
    // The links above are compared with text built from the same settings, so a blank host or
    // package id would match on both sides; these two checks catch it.
    EXPECT_FALSE(host.empty());
    EXPECT_FALSE(AppSettings::PackageId().empty());
}

TEST(Const, PerLevelKeysAppendTheIdWithoutSeparatorOrPadding) {
    const struct {
        int id;
        const char* score;
        const char* star;
    } cases[] = {{1, "LevelScore1", "LevelStar1"}, {12, "LevelScore12", "LevelStar12"},
                 {-3, "LevelScore-3", "LevelStar-3"}};
    // The id is appended as plain decimal text, sign included: 12 gives LevelScore12 and -3 gives
    // LevelScore-3.
    for (const auto& c : cases) {
        EXPECT_EQ(Const::LevelScoreKey(c.id), c.score);
        EXPECT_EQ(Const::LevelStarKey(c.id), c.star);
    }
}
