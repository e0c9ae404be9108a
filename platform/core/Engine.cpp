#include "platform/core/Engine.h"

#include "platform/core/Log.h"
#include "platform/core/PointerHandler.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {
constexpr double kDestroyEpsilon = 1e-5;
}  // namespace

Engine::Engine() : previous(current) { current = this; }

Engine::~Engine() {
    sequences.StopEverything();
    DestroyAll(true);
    Reclaim();
    if (current == this) current = previous;
}


GameObject* Engine::CreateObject(const std::string& name, Transform* parent) {
    ++sceneVersion;
    objects.push_back(std::make_unique<GameObject>(name, nextSerial++));
    GameObject* object = objects.back().get();
    if (parent) object->GetTransform().SetParent(parent, false);
    return object;
}

GameObject* Engine::Instantiate(const Prefab& prefab, Vector3 position, float rotation, Transform* parent) {
    BeginConstruction();
    GameObject* object = CreateObject(prefab.name, parent);
    if (prefab.build) prefab.build(*object);
    object->GetTransform().SetPosition(position);
    object->GetTransform().SetRotation(rotation);
    EndConstruction();
    return object;
}

void Engine::BeginConstruction() { pendingAwake.emplace_back(); }

void Engine::EndConstruction() {
    if (pendingAwake.empty()) return;
    WaitingList waiting = std::move(pendingAwake.back());
    pendingAwake.pop_back();
    for (Component* c : waiting) Wake(c);
}

void Engine::RegisterComponent(Component* component) {
    component->serial = nextSerial++;
    startsMayBeDue = true;
    component->engineSlot = static_cast<std::uint32_t>(components.size());
    components.push_back(component);
    unstarted.push_back(component);
    component->waitingToStart = true;
    // Listed for updates once started: many components of hidden screens never start.
    component->listedForUpdate = false;
    if (ComponentCast<PointerHandler>(component)) pointerHandlers.push_back(component);
    if (!pendingAwake.empty())
        pendingAwake.back().push_back(component);
    else
        Wake(component);
}

void Engine::Wake(Component* c) {
    if (c->destroyed || !c->gameObject->ActiveInHierarchy()) return;
    startsMayBeDue = true;
    if (!c->awoken) {
        c->awoken = true;
        c->Awake();
    }
    if (c->destroyed || !c->gameObject->ActiveInHierarchy()) return;
    if (c->enabled && !c->enableNotified) {
        c->enableNotified = true;
        c->OnEnable();
    }
}

void Engine::CollectSubtree(GameObject& root, ObjectList& out) {
    out.push_back(&root);
    for (Transform* child : root.GetTransform().Children()) CollectSubtree(*child->GetGameObject(), out);
}

void Engine::ActivateSubtree(GameObject& root) {
    ObjectList subtree;
    CollectSubtree(root, subtree);
    for (GameObject* o : subtree) {
        if (!o->ActiveInHierarchy()) continue;
        // Components added by an earlier Awake are in the list too; walk by index.
        for (std::size_t i = 0; i < o->components.size(); ++i) Wake(o->components[i].get());
    }
}

void Engine::DeactivateSubtree(GameObject& root) {
    ObjectList subtree;
    CollectSubtree(root, subtree);
    for (GameObject* o : subtree) {
        for (std::size_t i = 0; i < o->components.size(); ++i) {
            Component* c = o->components[i].get();
            if (c->destroyed) continue;
            StopSequencesOf(c);
            if (c->enableNotified) {
                c->enableNotified = false;
                c->OnDisable();
            }
        }
    }
}

void Engine::Destroy(GameObject* object) {
    if (!object || object->destroyed) return;
    ++sceneVersion;
    ObjectList subtree;
    CollectSubtree(*object, subtree);
    // Sequences hold their component; they die before any destroyed step runs.
    for (GameObject* o : subtree)
        for (auto& c : o->components) StopSequencesOf(c.get());
    for (GameObject* o : subtree) {
        o->destroyed = true;
        reclaimFrom = std::min(reclaimFrom, o->serial);
    }
    object->ForgetActiveBelow();
    for (GameObject* o : subtree)
        for (std::size_t i = 0; i < o->components.size(); ++i) DestroyComponentNow(o->components[i].get());
    for (GameObject* o : subtree) o->MarkDestroyed();
    object->GetTransform().DetachFromParent();
    needsReclaim = true;
}

void Engine::Destroy(GameObject* object, float delaySeconds) {
    if (!object || object->destroyed) return;
    if (delaySeconds <= 0) {
        Destroy(object);
        return;
    }
    delayedDestroys.push_back({Ref<GameObject>(object), gameTime + delaySeconds});
    nextDelayedDestroy = std::min(nextDelayedDestroy, gameTime + delaySeconds);
}

void Engine::Destroy(Component* component) {
    if (!component || component->destroyed) return;
    ++sceneVersion;
    StopSequencesOf(component);
    DestroyComponentNow(component);
    needsReclaim = true;
    componentsOfLiveObjectsDestroyed = true;
}

void Engine::DestroyComponentNow(Component* c) {
    if (c->destroyed) return;
    StopSequencesOf(c);
    if (c->enableNotified) {
        c->enableNotified = false;
        c->OnDisable();
    }
    c->destroyed = true;
    reclaimFrom = std::min(reclaimFrom, c->serial);
    destroyedComponents.push_back(c);
    if (c->awoken) c->OnDestroy();
    c->MarkDestroyed();
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Only whole trees survive a load: a child is taken out of its parent first.
    object->GetTransform().SetParent(nullptr, true);
    object->keepAcrossLoads = true;
}

GameObject* Engine::Find(const std::string& name) const {
    for (const auto& o : objects)
        if (!o->destroyed && o->name == name && o->ActiveInHierarchy()) return o.get();
    return nullptr;
}

GameObject* Engine::FindWithTag(const std::string& tag) const {
    for (const auto& o : objects)
        if (!o->destroyed && o->tag == tag && o->ActiveInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::FindObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> found;
    for (const auto& o : objects)
        if (!o->destroyed && o->tag == tag && o->ActiveInHierarchy()) found.push_back(o.get());
    return found;
}

std::vector<GameObject*> Engine::LiveObjects() const {
    std::vector<GameObject*> live;
    for (const auto& o : objects)
        if (!o->destroyed) live.push_back(o.get());
    return live;
}

std::size_t Engine::LiveObjectCount() const {
    return static_cast<std::size_t>(std::count_if(objects.begin(), objects.end(), [](const auto& o) { return !o->destroyed; }));
}

std::size_t Engine::PendingDelayedDestroys() const {
    return static_cast<std::size_t>(
        std::count_if(delayedDestroys.begin(), delayedDestroys.end(), [](const DelayedDestroy& d) { return d.object.alive(); }));
}

void Engine::Step(float unscaledDelta) {
    ++frame;
    unscaledDeltaTime = std::clamp(unscaledDelta, 0.0f, maximumDeltaTime);
    deltaTime = unscaledDeltaTime * timeScale;
    unscaledTime += unscaledDeltaTime;
    gameTime += deltaTime;

    phase = FramePhase::SceneLoad;
    ApplySceneLoad();
    phase = FramePhase::Start;
    RunStarts();
    phase = FramePhase::Pointer;
    keys.BeginFrame();
    if (pointerPhase) pointerPhase();
    phase = FramePhase::Update;
    RunUpdates();
    phase = FramePhase::Sequences;
    if (sequences.ResumeFrameWaits(frame, gameTime) > 0) ++sceneVersion;
    phase = FramePhase::Draw;
    if (drawPhase) drawPhase();
    phase = FramePhase::EndOfFrame;
    if (sequences.ResumeEndOfFrameWaits(frame) > 0) ++sceneVersion;
    phase = FramePhase::Cleanup;
    RunDelayedDestroys();
    Reclaim();
    phase = FramePhase::Idle;
}

void Engine::ApplySceneLoad() {
    const int position = scenes.TakeDueLoad();
    if (position < 0) return;
    ++sceneVersion;
    DestroyAll(false);
    Reclaim();
    delayedDestroys.clear();
    nextDelayedDestroy = std::numeric_limits<double>::infinity();
    scenes.Loaded(position);
    ClearPosers();
    BeginConstruction();
    scenes.scenes[static_cast<std::size_t>(position)].builder(*this);
    EndConstruction();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i];
        if (c && !c->destroyed && c->awoken) c->OnSceneLoaded(position);
    }
    auto listeners = scenes.listeners;  // a listener may unsubscribe while called
    for (auto& l : listeners) l.callback(position);
}

void Engine::DestroyAll(bool includeKept) {
    for (std::size_t i = 0; i < objects.size(); ++i) {
        GameObject* o = objects[i].get();
        if (o->destroyed || o->GetTransform().Parent()) continue;
        if (!includeKept && o->keepAcrossLoads) continue;
        Destroy(o);
    }
}

void Engine::RunStarts() {
    if (!startsMayBeDue) return;
    startsMayBeDue = false;
    // Components created by a Start are started in this same pass.
    bool anyStarted = false;
    bool anyHidden = false;
    startingNow = true;
    for (startNext = 0; startNext < unstarted.size();) {
        Component* c = unstarted[startNext++];
        if (c->started) continue;
        if (!c->IsActiveAndEnabled()) {
            anyHidden = anyHidden || (!c->destroyed && !c->gameObject->ActiveInHierarchy());
            continue;
        }
        c->started = true;
        anyStarted = true;
        ++sceneVersion;
        ListForUpdate(c);
        c->Start();
    }
    startingNow = false;
    // The destroyed ones go when reclaimed; the list changes here only if one started or
    // one on a hidden object is parked.
    if (!anyStarted && !anyHidden) return;
    std::erase_if(unstarted, [](Component* c) {
        if (c->started || c->destroyed) {
            c->waitingToStart = false;
            return true;
        }
        // Asked now: a start may have shown or hidden it again.
        if (c->gameObject->ActiveInHierarchy()) return false;
        c->waitingToStart = false;
        c->gameObject->componentsParked = true;
        return true;
    });
}

void Engine::ListToStart(Component* component) {
    component->waitingToStart = true;
    const auto at = std::lower_bound(unstarted.begin(), unstarted.end(), component->serial,
                                     [](const Component* c, std::uint64_t serial) { return c->serial < serial; });
    // During the pass: one behind stays behind, as it would have been passed already.
    if (startingNow && static_cast<std::size_t>(at - unstarted.begin()) < startNext) ++startNext;
    unstarted.insert(at, component);
}

void Engine::RunUpdates() {
    bool someHidden = false;
    // One that only counts time until it is due changes nothing drawn; once one update
    // was due the frame has changed, and the others need not be asked. Nobody asks an
    // unwatched engine what changed: any update counts.
    bool changed = unwatched;
    bool posed = false;  // only posers were due so far
    // Components created by an Update wait for the next frame.
    updating = true;
    for (updateNext = 0, updateEnd = updaters.size(); updateNext < updateEnd;) {
        Component* c = updaters[updateNext++];
        // Paused or done ones said so (UpdatersMayLeave) and go below; a started one is awake.
        if (c->updatesPaused || c->noUpdate || !c->started || !c->enabled || c->destroyed) continue;
        if (!c->gameObject->ActiveInHierarchy()) {
            someHidden = true;  // parked below
            continue;
        }
        if (!changed && c->UpdateDue() <= gameTime) (c->posesOnly && posesTracked ? posed : changed) = true;
        c->Update();
    }
    updating = false;
    if (changed || posed) ++sceneVersion;
    if (posed && !changed) ++poseVersion;
    if (!updatersLeaving && !someHidden) return;
    updatersLeaving = false;
    std::erase_if(updaters, [this](Component* c) {
        if (c->noUpdate || c->updatesPaused) {
            c->listedForUpdate = false;
            if (c->posesOnly && posesTracked) NoteLeftPoser(*c->gameObject);
            return true;
        }
        // Asked now, after the walk: an update may have shown or hidden it again.
        if (!c->started || c->destroyed || c->gameObject->ActiveInHierarchy()) return false;
        c->listedForUpdate = false;
        c->gameObject->componentsParked = true;
        if (c->posesOnly && posesTracked) NoteLeftPoser(*c->gameObject);
        return true;
    });
}

void Engine::NoteLeftPoser(const GameObject& object) {
    constexpr std::size_t kMaxListed = 32;
    if (leftPosers.size() < kMaxListed)
        leftPosers.push_back(&object);
    else
        tooManyLeftPosers = true;
}

bool Engine::Posers(std::vector<const GameObject*>& out) const {
    if (tooManyLeftPosers) return false;
    out.insert(out.end(), leftPosers.begin(), leftPosers.end());
    for (const Component* c : updaters)
        if (c->posesOnly && !c->destroyed) out.push_back(c->gameObject);
    return true;
}

void Engine::ClearPosers() {
    leftPosers.clear();
    tooManyLeftPosers = false;
}

void Engine::Unpark(GameObject& object) {
    object.componentsParked = false;
    if (object.destroyed) return;
    for (const auto& c : object.components) {
        if (c->destroyed) continue;
        if (!c->started && !c->waitingToStart) ListToStart(c.get());
        if (c->started && !c->updatesPaused) ListForUpdate(c.get());
    }
}

void Engine::ListForUpdate(Component* component) {
    if (component->destroyed || component->noUpdate || component->listedForUpdate) return;
    if (component->KindHasNoUpdate()) {
        component->noUpdate = true;
        return;
    }
    component->listedForUpdate = true;
    // Creation order: serials grow with creation, and most that start are the newest.
    const auto at = updaters.empty() || updaters.back()->serial < component->serial
                        ? updaters.end()
                        : std::lower_bound(updaters.begin(), updaters.end(), component->serial,
                                           [](const Component* c, std::uint64_t serial) { return c->serial < serial; });
    const auto index = static_cast<std::size_t>(at - updaters.begin());
    updaters.insert(at, component);
    if (!updating) return;
    // During the walk: one already passed stays passed, one ahead is still updated. Only
    // components listed before (started ones) can come back, so it belongs inside the
    // walk's end; one not started yet is skipped by the walk anyway.
    if (index < updateNext) ++updateNext;
    if (index <= updateEnd) ++updateEnd;
}

void Engine::RunDelayedDestroys() {
    if (delayedDestroys.empty() || gameTime + kDestroyEpsilon < nextDelayedDestroy) return;
    // Take the due ones first: a destroyed step may schedule further delayed destroys.
    std::vector<Ref<GameObject>> due;
    nextDelayedDestroy = std::numeric_limits<double>::infinity();
    std::erase_if(delayedDestroys, [&](const DelayedDestroy& d) {
        if (!d.object) return true;
        if (gameTime + kDestroyEpsilon < d.deadline) {
            nextDelayedDestroy = std::min(nextDelayedDestroy, d.deadline);
            return false;
        }
        due.push_back(d.object);
        return true;
    });
    for (auto& object : due) Destroy(object.Get());
}

void Engine::Reclaim() {
    if (!needsReclaim) return;
    needsReclaim = false;
    // Every list is in creation order, so what was destroyed lies at or after the
    // earliest destroyed serial; the long-lived screen before it is not looked at.
    const std::uint64_t from = std::exchange(reclaimFrom, std::numeric_limits<std::uint64_t>::max());
    const auto destroyed = [](const Component* c) { return c->destroyed; };
    ForgetDestroyedComponents();
    EraseFrom(unstarted, from, destroyed);
    EraseFrom(updaters, from, destroyed);
    EraseFrom(pointerHandlers, from, destroyed);
    // Only a component destroyed on its own leaves a hole in a live object.
    if (componentsOfLiveObjectsDestroyed)
        for (auto& o : objects)
            if (!o->destroyed) o->ReclaimDestroyedComponents();
    componentsOfLiveObjectsDestroyed = false;
    EraseFrom(objects, from, [](const std::unique_ptr<GameObject>& o) { return o->destroyed; });
}

void Engine::ForgetDestroyedComponents() {
    // Each destroyed component empties its own slot; the list closes its gaps once
    // they are half of it, so no frame looks through every component of the screen.
    for (Component* c : destroyedComponents) components[c->engineSlot] = nullptr;
    componentGaps += destroyedComponents.size();
    destroyedComponents.clear();
    if (componentGaps * 2 < components.size()) return;
    std::size_t kept = 0;
    for (Component* c : components) {
        if (!c) continue;
        c->engineSlot = static_cast<std::uint32_t>(kept);
        components[kept++] = c;
    }
    components.resize(kept);
    componentGaps = 0;
}

template <class List, class Dead>
void Engine::EraseFrom(List& list, std::uint64_t fromSerial, Dead dead) {
    const auto first = std::lower_bound(list.begin(), list.end(), fromSerial,
                                        [](const auto& entry, std::uint64_t serial) { return entry->serial < serial; });
    list.erase(std::remove_if(first, list.end(), dead), list.end());
}

double Engine::NextFrameDue() const {
    if (scenes.LoadPending() || startsMayBeDue) return gameTime;
    double due = std::numeric_limits<double>::infinity();
    for (const Component* c : updaters) {
        if (c->noUpdate || c->updatesPaused || !c->started || !c->IsActiveAndEnabled()) continue;
        due = std::min(due, c->UpdateDue());
        if (due <= gameTime) return due;
    }
    due = std::min(due, sequences.NextDue(gameTime));
    for (const DelayedDestroy& d : delayedDestroys)
        if (d.object) due = std::min(due, d.deadline);
    return due;
}
