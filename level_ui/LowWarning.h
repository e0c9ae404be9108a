#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class HUD;
class Text;

// Warns when moves or time run low: the counter turns red and throbs, and a short
// beep sounds at each of the last moves and at ten and five seconds left.
class LowWarning : public Component {
public:
    static constexpr int kLowMoves = 3;
    static constexpr float kLowSeconds = 10.0f;
    static constexpr float kThrobTime = 0.6f;

    Ref<HUD> hud;
    Ref<Text> counter;

    // From the HUD whenever the moves left change.
    void MovesLeft(int remaining);
    void Update() override;
    // Due while the counter throbs and through a timed level's last seconds.
    double UpdateDue() const override;

    bool Warned() const { return warned; }

private:
    void Warn();
    void TimeLeft(float seconds);

    bool warned = false;
    float throb = 0;
    int beepedAtSecond = -1;
};
