#pragma once

#include <algorithm>
#include <vector>

// Live components of one kind, in creation order, for per-frame walks that must not
// search every object. A component adds itself when it wakes and leaves when destroyed.
template <class T>
class ComponentRegistry {
public:
    static void Add(T* component) { List().push_back(component); }
    static void Remove(T* component) { std::erase(List(), component); }
    static const std::vector<T*>& All() { return List(); }

private:
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }
};
