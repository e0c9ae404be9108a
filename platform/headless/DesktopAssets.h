#pragma once

#include <string>

// Where a desktop program finds its data: the folder named by TIDEWELL_ASSETS when it
// is set and not empty, else the installed data folder beside the program (an installed
// game); a program in the build tree finds neither and keeps the build's own folder.
class DesktopAssets {
public:
    // The folder found, or empty when there is none.
    static std::string FindRoot();
    // The installed data folder found beside the running program; empty when there is none.
    static const std::string& InstalledRoot();
    // Makes AssetPaths use what FindRoot finds; the first thing a desktop program does.
    static void Use();
};
