#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The game's sounds, made in code at start-up: no sound files ship with the game.
//
// Clip names it knows (the AudioClip names the scenes use):
//   music:   "music_theme", "music_play_1", "music_play_2", "music_play_3" (seamless loops)
//   effects: "sfx_click", "sfx_swap", "sfx_line_bomb", "sfx_out_of_moves",
//            "sfx_level_win", "sfx_level_fail", "sfx_star_1", "sfx_star_2", "sfx_star_3",
//            "sfx_merge", "sfx_pop", "sfx_cascade_1" .. "sfx_cascade_6" (rising), "sfx_rainbow",
//            "sfx_ice_ball", "sfx_glass", "sfx_seashell", "sfx_special_made", "sfx_warning",
//            "sfx_swap_refused"
// Any other name gets a short chime pitched from the name, so a misspelt clip is
// still heard (and the backend logs it once).
class SoundSynth {
public:
    static constexpr int kSampleRate = 44100;

    struct Clip {
        std::vector<std::int16_t> samples;  // mono, kSampleRate
        bool music = false;                 // a loop: its end joins its start
    };

    static bool Knows(const std::string& name);
    static bool IsMusic(const std::string& name);
    static const std::vector<std::string>& KnownNames();
    static Clip Render(const std::string& name, int sampleRate = kSampleRate);
};
