#pragma once

#include "platform/core/AudioSource.h"
#include "platform/sdl/SoundMixer.h"

#include <SDL_audio.h>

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

// The sound device, filled by our own SoundMixer in SDL's sound callback. The clips are
// synthesised (SoundSynth) on worker threads at idle priority from start-up, the first
// screen's clips first, so no frame waits for them, not even on one core; each clip is
// kept once, mono, and read in place. Music asked for before its clip is ready starts as
// soon as it is, and an effect that is not ready yet is skipped. Music is a looping clip
// on a voice of its own, mixed before the effects. The global pause holds every voice,
// the music's too; effects asked for while paused are dropped rather than held back to
// burst out on resuming. Without a sound device (Open fails) every call does nothing.
class SdlAudio : public AudioOutput {
public:
    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the device and starts synthesising. False (logged once): silent from now on.
    bool Open();
    void Close();
    bool Available() const { return device != 0; }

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
    // What the mixer has sounding now (tests).
    bool MusicPlaying();
    int EffectsPlaying();

    // The samples a clip made at SoundSynth's rate, mono, become for a device that runs at
    // `device` (16-bit, as the mixer is): the same samples when it takes them as they are,
    // else converted by SDL; empty (with SDL's error set) when SDL cannot convert them.
    static std::vector<std::int16_t> ForDevice(std::vector<std::int16_t> samples, const SDL_AudioSpec& device);

    // Channels for effects; the music has a voice of its own.
    static constexpr int kChannels = 32;
    // Every clip is mono: a mono device keeps one sample a frame, not two.
    static constexpr int kDeviceChannels = 1;
    // Samples the device asks for at a time: 2048 at 44.1 kHz is 46 ms from a call to
    // the ear, where 1024 (23 ms) woke the sound thread twice as often.
    static constexpr int kDeviceSamples = 2048;

private:
    struct Rendered {
        std::vector<std::int16_t> samples;
        bool music = false;
    };
    struct Loaded {
        std::vector<std::int16_t> samples;  // a voice reads them here
        bool forDevice = false;            // converted for the device if it needs it
    };
    // Holds SDL's lock on the device: the callback does not mix meanwhile.
    class DeviceLock {
    public:
        explicit DeviceLock(SDL_AudioDeviceID id) : device(id) { SDL_LockAudioDevice(device); }
        ~DeviceLock() { SDL_UnlockAudioDevice(device); }
        DeviceLock(const DeviceLock&) = delete;
        DeviceLock& operator=(const DeviceLock&) = delete;

    private:
        SDL_AudioDeviceID device;
    };

    static void Fill(void* mixer, Uint8* stream, int bytes);
    void Worker();
    void StartWorker();
    // Puts a clip not yet made first in line (lock not held).
    void Request(const std::string& name);
    void ReleaseMusic(const std::string& name);
    const std::vector<std::int16_t>* Find(const std::string& name);
    void StartMusic(const std::vector<std::int16_t>& samples);

    SDL_AudioDeviceID device = 0;  // 0: closed
    SDL_AudioSpec deviceSpec{};
    SoundMixer mixer{kChannels};  // under the device's lock once it is open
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
