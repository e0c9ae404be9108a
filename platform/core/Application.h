#pragma once

#include <functional>
#include <string>

// The host application's services. Backends install hooks; without them OpenURL and
// Quit only log (and Quit raises QuitRequested, which the desktop loop reads).
class Application {
public:
    static void OpenURL(const std::string& url);
    static void Quit();
    static bool QuitRequested();
    static void ClearQuitRequest();

    // Where the game keeps its files (the settings store). Defaults to
    // $XDG_DATA_HOME/tidewell-pop, else ~/.local/share/tidewell-pop, else ".".
    static std::string PersistentDataPath();
    static void SetPersistentDataPath(const std::string& path);

    // Hooks return the previous one, so a backend can restore it when it goes.
    static std::function<void(const std::string&)> SetOpenUrlHook(std::function<void(const std::string&)> hook);
    static std::function<void()> SetQuitHook(std::function<void()> hook);
};
