/*
 * Passes reads and writes to the current settings store and pulls progress records into their
 * legal ranges. The store is looked up on each call, so one installed later is used from then on.
 */
#include "model/Prefs.h"

#include "model/Const.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"

#include <algorithm>
#include <climits>

int Prefs::GetInt(const std::string& key, int defaultValue) {
    Settings* settings = Settings::Current();
    return settings ? settings->GetInt(key, defaultValue) : defaultValue;
}

void Prefs::SetInt(const std::string& key, int value) {
    Settings* settings = Settings::Current();
    if (!settings) {
        Log::Warning("No settings store: " + key + " not saved");
        return;
    }
    settings->SetInt(key, value);
}

// Needs lo <= hi, as std::clamp does. The default is clamped as well, so it should lie within the
// range.
int Prefs::GetIntInRange(const std::string& key, int defaultValue, int lo, int hi) {
    const int stored = GetInt(key, defaultValue);
    const int used = std::clamp(stored, lo, hi);
    if (used != stored)
        Log::Warning("settings: " + key + " holds " + std::to_string(stored) + ", outside " + std::to_string(lo) +
                     " to " + std::to_string(hi) + "; using " + std::to_string(used));
    return used;
}

// One below the largest int, so that "the level after the last completed" stays a number.
int Prefs::LastCompletedLevel() { return GetIntInRange(Const::PREFS_LAST_COMP_ID, 0, 0, INT_MAX - 1); }

// A stored 5 reads as 3 stars, and a stored -1 as 0.
int Prefs::LevelStars(int levelId) { return GetIntInRange(Const::LevelStarKey(levelId), 0, 0, 3); }

int Prefs::LevelBestScore(int levelId) { return GetIntInRange(Const::LevelScoreKey(levelId), 0, 0, INT_MAX); }
