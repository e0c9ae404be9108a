/*
 * Answers the welcome screen's buttons and keeps the sound icon in step with the audio state.
 * SoundClick does not touch the icon; it changes only when OnPauseChange fires, which this
 * component hears between OnEnable and OnDisable.
 */
#include "front_end/WelcomScreenUiManager.h"

#include "model/Audio.h"
#include "model/Const.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Image.h"
#include "platform/core/Log.h"
#include "platform/core/SharePlugin.h"

void WelcomScreenUiManager::OnEnable() {
    Audio::OnPauseChange.Subscribe(this, [this](bool isPause) { OnAudioChange(isPause); });
}

// The subscribed handler captures this, so it must not outlive the component's enabled time.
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
    if (ExternalOpenAllowed(lastShare, "Share")) SharePlugin::Share(Const::SHARE_BODY, Const::SHARE_SUBJECT);
}

void WelcomScreenUiManager::RateUsClick() {
    Audio::ClickIfPresent();
    if (ExternalOpenAllowed(lastRate, "Rate us")) Application::OpenURL(Const::STORE_LINK);
}

// Share and Rate pass their own stamps, so one does not block the other. A refused press leaves
// the stamp alone: after an open at 10.0 s, a press at 11.5 is ignored and one at 12.0 opens.
// Stamps start at minus the pause, so a press at time 0 passes.
bool WelcomScreenUiManager::ExternalOpenAllowed(double& lastOpen, const char* what) {
    const double now = Engine::Get().UnscaledTime();
    if (now - lastOpen < kExternalOpenPause) {
        Log::Info(std::string("Welcome screen: ") + what + " pressed again within " +
                  std::to_string(static_cast<int>(kExternalOpenPause)) + " s; ignored");
        return false;
    }
    lastOpen = now;
    return true;
}

void WelcomScreenUiManager::SoundClick() {
    if (Audio* audio = Audio::Instance()) audio->AudioToggle();
}
