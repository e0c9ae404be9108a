#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The desktop game's command line.
struct AppOptions {
    std::string dataDir;
    std::string levelsPath;
    std::string assetsDir;
    std::string fontPath;
    bool seedGiven = false;
    std::uint32_t seed = 0;
    int width = 540;
    int height = 960;
    std::string recordPath;
    std::string replayPath;
    // A replay stores the recording's settings in --data-dir only with this flag.
    bool replayIntoDataDir = false;
    std::string screenshotPath;
    double screenshotAfter = -1;
    std::string uiReportPath;
    bool showVersion = false;
    bool showHelp = false;

    // False with `error` set for an unknown option or argument, a missing or bad value,
    // a value given to a flag, or a screenshot without its time (or the other way round).
    static bool Parse(const std::vector<std::string>& args, AppOptions& into, std::string& error);
    // The --help text, ending with the data folder the game would use.
    static std::string Usage(const std::string& dataFolder);
    // "540x960" -> 540, 960; false for anything else or sizes outside 100..10000.
    static bool ParseSize(const std::string& text, int& width, int& height);
};
