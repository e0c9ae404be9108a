#pragma once

#include <string>

// Where the game's data files are. The program sets the root when it starts, from what
// its platform knows (a desktop program: platform/headless/DesktopAssets); until then it
// is the assets folder of the source tree the build was made from.
class AssetPaths {
public:
    static std::string Root();
    // An empty root restores the build's own folder.
    static void SetRoot(const std::string& root);
    // Root() joined with a relative path ("levels.json", "art/piece.svg").
    static std::string Resolve(const std::string& relative);
    // The level catalogue: the file given to SetLevelCatalogue, else Root()/levels.json.
    static std::string LevelCatalogue();
    // Plays another catalogue file (a tool's or a test's); an empty path restores the
    // default. Must be called before the shared catalogue is first used.
    static void SetLevelCatalogue(const std::string& path);
};
