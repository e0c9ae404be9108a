/*
 * Builds asset paths from a root folder, taken from the environment if set there and otherwise
 * from a compiled-in default. The level catalogue can be redirected at run time.
 */
#include "levels/AssetPaths.h"

#include <cstdlib>

#ifndef TIDEWELL_SOURCE_ASSETS
#define TIDEWELL_SOURCE_ASSETS "assets"
#endif

namespace {
std::string& CatalogueOverride() {
    static std::string path;
    return path;
}
}  // namespace

std::string AssetPaths::Root() {
    const char* fromEnvironment = std::getenv("TIDEWELL_ASSETS");
    // A variable that is set but empty counts as unset.
    if (fromEnvironment && *fromEnvironment) return fromEnvironment;
    return TIDEWELL_SOURCE_ASSETS;
}

std::string AssetPaths::Resolve(const std::string& relative) {
    std::string root = Root();
    if (relative.empty()) return root;
    if (!root.empty() && root.back() != '/') root += '/';
    return root + relative;
}

std::string AssetPaths::LevelCatalogue() {
    const std::string& chosen = CatalogueOverride();
    // A chosen catalogue path is used exactly as given, without the asset root in front.
    return chosen.empty() ? Resolve("levels.json") : chosen;
}

void AssetPaths::SetLevelCatalogue(const std::string& path) { CatalogueOverride() = path; }
