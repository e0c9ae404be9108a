#pragma once

#include <type_traits>
#include <typeinfo>
#include <unordered_map>

// A checked downcast for component lookups. dynamic_cast walks the class hierarchy
// comparing type names, and GetComponent runs it over every component of an object
// many times a frame; whether an object of one dynamic type is a T never changes, so
// that answer is worked out once per type and the cast itself is a static one.
template <class T, class Base>
T* ComponentCast(Base* object) {
    if (!object) return nullptr;
    if constexpr (std::is_same_v<std::remove_cv_t<T>, std::remove_cv_t<Base>>) {
        return object;
    } else if constexpr (std::is_base_of_v<Base, T> && std::is_polymorphic_v<Base>) {
        thread_local std::unordered_map<const std::type_info*, bool> isKind;
        const auto [entry, added] = isKind.try_emplace(&typeid(*object), false);
        if (added) entry->second = dynamic_cast<T*>(object) != nullptr;
        return entry->second ? static_cast<T*>(object) : nullptr;
    } else {
        // Casts across the hierarchy (to an interface) keep the full check.
        return dynamic_cast<T*>(object);
    }
}
