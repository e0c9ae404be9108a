/*
 * Freezes the engine's time scale at 0 while the dialog is open and puts it back to 1 on resume or
 * on leaving for level selection. The sound icon follows Audio::OnPauseChange, which is subscribed
 * to only between OnEnable and OnDisable; the sound click itself just asks Audio to toggle.
 */
#include "level_ui/GamePause.h"

#include "model/Audio.h"
#include "model/Const.h"
#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Image.h"

void GamePause::OnEnable() {
    Audio::OnPauseChange.Subscribe(this, [this](bool isPause) { OnAudioChange(isPause); });
}

void GamePause::OnDisable() { Audio::OnPauseChange.Unsubscribe(this); }

void GamePause::OnAudioChange(bool isPause) {
    if (soundButton) soundButton->sprite = isPause ? soundOff : soundOn;
}

void GamePause::ShowPaseDialog() {
    Engine::Get().SetTimeScale(0);
    if (screenParent) screenParent->SetActive(true);
    if (Animator* animator = Object().GetComponent<Animator>()) animator->Play("GameOver");
}

void GamePause::HidePauseDialog() {
    Engine::Get().SetTimeScale(1);
    if (Animator* animator = Object().GetComponent<Animator>()) animator->Play("CloseDialog");
}

void GamePause::OnPauseClick() {
    Audio::ClickIfPresent();
    ShowPaseDialog();
}

void GamePause::OnPlayClick() {
    Audio::ClickIfPresent();
    HidePauseDialog();
}

void GamePause::OnHomeClick() {
    // The time scale belongs to the engine, not to this scene, so level selection would otherwise
    // begin with time stopped.
    Engine::Get().SetTimeScale(1);
    Audio::ClickIfPresent();
    Engine::Get().Scenes().LoadScene(Const::SCENE_LEVEL_SELECTION);
}

void GamePause::OnSoundClick() {
    if (Audio* audio = Audio::Instance()) audio->AudioToggle();
}
