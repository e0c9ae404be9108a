#pragma once

#include "platform/core/FramePhase.h"
#include "platform/core/GameObject.h"
#include "platform/core/KeyInput.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SequenceScheduler.h"
#include "platform/core/Vector3.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <limits>
#include <string>
#include <vector>

// The engine: every scene object, the frame loop, time, sequences and scenes.
// One engine is current at a time (the last one constructed); game code reaches it
// through Engine::Get().
//
// One frame (Step), in this order:
//   1. apply a pending scene load; OnSceneLoaded(position) on every live component
//   2. Start() of every component that has not started yet, in creation order
//   3. pointer input (the backend's hook): UI first, piece events only where no UI is hit;
//      the keys pressed since the last frame become this frame's
//   4. Update() of every active component that had started, in creation order
//   5. resume sequences waiting for the next frame or whose Wait has run out
//   6. draw (the backend's hook)
//   7. resume sequences waiting for the end of the frame
//   8. delayed destroys that are due; reclaim the memory of destroyed objects
// A wait begun in a frame ends no earlier than the next frame, except EndOfFrame,
// which ends in phase 7 of the frame it began in (if begun before phase 7).
// Components and sequences run in creation order; children are destroyed with
// their parent, parent first.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get() { return *current; }
    static Engine* TryGet() { return current; }

    // Objects.
    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    GameObject* Instantiate(const Prefab& prefab, Vector3 position = {}, float rotation = 0,
                            Transform* parent = nullptr);
    // Destroyed at once for the game: refs go empty, sequences stop, no further calls.
    void Destroy(GameObject* object);
    // The same after this much game time.
    void Destroy(GameObject* object, float delaySeconds);
    void Destroy(Component* component);
    void DontDestroyOnLoad(GameObject* object);

    // Lookups consider live, active objects only; they return nullptr when nothing matches.
    GameObject* Find(const std::string& name) const;
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindObjectsWithTag(const std::string& tag) const;
    template <class T>
    T* FindObjectOfType() const {
        for (Component* c : components)
            if (c && !c->destroyed && c->gameObject->ActiveInHierarchy())
                if (auto* t = ComponentCast<T>(c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> found;
        for (Component* c : components)
            if (c && !c->destroyed && c->gameObject->ActiveInHierarchy())
                if (auto* t = ComponentCast<T>(c)) found.push_back(t);
        return found;
    }
    // Every live object, in creation order.
    std::vector<GameObject*> LiveObjects() const;
    std::size_t LiveObjectCount() const;
    // Components that take pointer events, in creation order (destroyed ones skipped
    // by callers until the end of the frame).
    const std::vector<Component*>& PointerHandlers() const { return pointerHandlers; }
    // Objects waiting for a delayed destroy (effects still playing out).
    std::size_t PendingDelayedDestroys() const;

    // While a construction scope is open, new components wait with Awake until it closes,
    // so builders can set template fields first. Instantiate and scene loads use it.
    void BeginConstruction();
    void EndConstruction();

    // Frames. `unscaledDelta` is the real time since the previous frame, in seconds.
    void Step(float unscaledDelta);
    std::uint64_t FrameCount() const { return frame; }
    FramePhase Phase() const { return phase; }

    // Time.
    double GameTime() const { return gameTime; }
    double UnscaledTime() const { return unscaledTime; }
    float DeltaTime() const { return deltaTime; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime; }
    float TimeScale() const { return timeScale; }
    void SetTimeScale(float scale) { timeScale = scale < 0 ? 0 : scale; }
    // Frames longer than this count as this long, so a stall never jumps the game ahead.
    float MaximumDeltaTime() const { return maximumDeltaTime; }
    void SetMaximumDeltaTime(float seconds) { maximumDeltaTime = seconds; }

    // Sleeping while nothing moves. The game time at which the game next needs a frame:
    // GameTime() or earlier when the very next frame must run (something moves, starts,
    // loads or waits for a frame), a later time when the first thing due is a timed wait
    // (a hint's delay, a timer's next second, a delayed destroy, a sequence's Wait), and
    // infinity when nothing is due. A backend may sleep until then or until input, and
    // then step the frames it slept through: they do no visible work, and game time and
    // frame numbers stay what they would have been awake.
    double NextFrameDue() const;
    bool NeedsNextFrame() const { return NextFrameDue() <= gameTime; }
    // Raised whenever game code ran that could change what is drawn (a start, an update
    // that was due, a sequence, a made or destroyed object, a scene load, MarkSceneChanged):
    // a draw list built at the same version would read the same.
    std::uint64_t SceneVersion() const { return sceneVersion; }
    // For backends whose hooks run game code outside the engine's own phases (pointer input).
    void MarkSceneChanged() { ++sceneVersion; }
    // The part of SceneVersion raised by frames whose due updates all came from posers
    // (Component::SetPosesOnly). While SceneVersion and PoseVersion have risen by the same
    // amount since a draw list was built, only the posers' objects can have changed.
    std::uint64_t PoseVersion() const { return poseVersion; }
    // Starts counting PoseVersion and listing posers. Untracked, the update walk stops
    // asking what is due once anything was (the simulator draws nothing).
    void TrackPoses() { posesTracked = true; }
    // Adds the objects of the posers that may have posed since ClearPosers(): those in the
    // update walk and those that left it since. False when too many left to be listed.
    bool Posers(std::vector<const GameObject*>& out) const;
    void ClearPosers();
    // Nothing will ever look at this engine's picture (a bot's games, which report only
    // how play went): what is made for the eye alone, and that play never waits for,
    // may skip its work. Game logic, game time and sounds never depend on it.
    void SetUnwatched(bool value) { unwatched = value; }
    bool Watched() const { return !unwatched; }

    SequenceScheduler& Sequences() { return sequences; }
    SceneManager& Scenes() { return scenes; }
    KeyInput& Keys() { return keys; }

    // Backend hooks for phases 3 and 6.
    std::function<void()> pointerPhase;
    std::function<void()> drawPhase;
    // Asks the backend to drop cached art nothing uses; a no-op headless.
    std::function<void()> unloadUnusedAssets;

    // Used by GameObject and Component.
    void RegisterComponent(Component* component);
    void ActivateSubtree(GameObject& root);
    void DeactivateSubtree(GameObject& root);
    // Something may have made a waiting component active and enabled; the next frame
    // looks through the components not yet started (most frames change nothing).
    void ComponentsMayStart() { startsMayBeDue = true; }
    // A component stopped updating or paused: the update walk drops it when it ends.
    void UpdatersMayLeave() { updatersLeaving = true; }
    // Puts a component whose updates were paused back into the update walk.
    void ListForUpdate(Component* component);
    // The object's activity may have changed: its components that left the start pass or
    // the update walk while it was inactive come back (in creation order, mid-pass too).
    void Unpark(GameObject& object);

private:
    void NoteLeftPoser(const GameObject& object);
    struct DelayedDestroy {
        Ref<GameObject> object;
        double deadline;
    };

    void ApplySceneLoad();
    void RunStarts();
    void RunUpdates();
    void RunDelayedDestroys();
    void Reclaim();
    // Drops the dead entries of a list kept in creation order, looking only from the
    // first entry whose serial is at least fromSerial.
    void ForgetDestroyedComponents();
    template <class List, class Dead>
    static void EraseFrom(List& list, std::uint64_t fromSerial, Dead dead);
    void Wake(Component* component);
    void DestroyComponentNow(Component* component);
    // Most components never run a sequence: their destruction skips the scheduler.
    void StopSequencesOf(Component* component) {
        if (component->liveSequences > 0) sequences.StopAll(component);
    }
    void DestroyAll(bool includeKept);
    // Short-lived lists made for every instantiation and destroy: pooled.
    using ObjectList = std::vector<GameObject*, PoolAllocator<GameObject*>>;
    using WaitingList = std::vector<Component*, PoolAllocator<Component*>>;
    static void CollectSubtree(GameObject& root, ObjectList& out);

    std::vector<std::unique_ptr<GameObject>> objects;
    // Every component, in creation order; a reclaimed one leaves an empty slot.
    std::vector<Component*> components;
    std::size_t componentGaps = 0;
    // Destroyed since the last reclaim, whose slots are to be emptied.
    std::vector<Component*> destroyedComponents;
    // Not started yet, in creation order; those found on a hidden object are parked
    // until its activity changes. The pass in progress: the next index.
    std::vector<Component*> unstarted;
    std::size_t startNext = 0;
    bool startingNow = false;
    void ListToStart(Component* component);
    // Started components whose Update may do something, in creation order; the rest
    // were seen running the empty default once, paused, or found on an inactive object
    // (parked until its activity changes), and are left out of the per-frame walk.
    std::vector<Component*> updaters;
    // The update walk in progress: the next index and the end (components listed
    // while it runs shift them, so none is skipped or updated twice).
    std::size_t updateNext = 0;
    std::size_t updateEnd = 0;
    bool updating = false;
    bool updatersLeaving = false;
    std::vector<Component*> pointerHandlers;  // creation order; waiting for their first frame
    std::vector<WaitingList> pendingAwake;
    std::vector<DelayedDestroy> delayedDestroys;
    // The earliest deadline among delayedDestroys: frames before it skip the list.
    double nextDelayedDestroy = std::numeric_limits<double>::infinity();
    SequenceScheduler sequences;
    KeyInput keys;
    SceneManager scenes;
    // The current engine (the last one constructed), and the one before this one.
    static inline Engine* current = nullptr;
    Engine* previous = nullptr;

    std::uint64_t nextSerial = 1;
    std::uint64_t frame = 0;
    std::uint64_t sceneVersion = 0;
    std::uint64_t poseVersion = 0;
    // Posers that left the update walk since ClearPosers(); past a few, not listed.
    std::vector<const GameObject*> leftPosers;
    bool tooManyLeftPosers = false;
    bool posesTracked = false;
    bool unwatched = false;
    FramePhase phase = FramePhase::Idle;
    double gameTime = 0;
    double unscaledTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    bool needsReclaim = false;
    // The smallest serial destroyed since the last reclaim.
    std::uint64_t reclaimFrom = std::numeric_limits<std::uint64_t>::max();
    bool startsMayBeDue = false;
    bool componentsOfLiveObjectsDestroyed = false;
};
