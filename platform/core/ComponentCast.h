#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

// A checked downcast for component lookups. dynamic_cast walks the class hierarchy
// comparing type names, and GetComponent runs it over every component of an object
// many times a frame; whether an object of one dynamic type is a T never changes, so
// that answer is worked out once per type and the cast itself is a static one.
// The answers sit in a small open-addressed table per T: a lookup is a shift, a mask
// and a compare or two, where a hash map spent a division and a node chase.
template <class T, class Base>
bool IsComponentKind(Base* object) {
    struct Answer {
        const std::type_info* type;
        bool is;
    };
    constexpr std::size_t kSlots = 64;  // a power of two, well above the kinds of component
    thread_local Answer answers[kSlots] = {};
    const std::type_info* type = &typeid(*object);
    std::size_t slot = (reinterpret_cast<std::uintptr_t>(type) >> 4) & (kSlots - 1);
    for (std::size_t probe = 0; probe < kSlots; ++probe, slot = (slot + 1) & (kSlots - 1)) {
        Answer& a = answers[slot];
        if (a.type == type) return a.is;
        if (!a.type) {
            a = {type, dynamic_cast<T*>(object) != nullptr};
            return a.is;
        }
    }
    return dynamic_cast<T*>(object) != nullptr;  // table full: ask every time
}

template <class T, class Base>
T* ComponentCast(Base* object) {
    if (!object) return nullptr;
    if constexpr (std::is_same_v<std::remove_cv_t<T>, std::remove_cv_t<Base>>) {
        return object;
    } else if constexpr (std::is_base_of_v<Base, T> && std::is_polymorphic_v<Base>) {
        return IsComponentKind<T>(object) ? static_cast<T*>(object) : nullptr;
    } else {
        // Casts across the hierarchy (to an interface) keep the full check.
        return dynamic_cast<T*>(object);
    }
}
