#pragma once

#include "levels/LevelDisplay.h"
#include "model/BubbleCount.h"
#include "model/LevelDatabase.h"
#include "model/LevelType.h"
#include "model/TargetItemModel.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <memory>
#include <string>
#include <vector>

class GameObject;
class GameOver;
class Image;
class Level;
class LowWarning;
class Text;

// The level screen's heads-up display: score, star marks, progress bar, moves or
// time left, and the goal panels. Stores a won result and opens the overlays.
class HUD : public LevelDisplay {
public:
    LevelDatabasePtr levelDatabase;
    Ref<Level> level;
    Ref<GameOver> gameOver;
    Ref<GameObject> background;
    // The frame of the goal panels: only seashell and glass goals have entries to show.
    Ref<GameObject> goalPanel;
    Ref<Text> remainingText;
    Ref<Text> remainingSubtext;
    Ref<Text> scoreText;
    std::vector<Ref<Image>> stars;
    Ref<LowWarning> lowWarning;
    Ref<Image> progress;

    void Start() override;

    void BindLevel(Level* goal) override;
    void SetScore(int score) override;
    void SetTarget(const std::vector<TargetItemModel>& targetList) override;
    void SetTarget(const std::vector<BubbleCount>& targetList) override;
    void SetRemaining(int remaining) override;
    void SetRemainingText(const std::string& text) override;
    void SetLevelType(LevelType type) override;
    void OnGameWin(int score) override;
    void OnGameLose() override;

    int StarIdx() const { return starIdx; }
    // The playing level's score target from its record; 0 without one.
    int TargetScore() const;

private:
    void FitCamera();
    void LightStars(int count);
    void PlaceStars();
    void saveScore(int newScore);

    int starIdx = 0;
};
