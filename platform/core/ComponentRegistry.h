#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Live components of one kind, in creation order, for per-frame walks that must not
// search every object. A component adds itself when it wakes and leaves when destroyed.
// Leaving is constant time: the component remembers its slot, which is emptied, and
// the list closes its gaps when next read (or once half of it is gaps). A component
// class belongs to one registry at most (the slot is kept on the component).
template <class T>
class ComponentRegistry {
public:
    static void Add(T* component) {
        Registry& r = Get();
        if (r.gaps > 0 && r.gaps * 2 >= r.list.size()) Compact(r);
        component->registrySlot = static_cast<std::uint32_t>(r.list.size());
        r.list.push_back(component);
    }
    static void Remove(T* component) {
        Registry& r = Get();
        const std::size_t slot = component->registrySlot;
        if (slot >= r.list.size() || r.list[slot] != component) return;
        r.list[slot] = nullptr;
        ++r.gaps;
    }
    static const std::vector<T*>& All() {
        Registry& r = Get();
        if (r.gaps > 0) Compact(r);
        return r.list;
    }

private:
    struct Registry {
        std::vector<T*> list;
        std::size_t gaps = 0;
    };
    static Registry& Get() {
        static Registry registry;
        return registry;
    }
    static void Compact(Registry& r) {
        std::size_t kept = 0;
        for (T* c : r.list) {
            if (!c) continue;
            c->registrySlot = static_cast<std::uint32_t>(kept);
            r.list[kept++] = c;
        }
        r.list.resize(kept);
        r.gaps = 0;
    }
};
