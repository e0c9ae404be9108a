#pragma once

#include "platform/core/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <functional>
#include <memory>
#include <vector>

class AudioSource;

// Callback of the sound-state event; isPause is true while the sound is muted.
using PauseChangeAction = std::function<void(bool isPause)>;

// The sound-state event. Subscribers are keyed by the subscribing component; each
// change replaces the list as a whole, and an announcement calls the list as it stood
// when it began (skipping subscribers destroyed meanwhile).
class PauseChangeEvent {
public:
    // Replaces an earlier subscription of the same subscriber.
    void Subscribe(Component* subscriber, PauseChangeAction action);
    void Unsubscribe(Component* subscriber);
    bool HasSubscribers() const;
    int SubscriberCount() const;
    void Raise(bool isPause) const;

private:
    struct Entry {
        const Component* key;
        Ref<Component> subscriber;
        PauseChangeAction action;
    };
    std::shared_ptr<const std::vector<Entry>> entries = std::make_shared<const std::vector<Entry>>();
};

// The game's one sound component: music per scene, effects, and the mute setting.
// The first one created survives every scene change; later ones remove themselves.
class Audio : public Component {
public:
    AudioClip clipTheme;
    std::vector<AudioClip> playAreaClips;
    AudioClip buttonPress;
    AudioClip outOfMoveClicp;
    AudioClip levelWinClip;
    AudioClip levelFailClip;
    AudioClip bubbleSwipeClip;
    AudioClip lineBombClip;
    std::vector<AudioClip> starClips;
    // Feedback of play: none of these is part of the rules.
    AudioClip mergeClip;
    AudioClip popClip;
    std::vector<AudioClip> cascadeClips;  // one per step of a chain, rising
    AudioClip rainbowClip;
    AudioClip iceBallClip;
    AudioClip glassClip;
    AudioClip seashellClip;
    AudioClip specialMadeClip;
    AudioClip warningClip;
    AudioClip swapRefusedClip;

    static PauseChangeEvent OnPauseChange;
    static Audio* Instance();
    // The click of a button press, where the scene has an Audio object at all.
    static void ClickIfPresent();

    void Awake() override;
    void Start() override;
    void OnSceneLoaded(int scenePosition) override;

    void AudioToggle();
    void Play();
    void ButtonClick();
    void OutOfMove();
    void LevelFail();
    void BubbleSwipe();
    void LineBomb();
    void Star(int index);
    void LevelWin();
    void Merge();
    void Pop();
    // Steps past the last clip repeat the highest.
    void CascadeStep(int step);
    void Rainbow();
    void IceBall();
    void Glass();
    void Seashell();
    void SpecialMade();
    void Warning();
    void SwapRefused();

    bool IsAudioPause() const { return isAudioPause != 0; }

private:
    void PlayEffect(const AudioClip& clip);
    void Announce() const;

    Ref<AudioSource> audioSource;
    int isAudioPause = 0;

    static Ref<Audio> instance;
};
