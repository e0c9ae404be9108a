#pragma once

#include "platform/core/AudioClip.h"
#include "platform/core/Component.h"

#include <functional>
#include <string>
#include <vector>

// What an audio source asks of the backend. Headless: AudioRecorder writes it down.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void PlayMusic(const AudioClip& clip, bool loop, float volume) = 0;
    virtual void StopMusic() = 0;
    virtual void PlayOneShot(const AudioClip& clip, float volume) = 0;
    // Silences everything; lifting it lets the music continue where it stopped.
    virtual void SetPaused(bool paused) = 0;
};

// Plays one clip (setting a clip and starting it restarts it from the beginning) and
// one-shot clips mixed over it. The global pause holds all of it.
class AudioSource : public Component {
public:
    AudioClip clip;
    bool loop = true;
    float volume = 1;
    bool playOnAwake = false;

    void Awake() override;
    void OnDestroy() override;

    void Play();
    void Stop();
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1);
    bool IsPlaying() const { return playing; }

    // The global pause of all game audio.
    static void SetGlobalPause(bool paused);
    static bool GlobalPause();

    // The backend's output; nullptr means silence (no sound device).
    static void SetOutput(AudioOutput* output);
    static AudioOutput* Output();

private:
    bool playing = false;
};
