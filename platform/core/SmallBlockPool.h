#pragma once

#include <cstddef>

// Memory for the engine's many small, short-lived things: scene objects, components,
// life tokens, sequences and their coroutine frames. A board makes and destroys pieces
// and effects on every move; their blocks go on a free list by size and are handed out
// again, which costs a few instructions where the general allocator sorted and merged
// its bins. Blocks are never given back to the system. Sizes above kLargest, and every
// size in a sanitizer build (which must see each block come and go), use operator new.
class SmallBlockPool {
public:
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kLargest = 1024;

    static void* Allocate(std::size_t size);
    static void Release(void* block, std::size_t size) noexcept;
};

// A standard allocator over the pool, for the small lists every object keeps.
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(SmallBlockPool::Allocate(n * sizeof(T))); }
    void deallocate(T* block, std::size_t n) noexcept { SmallBlockPool::Release(block, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept { return true; }
};
