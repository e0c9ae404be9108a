/*
 * Supplies blocks when a free list is empty: small ones are cut in order from the thread's chunk,
 * the rest come from operator new.
 */
#include "platform/core/SmallBlockPool.h"

#include <new>

constinit thread_local SmallBlockPool::Lists SmallBlockPool::lists{};

void* SmallBlockPool::AllocateFresh(std::size_t size) {
#ifndef TIDEWELL_POOL_OFF
    if (size <= kLargest) {
        constexpr std::size_t kChunkBytes = 64 * 1024;
        // Rounds up to whole granules: 20 bytes are class 2, so 32 are cut and the chunk pointer
        // stays 16-byte aligned.
        const std::size_t bytes = ClassOf(size) * kGranule;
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

void SmallBlockPool::ReleaseLarge(void* block) noexcept { ::operator delete(block); }
