/*
 * Handles the level screen's home and sound buttons. The sound click only calls AudioToggle, and
 * the icon is set from the Audio::OnPauseChange callback.
 */
#include "level_ui/LevelScreenUIManager.h"

#include "model/Audio.h"
#include "model/Const.h"
#include "platform/core/Engine.h"
#include "platform/core/Image.h"

void LevelScreenUIManager::OnEnable() {
    Audio::OnPauseChange.Subscribe(this, [this](bool isPause) { OnAudioChange(isPause); });
}

// The subscribed lambda holds a raw this, so the subscription must not outlive the component.
void LevelScreenUIManager::OnDisable() { Audio::OnPauseChange.Unsubscribe(this); }

void LevelScreenUIManager::OnAudioChange(bool isPause) {
    if (soundButton) soundButton->sprite = isPause ? soundOff : soundOn;
}

void LevelScreenUIManager::HomeClick() {
    Audio::ClickIfPresent();
    // The welcome screen must not start frozen if this was pressed while paused.
    Engine::Get().SetTimeScale(1);
    Engine::Get().Scenes().LoadScene(Const::SCENE_WELCOME);
}

void LevelScreenUIManager::SoundClick() {
    if (Audio* audio = Audio::Instance()) audio->AudioToggle();
}
