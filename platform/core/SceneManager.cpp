/*
 * Holds the scene list and a single slot for a requested load. LoadScene only fills the slot, and
 * a later request replaces an earlier one. TakeDueLoad empties it when the load is due, and Loaded
 * records the scene as active.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Log.h"

void SceneManager::Add(const std::string& name, Builder builder) {
    scenes.push_back({name, std::move(builder)});
}

void SceneManager::Clear() {
    scenes.clear();
    pending = -1;
}

int SceneManager::PositionOf(const std::string& name) const {
    // With duplicate names the scene added first is found.
    for (std::size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].name == name) return static_cast<int>(i);
    return -1;
}

bool SceneManager::LoadScene(const std::string& name) {
    const int position = PositionOf(name);
    if (position < 0) {
        Log::Error("cannot load scene '" + name + "': no scene of that name in the scene list");
        return false;
    }
    pending = position;
    // Clears any delay left by an earlier background request.
    pendingFrames = 0;
    return true;
}

bool SceneManager::LoadSceneInBackground(const std::string& name) {
    if (!LoadScene(name)) return false;
    // Must follow LoadScene, which resets the count to 0.
    pendingFrames = 1;
    return true;
}

int SceneManager::TakeDueLoad() {
    if (pending < 0) return -1;
    // For a background load the first call counts 1 down to 0 and returns -1; the next call
    // returns the position.
    if (pendingFrames > 0) {
        --pendingFrames;
        return -1;
    }
    const int position = pending;
    pending = -1;
    return position;
}

// The position must be a valid index into the list; it is not checked here.
void SceneManager::Loaded(int position) {
    activePosition = position;
    activeName = scenes[static_cast<std::size_t>(position)].name;
}

int SceneManager::AddLoadedListener(LoadedListener listener) {
    listeners.push_back({nextListener, std::move(listener)});
    return nextListener++;
}

void SceneManager::RemoveLoadedListener(int id) {
    std::erase_if(listeners, [id](const Listener& l) { return l.id == id; });
}
