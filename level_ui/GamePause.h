#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sprite.h"

class GameObject;
class Image;

// The pause dialog: stops game time; resume, sound toggle, back to the map.
class GamePause : public Component {
public:
    Ref<GameObject> screenParent;
    Ref<Image> soundButton;
    Sprite soundOn;
    Sprite soundOff;

    void OnEnable() override;
    void OnDisable() override;

    void OnPauseClick();
    void OnPlayClick();
    void OnHomeClick();
    void OnSoundClick();

private:
    void ShowPaseDialog();
    void HidePauseDialog();
    void OnAudioChange(bool isPause);
};
