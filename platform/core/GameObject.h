#pragma once

#include "platform/core/Component.h"
#include "platform/core/ComponentCast.h"
#include "platform/core/EngineObject.h"
#include "platform/core/SmallBlockPool.h"
#include "platform/core/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A scene object: name, tag, active flag, transform and the components it owns.
// Created through Engine (CreateObject, Instantiate, scene builders), never with new.
class GameObject : public EngineObject {
public:
    // An object's components, in the order they were added (pooled: most objects hold few).
    using ComponentList = std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>>;

    GameObject(std::string name_, std::uint64_t serial_);
    ~GameObject() override;

    std::string name;
    std::string tag;

    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }
    std::uint64_t Serial() const { return serial; }
    // Set by Engine::DontDestroyOnLoad on the root of a tree that survives scene loads.
    bool KeptAcrossLoads() const { return keepAcrossLoads; }

    bool ActiveSelf() const { return activeSelf; }
    // Asked for every component every frame; the walk up runs once per change.
    bool ActiveInHierarchy() const { return activeKnown ? cachedActive : WorkOutActive(); }
    // An active flag, a parent or a destroy changed here. Only this object and those
    // below it can answer ActiveInHierarchy differently, so only their answers go.
    void ForgetActiveBelow();
    // Deactivating runs OnDisable and stops the sequences of the whole subtree.
    void SetActive(bool active);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        raw->kind = ComponentKind::Of<T>();
        Attach(std::move(component));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (!c->destroyed)
                if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components)
            if (!c->destroyed)
                if (auto* t = ComponentCast<T>(c.get())) found.push_back(t);
        return found;
    }

    // Searches this object, then its children depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform.Children())
            if (T* t = child->GetGameObject()->template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform; t; t = t->Parent())
            if (T* c = t->GetGameObject()->template GetComponent<T>()) return c;
        return nullptr;
    }

    const ComponentList& Components() const { return components; }

    // A descendant found by a path of names separated by '/', relative to this object.
    GameObject* FindChild(const std::string& path) const;

private:
    friend class Engine;
    void Attach(std::unique_ptr<Component> component);
    void ReclaimDestroyedComponents();
    bool WorkOutActive() const;

    Transform transform;
    ComponentList components;
    std::uint64_t serial;
    bool activeSelf = true;
    mutable bool cachedActive = false;
    mutable bool activeKnown = false;
    bool destroyed = false;
    bool keepAcrossLoads = false;
    // Components of this object left the start pass or the update walk while it was
    // inactive; the next change to its activity puts them back.
    bool componentsParked = false;
};

// Asked of every component every frame; defined here, where the object is known.
inline bool Component::IsActiveAndEnabled() const {
    return !destroyed && enabled && awoken && gameObject->ActiveInHierarchy();
}

template <class T>
T* Component::GetComponent() const {
    return gameObject ? gameObject->GetComponent<T>() : nullptr;
}
