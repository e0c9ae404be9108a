/*
 * Builds asset file paths from a root and a catalogue path that can each be overridden; an empty
 * override means the default.
 */
#include "platform/core/AssetPaths.h"

#ifndef TIDEWELL_SOURCE_ASSETS
#define TIDEWELL_SOURCE_ASSETS "assets"
#endif

namespace {
// A local static is built on first use, so other static initialisers can call this too.
std::string& RootOverride() {
    static std::string root;
    return root;
}

std::string& CatalogueOverride() {
    static std::string path;
    return path;
}
}  // namespace

std::string AssetPaths::Root() {
    const std::string& chosen = RootOverride();
    return chosen.empty() ? TIDEWELL_SOURCE_ASSETS : chosen;
}

void AssetPaths::SetRoot(const std::string& root) { RootOverride() = root; }

std::string AssetPaths::Resolve(const std::string& relative) {
    std::string root = Root();
    if (relative.empty()) return root;
    // Adds a slash only where needed: "data" and "data/" both give "data/levels.json".
    if (!root.empty() && root.back() != '/') root += '/';
    return root + relative;
}

std::string AssetPaths::LevelCatalogue() {
    const std::string& chosen = CatalogueOverride();
    return chosen.empty() ? Resolve("levels.json") : chosen;
}

void AssetPaths::SetLevelCatalogue(const std::string& path) { CatalogueOverride() = path; }
