#pragma once

#include "platform/core/AudioSource.h"

#include <string>
#include <vector>

enum class AudioEventKind { MusicStart, MusicStop, OneShot, Pause, Resume };

struct AudioEvent {
    AudioEventKind kind = AudioEventKind::OneShot;
    std::string clip;        // MusicStart, OneShot
    bool loop = false;       // MusicStart
    float volume = 1;        // MusicStart, OneShot
    double time = 0;         // the recorder's clock (unscaled seconds)
    bool audible = true;     // false when the global pause held it
};

// The headless sound device: writes down what the audio sources ask for and keeps a
// music playhead, which runs only while the music plays and the pause is off.
// One-shots asked for during the pause are dropped (silent), not held for later.
class AudioRecorder : public AudioOutput {
public:
    void PlayMusic(const AudioClip& clip, bool loop, float volume) override;
    void StopMusic() override;
    void PlayOneShot(const AudioClip& clip, float volume) override;
    void SetPaused(bool paused) override;

    // Runs the clock and the playhead; the backend calls it once a frame.
    void Advance(float seconds);

    const std::vector<AudioEvent>& Events() const { return events; }
    void Clear() { events.clear(); }
    // Names of the one-shots that were heard, in order.
    std::vector<std::string> AudibleOneShots() const;
    int CountAudible(const std::string& clip) const;

    bool Paused() const { return paused; }
    bool MusicPlaying() const { return musicPlaying; }
    bool MusicAudible() const { return musicPlaying && !paused; }
    const std::string& Music() const { return music.name; }
    float MusicPosition() const { return musicPosition; }
    double Clock() const { return clock; }

private:
    std::vector<AudioEvent> events;
    AudioClip music;
    bool musicLoop = false;
    bool musicPlaying = false;
    float musicPosition = 0;
    bool paused = false;
    double clock = 0;
};
