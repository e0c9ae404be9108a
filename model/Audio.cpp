/*
 * Holds the sound component that outlives scene changes and the event that tells listeners whether
 * the sound is muted. Awake claims the single instance and restores the stored mute setting, and
 * OnSceneLoaded picks the music. The effect methods go through PlayEffect, which drops the sound
 * when muted or without a source. The state is announced on start, after a scene load and on each
 * toggle, so listeners that subscribed in between catch up.
 */
#include "model/Audio.h"

#include "model/Const.h"
#include "model/Prefs.h"
#include "platform/core/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

#include <algorithm>

PauseChangeEvent Audio::OnPauseChange;
Ref<Audio> Audio::instance;

// The old entry is left out and the new one goes last, so a component that subscribes twice is
// called once, at its later position.
void PauseChangeEvent::Subscribe(Component* subscriber, PauseChangeAction action) {
    auto next = std::make_shared<std::vector<Entry>>();
    for (const Entry& e : *entries)
        if (e.key != subscriber) next->push_back(e);
    // The raw pointer serves only as a key for comparison; the Ref tells Raise whether the
    // component still exists.
    next->push_back({subscriber, Ref<Component>(subscriber), std::move(action)});
    entries = std::move(next);
}

void PauseChangeEvent::Unsubscribe(Component* subscriber) {
    auto next = std::make_shared<std::vector<Entry>>();
    for (const Entry& e : *entries)
        if (e.key != subscriber) next->push_back(e);
    entries = std::move(next);
}

bool PauseChangeEvent::HasSubscribers() const { return !entries->empty(); }

int PauseChangeEvent::SubscriberCount() const { return static_cast<int>(entries->size()); }

void PauseChangeEvent::Raise(bool isPause) const {
    // The list as it stands now; subscribing during the call changes only later calls.
    const auto snapshot = entries;
    // The snapshot keeps this list alive even if a callback replaces it. A component that
    // unsubscribes during the round is therefore still called in it, while one that is destroyed
    // is skipped.
    for (const Entry& e : *snapshot)
        if (e.subscriber && e.action) e.action(isPause);
}

Audio* Audio::Instance() { return instance.Get(); }

void Audio::Awake() {
    // A later Audio object leaves before it touches the global pause or starts a track, so the
    // music of the first one plays on undisturbed.
    if (instance && instance.Get() != this) {
        Engine::Get().Destroy(GetGameObject());
        return;
    }
    instance = this;
    Engine::Get().DontDestroyOnLoad(GetGameObject());
    audioSource = Object().GetComponent<AudioSource>();
    // Only 1 means muted; any other stored value plays, as the sound button then shows.
    isAudioPause = Prefs::GetInt(Const::AUDIO_PAUSE, 0) == 1 ? 1 : 0;
    // The global pause is set before the track starts, so a muted game does not sound even
    // briefly. The track is then started but held, and goes on when the pause is lifted.
    AudioSource::SetGlobalPause(true);
    if (audioSource) audioSource->Play();
    if (isAudioPause == 0) AudioSource::SetGlobalPause(false);
}

void Audio::Start() { Announce(); }

void Audio::OnSceneLoaded(int scenePosition) {
    audioSource = Object().GetComponent<AudioSource>();
    if (audioSource) {
        // Scene 1 draws a random play-area track and scene 0 gets the theme. Any other scene
        // leaves the clip and its playback as they are.
        if (scenePosition == 1) {
            if (!playAreaClips.empty()) {
                const int pick = Random::Range(0, static_cast<int>(playAreaClips.size()));
                audioSource->clip = playAreaClips[static_cast<std::size_t>(pick)];
                audioSource->Play();
            } else {
                Log::Warning("Audio: no play-area track to play");
            }
        } else if (scenePosition == 0) {
            audioSource->clip = clipTheme;
            audioSource->Play();
        }
    }
    Announce();
}

// The setting is stored and applied before the announcement, so a listener that asks IsAudioPause
// already gets the new state.
void Audio::AudioToggle() {
    isAudioPause = isAudioPause == 0 ? 1 : 0;
    Prefs::SetInt(Const::AUDIO_PAUSE, isAudioPause);
    AudioSource::SetGlobalPause(isAudioPause != 0);
    Announce();
}

void Audio::Play() {
    if (audioSource) audioSource->Play();
}

void Audio::ButtonClick() { PlayEffect(buttonPress); }

void Audio::ClickIfPresent() {
    if (Audio* audio = Instance()) audio->ButtonClick();
}
void Audio::OutOfMove() { PlayEffect(outOfMoveClicp); }
void Audio::LevelFail() { PlayEffect(levelFailClip); }
void Audio::BubbleSwipe() { PlayEffect(bubbleSwipeClip); }
void Audio::LineBomb() { PlayEffect(lineBombClip); }

void Audio::LevelWin() { PlayEffect(levelWinClip); }
void Audio::Merge() { PlayEffect(mergeClip); }
void Audio::Pop() { PlayEffect(popClip); }
void Audio::Rainbow() { PlayEffect(rainbowClip); }
void Audio::IceBall() { PlayEffect(iceBallClip); }
void Audio::Glass() { PlayEffect(glassClip); }
void Audio::Seashell() { PlayEffect(seashellClip); }
void Audio::SpecialMade() { PlayEffect(specialMadeClip); }
void Audio::Warning() { PlayEffect(warningClip); }
void Audio::SwapRefused() { PlayEffect(swapRefusedClip); }

void Audio::CascadeStep(int step) {
    // Without clips the last index would be -1 and the clamp below would have its bounds reversed.
    // With 4 clips, step 6 plays index 3 and step -1 plays index 0.
    if (cascadeClips.empty()) return;
    const int last = static_cast<int>(cascadeClips.size()) - 1;
    PlayEffect(cascadeClips[static_cast<std::size_t>(std::clamp(step, 0, last))]);
}

void Audio::Star(int index) {
    // Unlike CascadeStep, an index outside the list plays nothing and is logged, instead of
    // falling back to the nearest clip.
    if (index < 0 || index >= static_cast<int>(starClips.size())) {
        Log::Warning("Audio: no star clip " + std::to_string(index));
        return;
    }
    PlayEffect(starClips[static_cast<std::size_t>(index)]);
}

void Audio::PlayEffect(const AudioClip& clip) {
    // A muted game drops its effects rather than playing them all when unmuted.
    if (isAudioPause != 0 || !audioSource) return;
    audioSource->PlayOneShot(clip);
}

void Audio::Announce() const {
    if (OnPauseChange.HasSubscribers()) OnPauseChange.Raise(isAudioPause == 1);
}
