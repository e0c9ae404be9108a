#pragma once

#include <functional>
#include <string>
#include <vector>

class Engine;

// The scene list and scene loads. A load is a request applied at the start of a
// frame, never in the middle of one. A background load lets the current scene run
// one more frame before the new one replaces it.
class SceneManager {
public:
    using Builder = std::function<void(Engine&)>;
    using LoadedListener = std::function<void(int position)>;

    // Appends a scene to the list; its position is the order of adding.
    void Add(const std::string& name, Builder builder);
    void Clear();
    int Count() const { return static_cast<int>(scenes.size()); }
    // Position in the list, -1 when unknown.
    int PositionOf(const std::string& name) const;
    bool Has(const std::string& name) const { return PositionOf(name) >= 0; }

    // An unknown name is logged and the current scene stays.
    bool LoadScene(const std::string& name);
    bool LoadSceneInBackground(const std::string& name);
    bool LoadPending() const { return pending >= 0; }

    const std::string& ActiveName() const { return activeName; }
    int ActivePosition() const { return activePosition; }

    // Called after every load with the loaded scene's position; returns an id for removal.
    int AddLoadedListener(LoadedListener listener);
    void RemoveLoadedListener(int id);

private:
    friend class Engine;
    struct Entry {
        std::string name;
        Builder builder;
    };
    struct Listener {
        int id;
        LoadedListener callback;
    };
    // Returns the position to load now, or -1.
    int TakeDueLoad();
    void Loaded(int position);

    std::vector<Entry> scenes;
    std::vector<Listener> listeners;
    int nextListener = 1;
    int pending = -1;
    int pendingFrames = 0;
    std::string activeName;
    int activePosition = -1;
};
