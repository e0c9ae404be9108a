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

private:
    void OnAudioChange(bool isPause);
};
