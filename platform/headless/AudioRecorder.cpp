/*
 * Turns audio calls into a list of events stamped with a clock that moves only in Advance, and
 * tracks how far the music has played. Advance also ends a clip that does not loop, adding a stop
 * event that no caller asked for.
 */
#include "platform/headless/AudioRecorder.h"

#include <cmath>

void AudioRecorder::PlayMusic(const AudioClip& clip, bool loop, float volume) {
    music = clip;
    musicLoop = loop;
    // Set even during a pause: the start is recorded as inaudible, and the playhead moves once the
    // pause is lifted.
    musicPlaying = true;
    musicPosition = 0;  // starting a clip always starts it from its beginning
    events.push_back({AudioEventKind::MusicStart, clip.name, loop, volume, clock, !paused});
}

void AudioRecorder::StopMusic() {
    if (!musicPlaying) return;
    musicPlaying = false;
    events.push_back({AudioEventKind::MusicStop, music.name, musicLoop, 1, clock, !paused});
}

void AudioRecorder::PlayOneShot(const AudioClip& clip, float volume) {
    events.push_back({AudioEventKind::OneShot, clip.name, false, volume, clock, !paused});
}

void AudioRecorder::SetPaused(bool value) {
    if (paused == value) return;
    paused = value;
    events.push_back({value ? AudioEventKind::Pause : AudioEventKind::Resume, music.name, musicLoop, 1, clock, !value});
}

void AudioRecorder::Advance(float seconds) {
    if (seconds <= 0) return;
    clock += seconds;
    // The clock has already moved, so time passes during a pause while the playhead stands still.
    if (!musicPlaying || paused) return;
    musicPosition += seconds;
    // A clip with a length of zero or less never loops or ends here.
    if (music.length <= 0 || musicPosition < music.length) return;
    if (musicLoop) {
        // Keeps the overshoot: a 10 s clip at 9.5 s, advanced by 1 s, lands on 0.5 s.
        musicPosition = std::fmod(musicPosition, music.length);
    } else {
        musicPosition = music.length;
        musicPlaying = false;
        events.push_back({AudioEventKind::MusicStop, music.name, false, 1, clock, true});
    }
}

std::vector<std::string> AudioRecorder::AudibleOneShots() const {
    std::vector<std::string> names;
    for (const auto& e : events)
        if (e.kind == AudioEventKind::OneShot && e.audible) names.push_back(e.clip);
    return names;
}

int AudioRecorder::CountAudible(const std::string& clip) const {
    int n = 0;
    for (const auto& e : events)
        if (e.kind == AudioEventKind::OneShot && e.audible && e.clip == clip) ++n;
    return n;
}
