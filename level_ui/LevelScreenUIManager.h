/*
 * Declares a component that leaves the level for the welcome screen and keeps a sound icon matched
 * to the audio pause state.
 */
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sprite.h"

class Image;

// The level screen's own home and sound buttons.
class LevelScreenUIManager : public Component {
public:
    Ref<Image> soundButton;
    Sprite soundOn;
    Sprite soundOff;

    void OnEnable() override;
    void OnDisable() override;

    void HomeClick();
    void SoundClick();

private:
    void OnAudioChange(bool isPause);
};
