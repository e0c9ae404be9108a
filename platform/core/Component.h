#pragma once

#include "platform/core/EngineObject.h"
#include "platform/core/Sequence.h"

#include <cstdint>

class GameObject;
class Transform;

// Game behaviour attached to a scene object. The engine calls, in this order:
// Awake (inside the Instantiate or AddComponent call, once the object is active),
// OnEnable, Start (before the first Update), Update every frame, OnDisable, OnDestroy.
// OnSceneLoaded runs on every live component after a scene load, with the loaded
// scene's position in the scene list.
class Component : public EngineObject {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* GetGameObject() const { return gameObject; }
    GameObject& Object() const { return *gameObject; }
    Transform& GetTransform() const;
    // A component on the same object (defined in GameObject.h).
    template <class T>
    T* GetComponent() const;

    // The number of this component's exact class (ComponentKind); 0 when not known.
    std::uint32_t Kind() const { return kind; }

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    // Enabled, awake and on an object that is active in the hierarchy (inline, in GameObject.h).
    inline bool IsActiveAndEnabled() const;

    // Runs the sequence up to its first wait inside this call. Refused (logged, empty
    // handle) when the object is inactive. The sequence stops when this component goes.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle& handle);
    void StopAllSequences();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Components that do not override Update are noticed on their first frame and not
    // called again: a board holds hundreds of components and few of them tick.
    virtual void Update();
    // The game time from which Update next changes something others see or draw; before
    // it Update at most counts time (a hint's delay). Lets the engine sleep while nothing
    // moves. The default: every frame. Infinity: not until something else wakes it.
    virtual double UpdateDue() const { return 0; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnSceneLoaded(int /*scenePosition*/) {}

protected:
    // A component with nothing to do for a while (an animator holding its last pose)
    // leaves the per-frame walk until it resumes; resuming keeps its place in the order.
    void PauseUpdates();
    void ResumeUpdates();
    // Its updates only move, scale, turn or fade objects of its own (an animator's pulse):
    // a frame that nothing else changed can redraw only those objects.
    void SetPosesOnly(bool value) { posesOnly = value; }

private:
    // Tells the engine that this component leaves the update walk.
    static void LeaveUpdates();
    // Its class was seen to keep the do-nothing Update.
    bool KindHasNoUpdate() const;

    friend class GameObject;
    friend class Engine;
    friend class SequenceScheduler;
    template <class T>
    friend class ComponentRegistry;

    GameObject* gameObject = nullptr;
    std::uint64_t serial = 0;
    std::uint32_t kind = 0;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool enableNotified = false;  // OnEnable has run and OnDisable has not
    bool destroyed = false;
    bool noUpdate = false;
    bool updatesPaused = false;
    bool listedForUpdate = false;  // in the engine's list of components to update
    bool posesOnly = false;
    bool waitingToStart = false;   // in the engine's list of components to start
    // Sequences of this component that have not finished: destroying the many
    // components that never ran one then looks through no sequence list.
    std::uint32_t liveSequences = 0;
    // No live sequence of this component started before this one (ids rise): stopping
    // them all looks from here.
    std::uint64_t firstLiveSequence = 0;
    // This component's place in the engine's list of components.
    std::uint32_t engineSlot = 0;
    // This component's place in its kind's ComponentRegistry, while it is listed.
    std::uint32_t registrySlot = 0;
};
