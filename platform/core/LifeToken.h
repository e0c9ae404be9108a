#pragma once

#include "platform/core/SmallBlockPool.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

// Shared between a scene object (or component) and every weak reference to it.
// Cleared when the object is destroyed, so references read as empty for good.
struct LifeToken {
    std::uint32_t holders = 1;
    bool alive = true;

    static void* operator new(std::size_t size) { return SmallBlockPool::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { SmallBlockPool::Release(block, size); }
};

// An owning handle to a life token, counted without atomics: scene objects and their
// references live on the game's thread only. References are copied all the time (every
// Ref<T> taken or passed by value), and an atomic count made each copy a locked add.
class LifeTokenPtr {
public:
    LifeTokenPtr() = default;
    LifeTokenPtr(std::nullptr_t) {}
    static LifeTokenPtr Make() {
        LifeTokenPtr made;
        made.token = new LifeToken;
        return made;
    }
    LifeTokenPtr(const LifeTokenPtr& other) : token(other.token) {
        if (token) ++token->holders;
    }
    LifeTokenPtr(LifeTokenPtr&& other) noexcept : token(std::exchange(other.token, nullptr)) {}
    LifeTokenPtr& operator=(const LifeTokenPtr& other) {
        LifeTokenPtr copy(other);
        std::swap(token, copy.token);
        return *this;
    }
    LifeTokenPtr& operator=(LifeTokenPtr&& other) noexcept {
        LifeTokenPtr taken(std::move(other));
        std::swap(token, taken.token);
        return *this;
    }
    ~LifeTokenPtr() { reset(); }

    void reset() {
        if (token && --token->holders == 0) delete token;
        token = nullptr;
    }
    LifeToken* get() const { return token; }
    LifeToken* operator->() const { return token; }
    explicit operator bool() const { return token != nullptr; }

private:
    LifeToken* token = nullptr;
};
