#pragma once

#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

// A slow breathing motion for the welcome screen and the map: the object swells and
// bobs a little for a few breaths after its screen opens, then rests, so a screen that
// waits for the player lets the game sleep. Nothing else depends on it.
class GentleSway : public Component {
public:
    float period = 2.4f;       // seconds per breath
    float swell = 0.04f;       // share of its size
    float bob = 0;             // canvas units up and down
    float phase = 0;           // share of a period, so neighbours do not move as one
    int breaths = 3;           // then it holds still at its rest size
    // The screen needs a new pose this often (the motion is slow); between poses the game
    // may sleep, and the pose still follows game time exactly.
    float poseInterval = 1.0f / 30;

    void Update() override;
    double UpdateDue() const override;

private:
    void Pose(float wave);

    float age = 0;
    double nextPoseDue = 0;
    bool resting = false;
    Vector3 restScale{1, 1, 1};
    Vector3 written{1, 1, 1};
};
