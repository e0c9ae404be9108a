#pragma once

#include <string>

// Where the store links point. Each value can be replaced at build time with a
// definition of the same name (-DTIDEWELL_STORE_HOST=\"...\") or at run time with an
// environment variable of the same name; the run-time value wins.
struct AppSettings {
    static std::string StoreHost();    // TIDEWELL_STORE_HOST
    static std::string PackageId();    // TIDEWELL_PACKAGE_ID
    static std::string DeveloperId();  // TIDEWELL_DEVELOPER_ID
};

// The game's fixed texts: store links, share texts, settings keys and scene names.
// Set up on first use and never changed afterwards.
class Const {
public:
    static const std::string STORE_LINK;
    static const std::string MORE_FROM_US;
    static const std::string SHARE_SUBJECT;
    static const std::string SHARE_BODY;
    static const std::string AUDIO_PAUSE;
    static const std::string PREFS_CURRENT_LEVEL_ID;
    static const std::string PREFS_LAST_COMP_ID;
    static const std::string PREFS_LEVEL_SCORE;
    static const std::string PREFS_LEVEL_STAR;
    static const std::string SCENE_LEVEL_SELECTION;
    static const std::string SCENE_WELCOME;
    static const std::string SCENE_LEVEL;

    // "LevelScore12": the prefix followed directly by the id in decimal.
    static std::string LevelScoreKey(int levelId);
    static std::string LevelStarKey(int levelId);
};
