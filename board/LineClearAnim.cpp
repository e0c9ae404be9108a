/*
 * Schedules its object's removal after the clip's length, or after zero without a clip.
 */
#include "board/LineClearAnim.h"

#include "platform/core/Engine.h"

void LineClearAnim::Start() { Engine::Get().Destroy(&Object(), clearAnimation ? clearAnimation->length : 0); }
