#pragma once

#include <string>

// The game's reads and writes of the settings store. Without an installed store
// (a tool run with no data folder) reads give their default and writes are dropped.
class Prefs {
public:
    static int GetInt(const std::string& key, int defaultValue);
    static void SetInt(const std::string& key, int value);
};
