#pragma once

#include <string>

// The game's reads and writes of the settings store. Without an installed store
// (a tool run with no data folder) reads give their default and writes are dropped.
class Prefs {
public:
    static int GetInt(const std::string& key, int defaultValue);
    static void SetInt(const std::string& key, int value);
    // A stored value outside [lo, hi] (a hand-edited or damaged store) reads as the
    // nearest end, with a log line; the store keeps what it holds.
    static int GetIntInRange(const std::string& key, int defaultValue, int lo, int hi);

    // The progress records, each read within its range.
    static int LastCompletedLevel();
    static int LevelStars(int levelId);
    static int LevelBestScore(int levelId);
};
