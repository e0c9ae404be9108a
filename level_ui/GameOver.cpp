/*
 * Shows the result of a level and handles its Replay, Done and Next buttons. ShowWin and ShowLose
 * fill the same screen and each hides the other's parts without turning anything back on. After a
 * win the ShowStars sequence lights the stars one by one and reveals the score last. Next does not
 * load a level itself; it hands the following id to the LevelSelectionDialog on the same screen.
 */
#include "level_ui/GameOver.h"

#include "model/Audio.h"
#include "model/Const.h"
#include "model/Palette.h"
#include "front_end/LevelSelectionDialog.h"
#include "model/Prefs.h"
#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Image.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"

namespace {
constexpr float kStarStep = 0.5f;

void ReleaseUnusedAssets() {
    if (auto& unload = Engine::Get().unloadUnusedAssets) unload();
}

// Whether the level after the current one is in the catalogue the screen's dialog shows.
// Without a dialog or a catalogue there is nothing to tell, so Next stays as laid out.
bool NextLevelExists() {
    LevelSelectionDialog* dialog = LevelSelectionDialog::Instance();
    if (!dialog || !dialog->levelDatabase) return true;
    const int id = Prefs::GetInt(Const::PREFS_CURRENT_LEVEL_ID, 0);
    // The next level is simply id + 1, so ids have to run without gaps: if 8 is missing, level 7
    // counts as the last one.
    return dialog->levelDatabase->Find(id + 1) != nullptr;
}
}  // namespace

void GameOver::ShowLose(const std::string& msg) {
    if (screenParent) screenParent->SetActive(true);
    if (scoreParent) scoreParent->SetActive(false);
    if (nextButton) nextButton->SetActive(false);
    if (looseText) looseText->text = msg;
    PlayEntryAnimation();
}

void GameOver::ShowMissing(const std::string& detail) {
    if (missingText) missingText->text = detail;
}

void GameOver::ShowWin(int score, int starCount) {
    if (screenParent) screenParent->SetActive(true);
    if (looseTextParent) looseTextParent->SetActive(false);
    if (scoreText) {
        scoreText->text = std::to_string(score);
        // The text is filled now but kept hidden until ShowStars has gone through the stars.
        scoreText->SetEnabled(false);
    }
    // After the last level there is no next one to offer.
    if (nextButton && !NextLevelExists()) nextButton->SetActive(false);
    PlayEntryAnimation();
    StartSequence(ShowStars(starCount));
}

void GameOver::PlayEntryAnimation() {
    if (Animator* animator = Object().GetComponent<Animator>()) animator->Play("GameOver");
}

// With three images and a count of 2, stars light at 0.5 and 1.0 s, the third turns white at 1.5 s
// and the score appears at 2.0 s.
Sequence GameOver::ShowStars(int starCount) {
    co_await Wait(kStarStep);
    // A count above the number of images skips the stars, and the score shows after the first
    // wait.
    if (starCount <= static_cast<int>(stars.size())) {
        for (std::size_t i = 0; i < stars.size(); ++i) {
            const int index = static_cast<int>(i);
            if (index < starCount) {
                if (stars[i]) stars[i]->color = Palette::kStarEarned;
                if (Audio* audio = Audio::Instance()) audio->Star(index);
            } else if (stars[i]) {
                stars[i]->color = Color::White();
            }
            co_await Wait(kStarStep);
        }
    }
    if (scoreText) scoreText->SetEnabled(true);
}

void GameOver::OnReplayClick() {
    ReleaseUnusedAssets();
    Audio::ClickIfPresent();
    // Reloads the scene that is already active; the stored level id is untouched, so the same
    // level is meant.
    Engine::Get().Scenes().LoadScene(Engine::Get().Scenes().ActiveName());
}

void GameOver::OnDoneClick() {
    ReleaseUnusedAssets();
    Audio::ClickIfPresent();
    Engine::Get().Scenes().LoadScene(Const::SCENE_LEVEL_SELECTION);
}

void GameOver::OnNextClick() {
    ReleaseUnusedAssets();
    Audio::ClickIfPresent();
    const int id = Prefs::GetInt(Const::PREFS_CURRENT_LEVEL_ID, 0);
    LevelSelectionDialog* dialog = LevelSelectionDialog::Instance();
    if (!dialog) {
        Log::Warning("Next: no selection dialog on this screen");
        return;
    }
    // NextLevelExists answers true when there is no dialog, so the null test above has to come
    // first.
    if (!NextLevelExists()) {
        Log::Warning("Next: level " + std::to_string(id + 1) + " is not in the catalogue");
        return;
    }
    dialog->OpenDialog();
    // This only offers the level: the stored id stays as it is here, and starting is left to the
    // dialog's PlayClick, which uses the id bound now.
    dialog->BindiDialog(id + 1);
}
