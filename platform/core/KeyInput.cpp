/*
 * Gathers presses as bits, then shows them for one frame.
 */
#include "platform/core/KeyInput.h"

void KeyInput::Press(Key key) { pending |= Bit(key); }

bool KeyInput::WasPressed(Key key) const { return (thisFrame & Bit(key)) != 0; }

void KeyInput::BeginFrame() {
    thisFrame = pending;
    pending = 0;
}
