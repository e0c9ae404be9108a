#pragma once

#include "platform/core/LifeToken.h"

// Base of scene objects and components: owns the token that weak references watch.
class EngineObject {
public:
    EngineObject() : life(std::make_shared<LifeToken>()) {}
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;
    virtual ~EngineObject() { life->alive = false; }

    const LifeTokenPtr& Life() const { return life; }
    bool IsDestroyed() const { return !life->alive; }

protected:
    void MarkDestroyed() { life->alive = false; }

private:
    LifeTokenPtr life;
};
