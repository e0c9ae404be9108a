#pragma once

#include "model/LevelDatabase.h"
#include "platform/core/AnimationClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <memory>
#include <vector>

class Animator;
class Image;
class Text;

// Describes one level (goal, target, best result) and starts it.
class LevelSelectionDialog : public Component {
public:
    Ref<Text> levelNumber;
    Ref<Text> targetText;
    Ref<Text> yourbestText;
    Ref<Text> targetDescriptionText;
    // Beside the texts above: the goal in the level's own terms and, on the first
    // level of a goal kind, a tip.
    Ref<Text> goalText;
    Ref<Text> tipText;
    std::vector<Ref<Image>> stars;
    Ref<Animator> dialogAnimation;
    AnimationClip openDialog;
    AnimationClip closeDialog;
    LevelDatabasePtr levelDatabase;

    // The dialog created last.
    static LevelSelectionDialog* Instance();

    void Awake() override;

    void OpenDialog();
    void BindiDialog(int levelId);
    void CloseDialog();
    void CloseClick();
    void PlayClick();

    int LevelId() const { return levelId; }

private:
    void ShowGoalLines(const LevelModel& record);
    void PlayState(const AnimationClip& clip);

    int levelId = 0;

    static Ref<LevelSelectionDialog> instance;
};
