#pragma once

// The few keys the game answers: Back is Escape on a desktop and the back button or
// gesture on a phone. The backend presses a key at any time; the frame that follows sees
// it once, from its pointer phase to its end.
enum class Key { Back };

class KeyInput {
public:
    void Press(Key key);
    bool WasPressed(Key key) const;
    // Pressed and waiting for the next frame.
    bool Pending(Key key) const { return (pending & Bit(key)) != 0; }
    // Called by the engine as a frame's pointer phase begins.
    void BeginFrame();

private:
    static unsigned Bit(Key key) { return 1u << static_cast<unsigned>(key); }

    unsigned pending = 0;
    unsigned thisFrame = 0;
};
