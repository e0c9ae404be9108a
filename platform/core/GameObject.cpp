/*
 * Works out whether a scene object is active and keeps its component list. The activity answer is
 * found by asking upwards through the parents, then cached; a change drops cached answers
 * downwards, and SetActive compares the answers before and after to decide whether the engine must
 * act on the subtree.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"

#include <algorithm>

GameObject::GameObject(std::string name_, std::uint64_t serial_)
    : name(std::move(name_)), transform(*this), serial(serial_) {}

GameObject::~GameObject() = default;

// An object destroyed or switched off itself answers false without asking its parent, so that
// answer holds whatever changes above it.
bool GameObject::WorkOutActive() const {
    const Transform* parent = transform.Parent();
    cachedActive = !destroyed && activeSelf && (!parent || parent->GetGameObject()->ActiveInHierarchy());
    activeKnown = true;
    return cachedActive;
}

void GameObject::ForgetActiveBelow() {
    if (Engine* engine = Engine::TryGet()) {
        engine->ComponentsMayStart();
        // Comes before the early return below, so parked components return even when no answer is
        // cached.
        if (componentsParked) engine->Unpark(*this);
    }
    // An unknown answer has unknown ones below it already (they were asked through it).
    if (!activeKnown) return;
    activeKnown = false;
    for (Transform* child : transform.Children()) child->GetGameObject()->ForgetActiveBelow();
}

void GameObject::SetActive(bool active) {
    if (activeSelf == active || destroyed) return;
    const bool wasActive = ActiveInHierarchy();
    activeSelf = active;
    ForgetActiveBelow();
    const bool nowActive = ActiveInHierarchy();
    // Switching on a child under an inactive parent gives false both times, so the engine is not
    // called.
    if (wasActive == nowActive) return;
    Engine& engine = Engine::Get();
    if (nowActive)
        engine.ActivateSubtree(*this);
    else
        engine.DeactivateSubtree(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject = this;
    components.push_back(std::move(component));
    Engine::Get().RegisterComponent(raw);
}

void GameObject::ReclaimDestroyedComponents() {
    std::erase_if(components, [](const std::unique_ptr<Component>& c) { return c->destroyed; });
}

// For "a/b" the loop finds "a", then "b" below it; a missing step gives nullptr.
GameObject* GameObject::FindChild(const std::string& path) const {
    const Transform* current = &transform;
    std::size_t start = 0;
    while (current && start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        current = current->Find(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return current ? current->GetGameObject() : nullptr;
}
