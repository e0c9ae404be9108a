#pragma once

#include "platform/core/Engine.h"

#include <cstdint>

// The frame in which an object made now takes its Start step: this one while its Start
// phase is still to come, else the next. Effects that are reused instead of made start
// in the same frame a new one would.
inline std::uint64_t FirstStartFrame() {
    const Engine& engine = Engine::Get();
    const FramePhase phase = engine.Phase();
    const bool startToCome = phase == FramePhase::SceneLoad || phase == FramePhase::Start;
    return engine.FrameCount() + (startToCome ? 0 : 1);
}
