#include "platform/core/AssetPaths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifndef TIDEWELL_SOURCE_ASSETS
#define TIDEWELL_SOURCE_ASSETS "assets"
#endif
// The installed data folder, relative to the installed program's folder.
#ifndef TIDEWELL_INSTALLED_ASSETS
#define TIDEWELL_INSTALLED_ASSETS "../share/games/tidewell"
#endif

namespace {
std::string& CatalogueOverride() {
    static std::string path;
    return path;
}

// An installed program finds its data through its own path, wherever the prefix is;
// a program in the build tree has no such folder beside it.
std::string FolderBesideTheProgram() {
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || program.empty()) return {};
    const std::filesystem::path folder = (program.parent_path() / TIDEWELL_INSTALLED_ASSETS).lexically_normal();
    if (!std::filesystem::is_directory(folder, ec)) return {};
    return folder.string();
}
}  // namespace

std::string AssetPaths::Root() {
    const char* fromEnvironment = std::getenv("TIDEWELL_ASSETS");
    if (fromEnvironment && *fromEnvironment) return fromEnvironment;
    return InstalledRoot().empty() ? TIDEWELL_SOURCE_ASSETS : InstalledRoot();
}

const std::string& AssetPaths::InstalledRoot() {
    static const std::string folder = FolderBesideTheProgram();
    return folder;
}

std::string AssetPaths::Resolve(const std::string& relative) {
    std::string root = Root();
    if (relative.empty()) return root;
    if (!root.empty() && root.back() != '/') root += '/';
    return root + relative;
}

std::string AssetPaths::LevelCatalogue() {
    const std::string& chosen = CatalogueOverride();
    return chosen.empty() ? Resolve("levels.json") : chosen;
}

void AssetPaths::SetLevelCatalogue(const std::string& path) { CatalogueOverride() = path; }
