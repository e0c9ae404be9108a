#pragma once

#include "platform/core/LifeToken.h"
#include "platform/core/SmallBlockPool.h"

#include <cstddef>

// Base of scene objects and components: owns the token that weak references watch.
class EngineObject {
public:
    EngineObject() : life(LifeTokenPtr::Make()) {}
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;
    virtual ~EngineObject() { life->alive = false; }

    // Objects and components come and go by the hundred each move: their memory is
    // pooled by size (the deleting destructor passes the most derived class's size).
    static void* operator new(std::size_t size) { return SmallBlockPool::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { SmallBlockPool::Release(block, size); }

    const LifeTokenPtr& Life() const { return life; }
    bool IsDestroyed() const { return !life->alive; }

protected:
    void MarkDestroyed() { life->alive = false; }

private:
    LifeTokenPtr life;
};
