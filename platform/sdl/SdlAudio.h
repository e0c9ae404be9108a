#pragma once

#include "platform/core/AudioSource.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

struct Mix_Chunk;

// The sound device through SDL_mixer. The clips are synthesised (SoundSynth) on worker
// threads at idle priority from start-up, the first screen's clips first, so no frame
// waits for them, not even on one core; each clip is kept once, mono. Music asked for before
// its clip is ready starts as soon as it is, and an effect that is not ready yet is
// skipped. Music is a looping clip on a channel of its own, mixed first as SDL_mixer
// mixes its music stream, so it sounds the same without a decoder reading it each call.
// The global pause pauses every channel, the music's too; effects asked for while paused
// are dropped, since playing on a paused channel would unpause it.
// Without a sound device (Open fails) every call does nothing.
class SdlAudio : public AudioOutput {
public:
    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the device and starts synthesising. False (logged once): silent from now on.
    bool Open();
    void Close();
    bool Available() const { return open; }

    void PlayMusic(const AudioClip& clip, bool loop, float volume) override;
    void StopMusic() override;
    void PlayOneShot(const AudioClip& clip, float volume) override;
    void SetPaused(bool paused) override;

    // Main thread, once a frame: takes in finished clips and starts music that waited.
    void Poll();
    // Whether clips are still being synthesised (Poll then has work to pick up).
    bool Synthesising() const { return pending > 0; }
    // Blocks until every clip is synthesised (tests, benchmarks).
    void WaitForClips();
    bool Paused() const { return paused; }
    const std::string& MusicName() const { return musicName; }

    // Channels for effects; the music has one more, kept from them.
    static constexpr int kChannels = 32;
    static constexpr int kMusicChannel = 0;
    // Every clip is mono: a mono device keeps one sample a frame, not two.
    static constexpr int kDeviceChannels = 1;
    // Samples the device asks for at a time: 2048 at 44.1 kHz is 46 ms from a call to
    // the ear, where 1024 (23 ms) woke the sound thread twice as often.
    static constexpr int kDeviceSamples = 2048;

private:
    struct Rendered {
        std::vector<std::uint8_t> wav;
        bool music = false;
    };
    struct Loaded {
        std::vector<std::uint8_t> wav;  // a chunk made in place reads its samples from here
        Mix_Chunk* chunk = nullptr;
    };

    void Worker();
    void StartWorker();
    // Puts a clip not yet made first in line (lock not held).
    void Request(const std::string& name);
    void ReleaseMusic(const std::string& name);
    const Loaded* Find(const std::string& name);
    void StartMusic(const Loaded& clip);

    bool open = false;
    // The device takes the clips' own samples (16-bit little-endian mono at their rate),
    // so a chunk can read them where they are.
    bool samplesAsDevice = false;
    bool paused = false;
    std::string musicName;
    bool musicLoop = true;
    float musicVolume = 1;
    bool musicWaiting = false;

    std::map<std::string, Loaded> loaded;
    std::set<std::string> reported;

    std::mutex lock;
    std::deque<std::string> toRender;
    std::map<std::string, Rendered> finished;
    std::atomic<bool> haveFinished{false};  // `finished` may hold clips: Poll looks
    std::set<std::string> wanted;  // queued, being made or made, and not let go
    std::atomic<int> pending{0};
    int runningWorkers = 0;  // under `lock`
    std::vector<std::thread> workers;
};
