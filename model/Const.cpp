/*
 * Builds the game's fixed strings, joining the store links from a host and an id and taking the
 * rest from literals. The host and ids come from AppSettings, which looks in the environment first
 * and falls back on the macros below.
 */
#include "model/Const.h"

#include <cstdlib>

#ifndef TIDEWELL_STORE_HOST
#define TIDEWELL_STORE_HOST "play.google.com"
#endif
#ifndef TIDEWELL_PACKAGE_ID
#define TIDEWELL_PACKAGE_ID "com.tidewell.pop"
#endif
#ifndef TIDEWELL_DEVELOPER_ID
#define TIDEWELL_DEVELOPER_ID "7305512846093317428"
#endif

namespace {
std::string FromEnvironment(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    // getenv gives null for an unset variable. A variable set to empty text also takes the
    // fallback, so it cannot blank out part of a link.
    return value && *value ? std::string(value) : std::string(fallback);
}
}  // namespace

std::string AppSettings::StoreHost() { return FromEnvironment("TIDEWELL_STORE_HOST", TIDEWELL_STORE_HOST); }
std::string AppSettings::PackageId() { return FromEnvironment("TIDEWELL_PACKAGE_ID", TIDEWELL_PACKAGE_ID); }
std::string AppSettings::DeveloperId() { return FromEnvironment("TIDEWELL_DEVELOPER_ID", TIDEWELL_DEVELOPER_ID); }

// The environment is read once for this string; a later change shows in AppSettings::StoreHost()
// but not in the link.
const std::string Const::STORE_LINK =
    "https://" + AppSettings::StoreHost() + "/store/apps/details?id=" + AppSettings::PackageId();
const std::string Const::MORE_FROM_US =
    "https://" + AppSettings::StoreHost() + "/store/apps/dev?id=" + AppSettings::DeveloperId() + "&hl=en";
const std::string Const::SHARE_SUBJECT = "Tidewell Pop";
// Copies the text of STORE_LINK, so it must stay below that definition: strings in one source file
// are initialised from top to bottom.
const std::string Const::SHARE_BODY = "You can download game from this link " + Const::STORE_LINK;
const std::string Const::AUDIO_PAUSE = "Pref_Audio_Pause";
const std::string Const::PREFS_CURRENT_LEVEL_ID = "current_level_id";
const std::string Const::PREFS_LAST_COMP_ID = "last_comp_level_id";
const std::string Const::PREFS_LEVEL_SCORE = "LevelScore";
const std::string Const::PREFS_LEVEL_STAR = "LevelStar";
const std::string Const::SCENE_LEVEL_SELECTION = "LevelSelectionScreen";
const std::string Const::SCENE_WELCOME = "WelcomeScreen";
const std::string Const::SCENE_LEVEL = "LevelScreen";

std::string Const::LevelScoreKey(int levelId) { return PREFS_LEVEL_SCORE + std::to_string(levelId); }
std::string Const::LevelStarKey(int levelId) { return PREFS_LEVEL_STAR + std::to_string(levelId); }
