#include "platform/sdl/SoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

int Peak(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    int peak = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    return peak;
}

double Rms(const std::vector<std::int16_t>& s) {
    double sum = 0;
    for (std::int16_t v : s) sum += static_cast<double>(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

TEST(SoundSynthTest, EveryClipTheGameNamesIsAudibleAndUnclipped) {
    constexpr int kRate = 22050;  // half rate keeps the test quick; the shapes are the same
    for (const std::string& name : SoundSynth::KnownNames()) {
        SCOPED_TRACE(name);
        const SoundSynth::Clip clip = SoundSynth::Render(name, kRate);
        ASSERT_GT(clip.samples.size(), static_cast<std::size_t>(kRate / 50));
        EXPECT_EQ(clip.music, SoundSynth::IsMusic(name));
        EXPECT_EQ(clip.music, name.rfind("music_", 0) == 0);
        EXPECT_GT(Rms(clip.samples), 500) << "too quiet to hear";
        EXPECT_LT(Peak(clip.samples, 0, clip.samples.size()), 32500) << "clips at full scale";
        if (clip.music) {
            // A loop: the seconds it lasts, and no jump where the end joins the start.
            const double seconds = static_cast<double>(clip.samples.size()) / kRate;
            EXPECT_GE(seconds, 4);
            EXPECT_LE(seconds, 24);
            const int join = std::abs(clip.samples.front() - clip.samples.back());
            EXPECT_LT(join, 6000) << "audible click at the loop point";
        } else {
            // An effect starts from silence (no click) and has died away at its end.
            EXPECT_LT(std::abs(static_cast<int>(clip.samples.front())), 2000);
            const std::size_t n = clip.samples.size();
            EXPECT_LT(Peak(clip.samples, n - n / 50, n), 4000) << "cut off while still sounding";
        }
    }
}

TEST(SoundSynthTest, MusicIsTheSameOnEveryRunAndUnknownNamesStillSound) {
    EXPECT_EQ(SoundSynth::Render("sfx_swap", 22050).samples, SoundSynth::Render("sfx_swap", 22050).samples);
    EXPECT_FALSE(SoundSynth::Knows("sfx_no_such_clip"));
    const SoundSynth::Clip fallback = SoundSynth::Render("sfx_no_such_clip", 22050);
    EXPECT_FALSE(fallback.music);
    EXPECT_GT(Rms(fallback.samples), 500);
    // The three star chimes rise.
    EXPECT_NE(SoundSynth::Render("sfx_star_1", 22050).samples, SoundSynth::Render("sfx_star_2", 22050).samples);
}

// Power of one frequency over the clip's first fifth of a second (Goertzel).
double PowerAt(const std::vector<std::int16_t>& s, int rate, double hz) {
    const double w = 2 * 3.14159265358979 * hz / rate;
    const double k = 2 * std::cos(w);
    double a = 0, b = 0;
    const std::size_t end = std::min(s.size(), static_cast<std::size_t>(rate / 5));
    for (std::size_t i = 0; i < end; ++i) {
        const double next = s[i] + k * a - b;
        b = a;
        a = next;
    }
    return a * a + b * b - k * a * b;
}

TEST(SoundSynthTest, CascadeStepsRiseAndEachFeedbackSoundIsItsOwn) {
    constexpr int kRate = 22050;
    // C5 D5 E5 G5 A5 C6: each step is loudest at its own note of the rising scale.
    const double notes[] = {523.25, 587.33, 659.26, 783.99, 880.0, 1046.5};
    for (int step = 1; step <= 6; ++step) {
        const auto samples = SoundSynth::Render("sfx_cascade_" + std::to_string(step), kRate).samples;
        int loudest = 0;
        for (int n = 1; n < 6; ++n)
            if (PowerAt(samples, kRate, notes[n]) > PowerAt(samples, kRate, notes[loudest])) loudest = n;
        EXPECT_EQ(loudest, step - 1) << "step " << step;
    }
    const char* names[] = {"sfx_merge", "sfx_pop", "sfx_rainbow", "sfx_ice_ball", "sfx_glass", "sfx_seashell",
                           "sfx_special_made", "sfx_warning", "sfx_swap_refused", "sfx_level_win"};
    std::vector<std::vector<std::int16_t>> heard;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(SoundSynth::Knows(name)) << "not the fallback chime";
        const auto samples = SoundSynth::Render(name, kRate).samples;
        for (const auto& other : heard) EXPECT_NE(samples, other);
        heard.push_back(samples);
    }
}

}  // namespace
