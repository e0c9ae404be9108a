#include "platform/headless/DesktopAssets.h"

#include "platform/core/AssetPaths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

// The installed data folder, relative to the installed program's folder.
#ifndef TIDEWELL_INSTALLED_ASSETS
#define TIDEWELL_INSTALLED_ASSETS "../share/games/tidewell"
#endif

namespace {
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

std::string DesktopAssets::FindRoot() {
    const char* fromEnvironment = std::getenv("TIDEWELL_ASSETS");
    if (fromEnvironment && *fromEnvironment) return fromEnvironment;
    return InstalledRoot();
}

const std::string& DesktopAssets::InstalledRoot() {
    static const std::string folder = FolderBesideTheProgram();
    return folder;
}

void DesktopAssets::Use() { AssetPaths::SetRoot(FindRoot()); }
