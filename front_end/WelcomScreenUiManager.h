#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sprite.h"

class Image;

// The welcome screen's Play, Share, Rate us and sound buttons.
class WelcomScreenUiManager : public Component {
public:
    Ref<Image> soundButton;
    Sprite soundOn;
    Sprite soundOff;

    void OnEnable() override;
    void OnDisable() override;

    void PlayClick();
    void ShareClick();
    void RateUsClick();
    void SoundClick();

    // Share and Rate hand over to another app; a click storm must not start it again
    // and again, so each ignores presses this soon after its last one (real time).
    static constexpr double kExternalOpenPause = 2.0;

private:
    void OnAudioChange(bool isPause);
    // False (and a log line) when `lastOpen` is less than the pause ago; else stamps it.
    static bool ExternalOpenAllowed(double& lastOpen, const char* what);

    double lastShare = -kExternalOpenPause;
    double lastRate = -kExternalOpenPause;
};
