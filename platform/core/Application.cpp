/*
 * Keeps the process-wide hooks, data path and quit flag behind Application's static calls. Nothing
 * here locks, so calls from several threads need their own ordering.
 */
#include "platform/core/Application.h"

#include "platform/core/Log.h"

#include <cstdlib>
#include <utility>

namespace {

std::function<void(const std::string&)> openUrlHook;
std::function<void()> quitHook;
std::string dataPath;
bool quitRequested = false;

std::string DefaultDataPath() {
    // A variable that is set but empty counts as unset and falls through to the next choice.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/tidewell-pop";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/tidewell-pop";
    return ".";
}

}  // namespace

void Application::OpenURL(const std::string& url) {
    if (openUrlHook)
        openUrlHook(url);
    else
        Log::Info("open address: " + url);
}

void Application::Quit() {
    // Raised before the hook runs, so the hook already sees QuitRequested as true; it stays true
    // until ClearQuitRequest.
    quitRequested = true;
    if (quitHook) quitHook();
}

bool Application::QuitRequested() { return quitRequested; }
void Application::ClearQuitRequest() { quitRequested = false; }

// An empty path means the default, worked out from the environment again on each call.
std::string Application::PersistentDataPath() { return dataPath.empty() ? DefaultDataPath() : dataPath; }

void Application::SetPersistentDataPath(const std::string& path) { dataPath = path; }

std::function<void(const std::string&)> Application::SetOpenUrlHook(std::function<void(const std::string&)> hook) {
    return std::exchange(openUrlHook, std::move(hook));
}

std::function<void()> Application::SetQuitHook(std::function<void()> hook) {
    return std::exchange(quitHook, std::move(hook));
}
