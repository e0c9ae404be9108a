#pragma once

#include "model/BubbleCount.h"
#include "model/LevelType.h"
#include "model/TargetItemModel.h"
#include "platform/core/Component.h"

#include <string>
#include <vector>

class Level;

// What a goal shows on the level screen; the HUD implements it. The goals only talk
// to this, so levels/ builds and tests without any screen.
class LevelDisplay : public Component {
public:
    // The goal the display follows (its star thresholds, its type).
    virtual void BindLevel(Level* goal) = 0;
    virtual void SetScore(int score) = 0;
    virtual void SetTarget(const std::vector<TargetItemModel>& targetList) = 0;
    virtual void SetTarget(const std::vector<BubbleCount>& targetList) = 0;
    virtual void SetRemaining(int remaining) = 0;
    // The time left, already formatted ("1:05").
    virtual void SetRemainingText(const std::string& text) = 0;
    virtual void SetLevelType(LevelType type) = 0;
    virtual void OnGameWin(int score) = 0;
    virtual void OnGameLose() = 0;
};
