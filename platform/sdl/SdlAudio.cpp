#include "platform/sdl/SdlAudio.h"

#include "platform/core/Log.h"
#include "platform/sdl/SoundSynth.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

namespace {

// What is needed first comes first: the welcome screen's theme and the click.
const char* const kRenderOrder[] = {
    "music_theme", "sfx_click",  "sfx_swap",       "sfx_line_bomb", "sfx_star_1",       "sfx_star_2",   "sfx_star_3",
    "sfx_level_fail", "sfx_level_win", "sfx_out_of_moves", "music_play_1", "music_play_2", "music_play_3",
};

// Synthesis runs only when the game leaves a core idle: on one slow core the first frame
// and every frame after it come first.
void RunAtIdlePriority() {
#if defined(__linux__) && defined(SCHED_IDLE)
    sched_param param{};
    if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &param) == 0) return;
#endif
    SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);
}

int Volume(float volume) {
    return std::clamp(static_cast<int>(volume * SoundMixer::kMaxVolume + 0.5f), 0, SoundMixer::kMaxVolume);
}

}  // namespace

SdlAudio::~SdlAudio() { Close(); }

bool SdlAudio::Open() {
    if (device != 0) return true;
    SDL_AudioSpec want{};
    want.freq = SoundSynth::kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = kDeviceChannels;
    want.samples = kDeviceSamples;
    want.callback = &SdlAudio::Fill;
    want.userdata = &mixer;
    // The rate and the channels are the device's own if it has others; the clips are then
    // converted once, when first played, rather than the mix on every call.
    SDL_AudioSpec have{};
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                     SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device == 0) {
        Log::Warning(std::string("audio: no sound device (") + SDL_GetError() + "); the game plays silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    deviceSpec = have;
    mixer.SetPaused(paused);
    SDL_PauseAudioDevice(device, 0);
    // The effects and the first screen's music; other music is made when asked for, as
    // a loop is most of the sound's memory.
    std::lock_guard<std::mutex> guard(lock);
    for (const char* name : kRenderOrder)
        if (!SoundSynth::IsMusic(name) || name == std::string(kRenderOrder[0])) toRender.emplace_back(name);
    for (const std::string& name : SoundSynth::KnownNames())
        if (!SoundSynth::IsMusic(name) && std::find(toRender.begin(), toRender.end(), name) == toRender.end())
            toRender.push_back(name);
    pending = static_cast<int>(toRender.size());
    wanted.insert(toRender.begin(), toRender.end());
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned count = std::min(4u, std::max(1u, cores - 1));
    for (unsigned i = 0; i < count; ++i) StartWorker();
    return true;
}

void SdlAudio::StartWorker() {
    ++runningWorkers;
    workers.emplace_back([this] { Worker(); });
}

void SdlAudio::Request(const std::string& name) {
    std::lock_guard<std::mutex> guard(lock);
    // Queued, being made or made: a second copy would replace samples the mixer reads.
    if (!wanted.insert(name).second) return;
    toRender.push_front(name);
    ++pending;
    if (runningWorkers > 0) return;
    // The workers that ran out of work have returned or are about to.
    for (std::thread& t : workers)
        if (t.joinable()) t.join();
    workers.clear();
    StartWorker();
}

void SdlAudio::ReleaseMusic(const std::string& name) {
    auto it = loaded.find(name);
    if (it == loaded.end() || !SoundSynth::IsMusic(name)) return;
    {
        DeviceLock guard(device);
        mixer.StopMusic();
    }
    loaded.erase(it);
    std::lock_guard<std::mutex> guard(lock);
    wanted.erase(name);
}

void SdlAudio::Worker() {
    RunAtIdlePriority();
    for (;;) {
        std::string name;
        {
            std::lock_guard<std::mutex> guard(lock);
            if (toRender.empty()) {
                --runningWorkers;
                return;
            }
            name = toRender.front();
            toRender.pop_front();
        }
        SoundSynth::Clip clip = SoundSynth::Render(name);
        Rendered rendered{std::move(clip.samples), clip.music};
        {
            std::lock_guard<std::mutex> guard(lock);
            finished.emplace(name, std::move(rendered));
        }
        haveFinished = true;
        --pending;
    }
}

void SdlAudio::WaitForClips() {
    for (std::thread& t : workers)
        if (t.joinable()) t.join();
    workers.clear();
    Poll();
}

void SdlAudio::Close() {
    {
        std::lock_guard<std::mutex> guard(lock);
        toRender.clear();
        wanted.clear();
    }
    for (std::thread& t : workers)
        if (t.joinable()) t.join();
    workers.clear();
    if (device == 0) return;
    // Closed, the device calls back no more: the samples can go.
    SDL_CloseAudioDevice(device);
    device = 0;
    mixer.StopMusic();
    mixer.StopEffects();
    loaded.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Fill(void* mixer, Uint8* stream, int bytes) {
    const std::size_t samples = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
    static_cast<SoundMixer*>(mixer)->Mix({reinterpret_cast<std::int16_t*>(stream), samples});
}

bool SdlAudio::MusicPlaying() {
    if (device == 0) return false;
    DeviceLock guard(device);
    return mixer.MusicPlaying();
}

int SdlAudio::EffectsPlaying() {
    if (device == 0) return 0;
    DeviceLock guard(device);
    return mixer.EffectsPlaying();
}

std::vector<std::int16_t> SdlAudio::ForDevice(std::vector<std::int16_t> samples, const SDL_AudioSpec& device) {
    constexpr SDL_AudioFormat kMade = AUDIO_S16SYS;
    if (device.freq == SoundSynth::kSampleRate && device.format == kMade && device.channels == 1) return samples;
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, kMade, 1, SoundSynth::kSampleRate, device.format, device.channels, device.freq) < 0)
        return {};
    convert.len = static_cast<int>(samples.size() * sizeof(std::int16_t));
    // SDL converts in place, in a buffer len_mult times the samples' size.
    std::vector<std::int16_t> out((static_cast<std::size_t>(convert.len) * convert.len_mult + 1) / 2, 0);
    std::memcpy(out.data(), samples.data(), static_cast<std::size_t>(convert.len));
    convert.buf = reinterpret_cast<Uint8*>(out.data());
    if (SDL_ConvertAudio(&convert) < 0) return {};
    // Whole frames only, as every channel of the last one is mixed.
    const std::size_t frame = std::size_t{2} * device.channels;
    out.resize((static_cast<std::size_t>(convert.len_cvt) - static_cast<std::size_t>(convert.len_cvt) % frame) / 2);
    out.shrink_to_fit();
    return out;
}

void SdlAudio::Poll() {
    if (device == 0) return;
    // Called every step: the lock only once a worker has finished a clip.
    if (haveFinished.exchange(false)) {
        std::map<std::string, Rendered> ready;
        {
            std::lock_guard<std::mutex> guard(lock);
            ready.swap(finished);
        }
        // A clip already here may be sounding: it stays as it is.
        for (auto& [name, rendered] : ready) loaded.try_emplace(name, Loaded{std::move(rendered.samples)});
    }
    if (musicWaiting) {
        if (const std::vector<std::int16_t>* samples = Find(musicName)) StartMusic(*samples);
    }
}

const std::vector<std::int16_t>* SdlAudio::Find(const std::string& name) {
    auto it = loaded.find(name);
    if (it == loaded.end()) {
        if (SoundSynth::Knows(name)) return nullptr;  // still being made
        if (reported.insert(name).second) Log::Warning("audio: no sound named \"" + name + "\"; a chime stands in");
        it = loaded.emplace(name, Loaded{SoundSynth::Render(name).samples}).first;
    }
    Loaded& clip = it->second;
    if (!clip.forDevice) {
        clip.samples = ForDevice(std::move(clip.samples), deviceSpec);
        clip.forDevice = true;
        if (clip.samples.empty()) Log::Warning("audio: cannot load sound " + name + ": " + SDL_GetError());
    }
    return clip.samples.empty() ? nullptr : &clip.samples;
}

void SdlAudio::StartMusic(const std::vector<std::int16_t>& samples) {
    musicWaiting = false;
    // Started under the pause, it waits with every other voice.
    DeviceLock guard(device);
    mixer.PlayMusic(samples, musicLoop, Volume(musicVolume));
}

void SdlAudio::PlayMusic(const AudioClip& clip, bool loop, float volume) {
    if (device == 0) return;
    // Another track: the one playing is let go and made again if it is asked for again.
    if (musicName != clip.name) ReleaseMusic(musicName);
    musicName = clip.name;
    musicLoop = loop;
    musicVolume = volume;
    if (const std::vector<std::int16_t>* samples = Find(clip.name)) {
        StartMusic(*samples);
    } else {
        {
            DeviceLock guard(device);
            mixer.StopMusic();
        }
        musicWaiting = SoundSynth::Knows(clip.name);
        if (musicWaiting) Request(clip.name);
    }
}

void SdlAudio::StopMusic() {
    if (device == 0) return;
    musicWaiting = false;
    DeviceLock guard(device);
    mixer.StopMusic();
}

void SdlAudio::PlayOneShot(const AudioClip& clip, float volume) {
    if (device == 0 || paused) return;
    const std::vector<std::int16_t>* samples = Find(clip.name);
    if (!samples) return;
    DeviceLock guard(device);
    mixer.PlayEffect(*samples, Volume(volume));
}

void SdlAudio::SetPaused(bool pause) {
    paused = pause;
    if (device == 0) return;
    DeviceLock guard(device);
    mixer.SetPaused(pause);
}
