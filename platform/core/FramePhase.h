#pragma once

// The phases of one frame, in the order Engine::Step runs them.
enum class FramePhase {
    Idle = 0,        // between frames
    SceneLoad = 1,   // apply a pending scene load; send the after-load notification
    Start = 2,       // Start() of every component not started yet, in creation order
    Pointer = 3,     // pointer input: UI first; piece events only where no UI element is hit
    Update = 4,      // Update() of every active component, in creation order
    Sequences = 5,   // resume sequences waiting for the next frame or whose Wait ran out
    Draw = 6,        // the backend draws
    EndOfFrame = 7,  // resume sequences waiting for the end of the frame
    Cleanup = 8,     // delayed destroys that are due; reclaim destroyed objects
};
