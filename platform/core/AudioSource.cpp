/*
 * Routes every source's sound to one shared output. There is a single music channel: the last
 * source to call Play owns it, and only the owner's Stop or destruction silences it.
 */
#include "platform/core/AudioSource.h"

namespace {
AudioOutput* output = nullptr;
bool globalPause = false;
AudioSource* musicOwner = nullptr;
}  // namespace

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnDestroy() {
    if (musicOwner == this) {
        if (output) output->StopMusic();
        musicOwner = nullptr;
    }
}

void AudioSource::Play() {
    playing = true;
    musicOwner = this;
    if (output && !clip.Empty()) output->PlayMusic(clip, loop, volume);
}

void AudioSource::Stop() {
    playing = false;
    if (musicOwner == this && output) output->StopMusic();
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    // One-shots scale with the source's volume: 0.5 with a scale of 0.5 plays at 0.25.
    if (output && !oneShot.Empty()) output->PlayOneShot(oneShot, volume * volumeScale);
}

void AudioSource::SetGlobalPause(bool paused) {
    globalPause = paused;
    if (output) output->SetPaused(paused);
}

bool AudioSource::GlobalPause() { return globalPause; }

void AudioSource::SetOutput(AudioOutput* newOutput) {
    output = newOutput;
    // A new output is told the current pause state, which may predate it.
    if (output) output->SetPaused(globalPause);
}

AudioOutput* AudioSource::Output() { return output; }
