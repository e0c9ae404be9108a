#pragma once

#include "platform/core/LifeToken.h"

#include <cstddef>
#include <memory>
#include <type_traits>

// A weak reference to a scene object or component. It reads as empty once its
// object has been destroyed, even if the memory has not been reclaimed yet.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) {
            ptr = object;
            token = object->Life();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr(other.Get()), token(other.Get() ? other.Get()->Life() : nullptr) {}

    T* Get() const { return token && token->alive ? ptr : nullptr; }
    bool alive() const { return token && token->alive; }
    explicit operator bool() const { return alive(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    void Reset() {
        ptr = nullptr;
        token.reset();
    }

    // Two references are equal when they name the same live object, or are both empty.
    template <class U>
    bool operator==(const Ref<U>& other) const { return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get()); }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    T* ptr = nullptr;
    LifeTokenPtr token;
};
