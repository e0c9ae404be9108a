/*
 * Hands its object to the engine for delayed destruction at Start.
 */
#include "board/SelfDestroy.h"

#include "platform/core/Engine.h"

void SelfDestroy::Start() { Engine::Get().Destroy(&Object(), time); }
