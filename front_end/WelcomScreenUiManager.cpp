#include "front_end/WelcomScreenUiManager.h"

#include "model/Audio.h"
#include "model/Const.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Image.h"
#include "platform/core/SharePlugin.h"

void WelcomScreenUiManager::OnEnable() {
    Audio::OnPauseChange.Subscribe(this, [this](bool isPause) { OnAudioChange(isPause); });
}

void WelcomScreenUiManager::OnDisable() { Audio::OnPauseChange.Unsubscribe(this); }

void WelcomScreenUiManager::OnAudioChange(bool isPause) {
    if (soundButton) soundButton->sprite = isPause ? soundOff : soundOn;
}

void WelcomScreenUiManager::PlayClick() {
    Audio::ClickIfPresent();
    Engine::Get().Scenes().LoadScene(Const::SCENE_LEVEL_SELECTION);
}

void WelcomScreenUiManager::ShareClick() {
    Audio::ClickIfPresent();
    SharePlugin::Share(Const::SHARE_BODY, Const::SHARE_SUBJECT);
}

void WelcomScreenUiManager::RateUsClick() {
    Audio::ClickIfPresent();
    Application::OpenURL(Const::STORE_LINK);
}

void WelcomScreenUiManager::SoundClick() {
    if (Audio* audio = Audio::Instance()) audio->AudioToggle();
}
