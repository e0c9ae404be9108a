#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

// A small number for each concrete component class, handed out the first time one
// is added (AddComponent knows the exact class). 0: not known (made some other way).
class ComponentKind {
public:
    static constexpr std::uint32_t kUnknown = 0;
    // Kinds below this have their cast answers in a plain array.
    static constexpr std::uint32_t kIndexed = 256;

    template <class T>
    static std::uint32_t Of() {
        static const std::uint32_t kind = Next();
        return kind;
    }

private:
    static std::uint32_t Next() {
        static std::atomic<std::uint32_t> last{kUnknown};
        return ++last;
    }
};

// A checked downcast for component lookups. dynamic_cast walks the class hierarchy
// comparing type names, and GetComponent runs it over every component of an object
// many times a frame; whether an object of one dynamic type is a T never changes, so
// that answer is worked out once per type and the cast itself is a static one.
// A component's kind number indexes the answers directly (inline: a load and a test);
// one of unknown kind looks its type up in a small open-addressed table per T.
template <class T>
struct KindAnswers {
    static std::int8_t& For(std::uint32_t kind) {
        thread_local std::int8_t byKind[ComponentKind::kIndexed] = {};  // 0 unknown, 1 yes, -1 no
        return byKind[kind];
    }
};

template <class T, class Base>
[[gnu::noinline]] bool LearnComponentKind(Base* object) {
    const std::uint32_t kind = object->Kind();
    if (kind != ComponentKind::kUnknown && kind < ComponentKind::kIndexed) {
        const bool is = dynamic_cast<T*>(object) != nullptr;
        KindAnswers<T>::For(kind) = is ? 1 : -1;
        return is;
    }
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
inline bool IsComponentKind(Base* object) {
    const std::uint32_t kind = object->Kind();
    if (kind != ComponentKind::kUnknown && kind < ComponentKind::kIndexed) {
        if (const std::int8_t known = KindAnswers<T>::For(kind)) return known > 0;
    }
    return LearnComponentKind<T>(object);
}

// A cast across the hierarchy (to an interface such as PointerHandler). Within one
// complete type the interface sits at a fixed distance from the component, so that
// distance is worked out once per kind.
template <class T, class Base>
T* CrossCast(Base* object) {
    const std::uint32_t kind = object->Kind();
    if (kind == ComponentKind::kUnknown || kind >= ComponentKind::kIndexed) return dynamic_cast<T*>(object);
    struct Answer {
        std::ptrdiff_t offset;
        std::int8_t is;  // 0 unknown, 1 yes, -1 no
    };
    using Bytes = std::conditional_t<std::is_const_v<Base>, const char, char>;
    thread_local Answer byKind[ComponentKind::kIndexed] = {};
    Answer& a = byKind[kind];
    if (a.is == 0) {
        T* cast = dynamic_cast<T*>(object);
        a.is = cast ? 1 : -1;
        if (cast) a.offset = reinterpret_cast<Bytes*>(cast) - reinterpret_cast<Bytes*>(object);
    }
    return a.is > 0 ? reinterpret_cast<T*>(reinterpret_cast<Bytes*>(object) + a.offset) : nullptr;
}

template <class T, class Base>
T* ComponentCast(Base* object) {
    if (!object) return nullptr;
    if constexpr (std::is_same_v<std::remove_cv_t<T>, std::remove_cv_t<Base>>) {
        return object;
    } else if constexpr (std::is_base_of_v<Base, T> && std::is_polymorphic_v<Base>) {
        return IsComponentKind<T>(object) ? static_cast<T*>(object) : nullptr;
    } else {
        return CrossCast<T>(object);
    }
}
