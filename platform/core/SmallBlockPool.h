#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define TIDEWELL_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TIDEWELL_POOL_OFF 1
#endif
#endif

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

    static void* Allocate(std::size_t size) {
#ifndef TIDEWELL_POOL_OFF
        if (size <= kLargest) {
            FreeBlock*& head = lists.free[ClassOf(size)];
            if (FreeBlock* block = head) {
                head = block->next;
                return block;
            }
        }
#endif
        return AllocateFresh(size);
    }

    static void Release(void* block, std::size_t size) noexcept {
#ifndef TIDEWELL_POOL_OFF
        if (block && size <= kLargest) {
            FreeBlock*& head = lists.free[ClassOf(size)];
            auto* freed = static_cast<FreeBlock*>(block);
            freed->next = head;
            head = freed;
            return;
        }
#else
        (void)size;
#endif
        ReleaseLarge(block);
    }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr std::size_t kClasses = kLargest / kGranule + 1;
    // Plain data, so a block released while the program exits never meets a destroyed
    // pool. Per thread: nothing needs a lock, and a block freed on another thread
    // simply joins that thread's list.
    struct Lists {
        FreeBlock* free[kClasses];
        char* chunk;
        std::size_t chunkLeft;
    };
    static constinit thread_local Lists lists;

    static std::size_t ClassOf(std::size_t size) { return size == 0 ? 1 : (size + kGranule - 1) / kGranule; }
    // A block cut from the current chunk (or a new one), or from operator new.
    static void* AllocateFresh(std::size_t size);
    static void ReleaseLarge(void* block) noexcept;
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
