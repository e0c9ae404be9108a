/*
 * Checks that the desktop asset root can come from an environment variable or else from the source
 * tree, and that a level catalogue path set by hand wins over the derived one.
 */
#include "platform/core/AssetPaths.h"
#include "platform/headless/DesktopAssets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(AssetPathsTest, TheDesktopLookupFollowsTheEnvironmentElseTheSourceTree) {
    const char* before = std::getenv("TIDEWELL_ASSETS");
    // Copied at once, because a later setenv may invalidate the pointer getenv returned.
    const std::string saved = before ? before : "";
    setenv("TIDEWELL_ASSETS", "/data/tw", 1);
    DesktopAssets::Use();
    EXPECT_EQ(AssetPaths::LevelCatalogue(), "/data/tw/levels.json");
    AssetPaths::SetLevelCatalogue("/tmp/other.json");
    EXPECT_EQ(AssetPaths::LevelCatalogue(), "/tmp/other.json");
    AssetPaths::SetLevelCatalogue("");
    EXPECT_EQ(AssetPaths::Resolve("art"), "/data/tw/art");
    setenv("TIDEWELL_ASSETS", "", 1);
    DesktopAssets::Use();  // a build-tree program has no installed folder beside it
    EXPECT_EQ(AssetPaths::Root(), TIDEWELL_SOURCE_ASSETS);
    if (before)
        setenv("TIDEWELL_ASSETS", saved.c_str(), 1);
    else
        unsetenv("TIDEWELL_ASSETS");
}

}  // namespace
