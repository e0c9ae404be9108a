#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class HUD;
class Text;

// The HUD line that says what the goal still needs ("Ice balls left: 12"). It reads
// the goal each frame and rewrites its text only when a count changed.
class GoalCounter : public Component {
public:
    Ref<HUD> hud;
    Ref<Text> text;

    void Update() override;
    // Due only when the goal's counts differ from the text shown.
    double UpdateDue() const override;

private:
    int shownDone = -1;
    int shownTotal = -1;
};
