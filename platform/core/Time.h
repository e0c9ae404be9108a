/*
 * Forwards each call to the engine that Engine::Get returns at that moment; nothing is cached
 * here, so a changed engine shows at once.
 */
#pragma once

#include "platform/core/Engine.h"

// Game code's view of the current engine's clock.
class Time {
public:
    static float DeltaTime() { return Engine::Get().DeltaTime(); }
    static float UnscaledDeltaTime() { return Engine::Get().UnscaledDeltaTime(); }
    static double Now() { return Engine::Get().GameTime(); }
    static float TimeScale() { return Engine::Get().TimeScale(); }
    static void SetTimeScale(float scale) { Engine::Get().SetTimeScale(scale); }
};
