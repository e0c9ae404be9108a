/*
 * Queues the clip names at construction, renders at most one queued clip per Poll and hands its
 * samples to the page, which later plays them by name. A music request stores the track and its
 * settings; if a queued clip is not ready, musicWaiting stays set and the Poll that makes it
 * starts the track. Polling does nothing until the page allows audio.
 */
#include "platform/web/WebAudio.h"

#include "platform/core/Log.h"
#include "platform/sdl/SoundSynth.h"
#include "platform/web/WebPage.h"

#include <algorithm>

namespace {

// What is needed first comes first: the welcome screen's theme and the click.
const char* const kMakeOrder[] = {
    "music_theme", "sfx_click",  "sfx_swap",       "sfx_line_bomb", "sfx_star_1",       "sfx_star_2",   "sfx_star_3",
    "sfx_level_fail", "sfx_level_win", "sfx_out_of_moves", "music_play_1", "music_play_2", "music_play_3",
};

}  // namespace

WebAudio::WebAudio() {
    for (const char* name : kMakeOrder) toMake.emplace_back(name);
    for (const std::string& name : SoundSynth::KnownNames())
        if (std::find(toMake.begin(), toMake.end(), name) == toMake.end()) toMake.push_back(name);
}

WebAudio::~WebAudio() { tw_audio_stop_music(); }

void WebAudio::Make(const std::string& name) {
    if (Made(name)) return;
    // The insert reports true for a name's first entry only, so the warning comes once per unknown
    // name.
    if (!SoundSynth::Knows(name) && reported.insert(name).second)
        Log::Warning("audio: no sound named \"" + name + "\"; a chime stands in");
    const SoundSynth::Clip clip = SoundSynth::Render(name);
    tw_audio_add_clip(name.c_str(), clip.samples.data(), static_cast<int>(clip.samples.size()), SoundSynth::kSampleRate);
    made.insert(name);
}

bool WebAudio::Busy() const { return tw_audio_allowed() && (!toMake.empty() || musicWaiting); }

void WebAudio::Poll() {
    if (!tw_audio_allowed()) return;
    // One clip a frame: making them all at once would stall the first tap.
    while (!toMake.empty() && Made(toMake.front())) toMake.pop_front();
    if (!toMake.empty()) {
        Make(toMake.front());
        toMake.pop_front();
    }
    // Checked after the make step, so a clip finished in this Poll starts its music in the same
    // frame.
    if (musicWaiting && Made(musicName)) StartMusic();
}

void WebAudio::PlayMusic(const AudioClip& clip, bool loop, float volume) {
    musicName = clip.name;
    musicLoop = loop;
    musicVolume = volume;
    // The old track stops even if the new clip is not ready, which leaves silence until it is.
    tw_audio_stop_music();
    // An unknown name gets its chime at once; a known one waits until it is made.
    if (!SoundSynth::Knows(musicName) && tw_audio_allowed()) Make(musicName);
    musicWaiting = true;
    if (Made(musicName)) StartMusic();
}

void WebAudio::StartMusic() {
    musicWaiting = false;
    tw_audio_play_music(musicName.c_str(), musicLoop ? 1 : 0, musicVolume);
}

void WebAudio::StopMusic() {
    // Without this a later Poll would start a track that has since been cancelled.
    musicWaiting = false;
    musicName.clear();
    tw_audio_stop_music();
}

void WebAudio::PlayOneShot(const AudioClip& clip, float volume) {
    if (paused || !tw_audio_allowed()) return;
    // Rendered on the spot because the queue holds no unknown names; a known clip still queued
    // falls through to the next check.
    if (!SoundSynth::Knows(clip.name)) Make(clip.name);
    if (!Made(clip.name)) return;
    tw_audio_play_effect(clip.name.c_str(), volume);
}

void WebAudio::SetPaused(bool paused_) {
    paused = paused_;
    tw_audio_set_paused(paused ? 1 : 0);
}
