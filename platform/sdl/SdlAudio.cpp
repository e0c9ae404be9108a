#include "platform/sdl/SdlAudio.h"

#include "platform/core/Log.h"
#include "platform/sdl/SoundSynth.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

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

int Volume(float volume) { return std::clamp(static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f), 0, MIX_MAX_VOLUME); }

}  // namespace

SdlAudio::~SdlAudio() { Close(); }

bool SdlAudio::Open() {
    if (open) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(SoundSynth::kSampleRate, MIX_DEFAULT_FORMAT, kDeviceChannels, kDeviceSamples) != 0) {
        Log::Warning(std::string("audio: no sound device (") + SDL_GetError() + "); the game plays silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    static_assert(kMusicChannel == 0, "Mix_ReserveChannels keeps the first channels");
    Mix_AllocateChannels(kChannels + 1);
    Mix_ReserveChannels(1);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    samplesAsDevice = Mix_QuerySpec(&frequency, &format, &channels) != 0 && frequency == SoundSynth::kSampleRate &&
                      format == AUDIO_S16LSB && channels == 1;
    open = true;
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
    if (it->second.chunk) {
        Mix_HaltChannel(kMusicChannel);
        Mix_FreeChunk(it->second.chunk);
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
        Rendered rendered{SoundSynth::ToWav(clip.samples), clip.music};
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
    if (!open) return;
    Mix_HaltChannel(-1);
    for (auto& [name, clip] : loaded)
        if (clip.chunk) Mix_FreeChunk(clip.chunk);
    loaded.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open = false;
}

void SdlAudio::Poll() {
    if (!open) return;
    // Called every step: the lock only once a worker has finished a clip.
    if (haveFinished.exchange(false)) {
        std::map<std::string, Rendered> ready;
        {
            std::lock_guard<std::mutex> guard(lock);
            ready.swap(finished);
        }
        for (auto& [name, rendered] : ready) {
            Loaded& clip = loaded[name];
            if (clip.chunk) continue;  // in use: the mixer reads its samples
            clip.wav = std::move(rendered.wav);
        }
    }
    if (musicWaiting) {
        if (const Loaded* clip = Find(musicName)) StartMusic(*clip);
    }
}

const SdlAudio::Loaded* SdlAudio::Find(const std::string& name) {
    auto it = loaded.find(name);
    if (it == loaded.end()) {
        if (SoundSynth::Knows(name)) return nullptr;  // still being made
        if (reported.insert(name).second) Log::Warning("audio: no sound named \"" + name + "\"; a chime stands in");
        SoundSynth::Clip clip = SoundSynth::Render(name);
        it = loaded.emplace(name, Loaded{SoundSynth::ToWav(clip.samples), nullptr}).first;
    }
    Loaded& clip = it->second;
    if (clip.chunk) return &clip;
    const std::size_t header = SoundSynth::kWavHeaderBytes;
    if (samplesAsDevice && clip.wav.size() > header) {
        clip.chunk = Mix_QuickLoad_RAW(clip.wav.data() + header, static_cast<Uint32>(clip.wav.size() - header));
    } else {
        clip.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(clip.wav.data(), static_cast<int>(clip.wav.size())), 1);
        // Converted for the device, the chunk holds its own copy of the samples.
        if (clip.chunk) std::vector<std::uint8_t>().swap(clip.wav);
    }
    if (!clip.chunk) Log::Warning("audio: cannot load sound " + name + ": " + Mix_GetError());
    return clip.chunk ? &clip : nullptr;
}

void SdlAudio::StartMusic(const Loaded& clip) {
    musicWaiting = false;
    if (!clip.chunk) return;
    // Started under the pause it must not be heard, not even for one mixing period.
    Mix_Volume(kMusicChannel, paused ? 0 : Volume(musicVolume));
    Mix_PlayChannel(kMusicChannel, clip.chunk, musicLoop ? -1 : 0);
    if (paused) Mix_Pause(kMusicChannel);
    Mix_Volume(kMusicChannel, Volume(musicVolume));
}

void SdlAudio::PlayMusic(const AudioClip& clip, bool loop, float volume) {
    if (!open) return;
    // Another track: the one playing is let go and made again if it is asked for again.
    if (musicName != clip.name) ReleaseMusic(musicName);
    musicName = clip.name;
    musicLoop = loop;
    musicVolume = volume;
    if (const Loaded* found = Find(clip.name)) {
        StartMusic(*found);
    } else {
        Mix_HaltChannel(kMusicChannel);
        musicWaiting = SoundSynth::Knows(clip.name);
        if (musicWaiting) Request(clip.name);
    }
}

void SdlAudio::StopMusic() {
    if (!open) return;
    musicWaiting = false;
    Mix_HaltChannel(kMusicChannel);
}

void SdlAudio::PlayOneShot(const AudioClip& clip, float volume) {
    if (!open || paused) return;
    const Loaded* found = Find(clip.name);
    if (!found) return;
    const int channel = Mix_PlayChannel(-1, found->chunk, 0);
    if (channel >= 0) Mix_Volume(channel, Volume(volume));
}

void SdlAudio::SetPaused(bool pause) {
    if (!open) {
        paused = pause;
        return;
    }
    if (pause == paused) return;
    paused = pause;
    if (paused) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}
