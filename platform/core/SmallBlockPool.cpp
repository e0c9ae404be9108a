#include "platform/core/SmallBlockPool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TIDEWELL_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TIDEWELL_POOL_OFF 1
#endif
#endif

#ifndef TIDEWELL_POOL_OFF
namespace {

struct FreeBlock {
    FreeBlock* next;
};

constexpr std::size_t kClasses = SmallBlockPool::kLargest / SmallBlockPool::kGranule + 1;
constexpr std::size_t kChunkBytes = 64 * 1024;

// Plain data, so a block released while the program exits never meets a destroyed pool.
// Per thread: nothing needs a lock, and a block freed on another thread simply joins
// that thread's list.
struct Lists {
    FreeBlock* free[kClasses];
    char* chunk;
    std::size_t chunkLeft;
};
thread_local Lists lists{};

std::size_t ClassOf(std::size_t size) { return (size + SmallBlockPool::kGranule - 1) / SmallBlockPool::kGranule; }

}  // namespace
#endif

void* SmallBlockPool::Allocate(std::size_t size) {
#ifndef TIDEWELL_POOL_OFF
    if (size <= kLargest) {
        const std::size_t sizeClass = ClassOf(size == 0 ? 1 : size);
        if (FreeBlock* block = lists.free[sizeClass]) {
            lists.free[sizeClass] = block->next;
            return block;
        }
        const std::size_t bytes = sizeClass * kGranule;
        if (lists.chunkLeft < bytes) {
            // The tail of the old chunk is too small for this class; it stays unused.
            lists.chunk = static_cast<char*>(::operator new(kChunkBytes));
            lists.chunkLeft = kChunkBytes;
        }
        void* block = lists.chunk;
        lists.chunk += bytes;
        lists.chunkLeft -= bytes;
        return block;
    }
#endif
    return ::operator new(size);
}

void SmallBlockPool::Release(void* block, std::size_t size) noexcept {
    if (!block) return;
#ifndef TIDEWELL_POOL_OFF
    if (size <= kLargest) {
        const std::size_t sizeClass = ClassOf(size == 0 ? 1 : size);
        auto* freed = static_cast<FreeBlock*>(block);
        freed->next = lists.free[sizeClass];
        lists.free[sizeClass] = freed;
        return;
    }
#endif
    ::operator delete(block, size);
}
