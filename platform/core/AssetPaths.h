#pragma once

#include <string>

// Where the game's data files are: the folder named by TIDEWELL_ASSETS when it is set
// and not empty, else the installed data folder beside the program (an installed game),
// else the source tree's assets folder the build was made from.
class AssetPaths {
public:
    static std::string Root();
    // The installed data folder found beside the running program; empty when there is none.
    static const std::string& InstalledRoot();
    // Root() joined with a relative path ("levels.json", "art/piece.svg").
    static std::string Resolve(const std::string& relative);
    // The level catalogue: the file given to SetLevelCatalogue, else Root()/levels.json.
    static std::string LevelCatalogue();
    // Plays another catalogue file (a tool's or a test's); an empty path restores the
    // default. Must be called before the shared catalogue is first used.
    static void SetLevelCatalogue(const std::string& path);
};
