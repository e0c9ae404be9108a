/*
 * Fills a dialog with one level's number, goal, target and best result, and starts that level from
 * its Play button. BindiDialog stores the id that PlayClick later looks up, so a level has to be
 * bound before Play means anything; opening and closing only play a clip and leave the bound id
 * alone. The widgets are optional: each is tested before it is written, so a screen may wire up
 * just some of them. The static instance lets other screens, such as the game-over one, reach the
 * dialog.
 */
#include "front_end/LevelSelectionDialog.h"

#include "model/LevelGoalText.h"
#include "model/Audio.h"
#include "model/Const.h"
#include "model/Palette.h"
#include "model/Prefs.h"
#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Image.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"

#include <string>

Ref<LevelSelectionDialog> LevelSelectionDialog::instance;

namespace {
// Replaces the first "{n}" of a pattern with a value.
std::string Fill(std::string pattern, int n, int value) {
    // For n = 0 the marker is "{0}", so Fill("Level : {0}", 0, 12) gives "Level : 12". A pattern
    // without the marker comes back unchanged.
    const std::string marker = "{" + std::to_string(n) + "}";
    const auto at = pattern.find(marker);
    if (at != std::string::npos) pattern.replace(at, marker.size(), std::to_string(value));
    return pattern;
}
}  // namespace

LevelSelectionDialog* LevelSelectionDialog::Instance() { return instance.Get(); }

void LevelSelectionDialog::Awake() { instance = this; }

void LevelSelectionDialog::PlayState(const AnimationClip& clip) {
    if (dialogAnimation) dialogAnimation->Play(clip.name);
}

void LevelSelectionDialog::OpenDialog() {
    Audio::ClickIfPresent();
    PlayState(openDialog);
}

void LevelSelectionDialog::CloseDialog() {
    Audio::ClickIfPresent();
    PlayState(closeDialog);
}

void LevelSelectionDialog::CloseClick() { CloseDialog(); }

void LevelSelectionDialog::BindiDialog(int id) {
    // Stored before the lookup, so an unknown id is kept too: LevelId() reports it and PlayClick
    // fails the same lookup.
    levelId = id;
    const LevelModel* record = levelDatabase ? levelDatabase->Find(id) : nullptr;
    if (!record) {
        // Nothing to describe; Play will refuse to start it.
        Log::Warning("Selection dialog: no level " + std::to_string(id) + " in the catalogue");
        return;
    }
    if (levelNumber) levelNumber->text = Fill("Level : {0}", 0, record->levelId);
    if (targetText) targetText->text = Fill("Target : {0}", 0, record->score1Star);
    if (targetDescriptionText) {
        switch (record->type) {
        case LevelType::TIMER:
            // The inner Fill puts in the score and the outer one the seconds: 500 and 60 give
            // "Reach 500 points within 60 seconds". The inner value is a plain number, so it
            // cannot bring in a second "{1}".
            targetDescriptionText->text =
                Fill(Fill("Reach {0} points within {1} seconds to complete the level!", 0, record->targetScore), 1,
                     record->timeInSeconds);
            break;
        case LevelType::OBSTACLE:
            targetDescriptionText->text = "Clear all the ice ball to complete the level!";
            break;
        case LevelType::MOVES:
            targetDescriptionText->text = Fill("Score {0} points to complete the level!", 0, record->targetScore);
            break;
        case LevelType::SEASHELL:
            targetDescriptionText->text = "Collect all seashells to complete the level!";
            break;
        case LevelType::BUBBLE:
            targetDescriptionText->text = "Fill all glasses to complete the level!";
            break;
        default:
            break;  // unknown kinds keep the description as it was
        }
    }
    ShowGoalLines(*record);
    const int best = Prefs::LevelBestScore(record->levelId);
    const int starCount = Prefs::LevelStars(record->levelId);
    if (yourbestText) yourbestText->text = Fill("Your best : {0}", 0, best);
    // With a count of 2, images 0 and 1 get the earned colour and the rest turn white. The white
    // matters because the dialog is bound again for other levels and would keep their stars.
    for (std::size_t i = 0; i < stars.size(); ++i)
        if (stars[i]) stars[i]->color = static_cast<int>(i) < starCount ? Palette::kStarEarned : Color::White();
}

void LevelSelectionDialog::ShowGoalLines(const LevelModel& record) {
    if (goalText) goalText->text = LevelGoalText::DialogGoal(record);
    if (tipText) tipText->text = levelDatabase ? LevelGoalText::Tip(record, *levelDatabase) : std::string();
}

void LevelSelectionDialog::PlayClick() {
    Audio::ClickIfPresent();
    CloseDialog();
    // The dialog is already closing here, so an unknown level leaves the player on the same screen
    // with only a log line.
    if (!levelDatabase || !levelDatabase->Find(levelId)) {
        Log::Warning("Selection dialog: level " + std::to_string(levelId) + " cannot be played");
        return;
    }
    SceneManager& scenes = Engine::Get().Scenes();
    if (scenes.ActiveName() == Const::SCENE_LEVEL) Prefs::SetInt(Const::PREFS_CURRENT_LEVEL_ID, levelId);
    scenes.LoadSceneInBackground(Const::SCENE_LEVEL);
}
