#pragma once

#include "platform/core/AudioSource.h"

#include <deque>
#include <set>
#include <string>

// Sound through the page's Web Audio context. The clips are synthesised (SoundSynth)
// one per frame once the player has touched the page, since browsers start sound only
// after a gesture; music asked for before its clip is made starts as soon as it is, and
// an effect that is not made yet is skipped. The global pause suspends the context, so
// the music goes on where it stopped; effects asked for while paused are dropped.
class WebAudio : public AudioOutput {
public:
    WebAudio();
    ~WebAudio() override;
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    void PlayMusic(const AudioClip& clip, bool loop, float volume) override;
    void StopMusic() override;
    void PlayOneShot(const AudioClip& clip, float volume) override;
    void SetPaused(bool paused) override;

    // Once a frame: makes the next clip once sound may start, and starts waiting music.
    void Poll();
    // A clip still to make or music waiting for one: Poll has work next frame.
    bool Busy() const;

private:
    bool Made(const std::string& name) const { return made.count(name) != 0; }
    void Make(const std::string& name);
    void StartMusic();

    bool paused = false;
    std::string musicName;
    bool musicLoop = true;
    float musicVolume = 1;
    bool musicWaiting = false;
    std::deque<std::string> toMake;
    std::set<std::string> made;
    std::set<std::string> reported;
};
