/*
 * Compares SoundMixer with SDL's own mixing: the same samples go through both and the two buffers
 * must be equal sample for sample. An expected buffer starts as silence and gains the music first,
 * then the effects in channel order, because each addition is clipped and a different order would
 * give other samples. Voices keep their position between calls to Mix, so within a test each call
 * continues from where the one before it stopped.
 */
#include "platform/sdl/SoundMixer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

using Samples = std::vector<std::int16_t>;

// SDL's own mixing of 16-bit samples: what the game's sound went through before.
void SdlAdd(std::int16_t* out, const std::int16_t* in, std::size_t count, int volume) {
    // SDL takes the length in bytes, hence two per sample, and a volume of 128 means unscaled.
    SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out), reinterpret_cast<const Uint8*>(in), AUDIO_S16SYS,
                       static_cast<Uint32>(count * 2), volume);
}

// The count must be at least 3, since the three fixed samples are written without a check.
Samples Noise(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> sample(-32768, 32767);
    Samples out(count);
    for (std::int16_t& s : out) s = static_cast<std::int16_t>(sample(random));
    // The extremes, where truncation and clipping show.
    out[0] = -32768;
    out[1] = 32767;
    // At volume 64 this gives -64 / 128, which truncates to 0, while a right shift by 7 would give
    // -1.
    out[2] = -1;
    return out;
}

Samples Mixed(SoundMixer& mixer, std::size_t count) {
    Samples out(count, 12345);  // whatever the device's buffer held
    mixer.Mix(out);
    return out;
}

TEST(SoundMixerTest, ScaledSumsAreSdlsSampleForSample) {
    const Samples in = Noise(1003, 1);  // not a whole number of blocks
    const Samples base = Noise(1003, 2);
    for (const int volume : {0, 1, 2, 37, 64, 77, 100, 127, 128}) {
        Samples ours = base, sdl = base;
        SoundMixer::AddScaled(ours.data(), in.data(), in.size(), volume);
        SdlAdd(sdl.data(), in.data(), in.size(), volume);
        EXPECT_EQ(ours, sdl) << "volume " << volume;
        // The 12345 fill shows up in the result if WriteScaled adds to the buffer instead of
        // replacing it.
        Samples written(in.size(), 12345), overSilence(in.size(), 0);
        SoundMixer::WriteScaled(written.data(), in.data(), in.size(), volume);
        SdlAdd(overSilence.data(), in.data(), in.size(), volume);
        EXPECT_EQ(written, overSilence) << "volume " << volume;
    }
}

TEST(SoundMixerTest, MusicThenEachEffectChannelInTurnEachClipped) {
    // Loud enough that the order of the clipped sums shows in every sample.
    const Samples music = Noise(300, 3);   // loops more than once per call
    // The first call plays 512 of these samples, so 188 are left for the second.
    const Samples first = Noise(700, 4);   // ends inside the second call
    const Samples second = Noise(5000, 5);
    SoundMixer mixer(4);
    mixer.PlayMusic(music, true, 77);
    ASSERT_TRUE(mixer.PlayEffect(first, 128));
    ASSERT_TRUE(mixer.PlayEffect(second, 50));
    constexpr std::size_t kCall = 512;

    Samples expected(2 * kCall, 0);
    // The copies start at 0, 300, 600 and 900; the last is cut to 124 samples so that it stays
    // inside the 1024.
    for (std::size_t at = 0; at < expected.size(); at += music.size())
        SdlAdd(expected.data() + at, music.data(), std::min(music.size(), expected.size() - at), 77);
    SdlAdd(expected.data(), first.data(), first.size(), 128);
    SdlAdd(expected.data(), second.data(), expected.size(), 50);

    Samples got = Mixed(mixer, kCall);
    EXPECT_EQ(mixer.EffectsPlaying(), 2);
    const Samples next = Mixed(mixer, kCall);
    got.insert(got.end(), next.begin(), next.end());
    EXPECT_EQ(got, expected);
    EXPECT_EQ(mixer.EffectsPlaying(), 1) << "the first effect ended and freed its channel";
    EXPECT_TRUE(mixer.MusicPlaying());
}

TEST(SoundMixerTest, AnEffectEndingEarlyLeavesSilenceUnderTheOnesAfterIt) {
    // The short clip covers only 100 of the 256 samples. For the other 156 the second effect must
    // land on silence, not on the 12345 left in the buffer.
    const Samples shortClip = Noise(100, 7), longClip = Noise(400, 8);
    SoundMixer mixer(2);
    mixer.PlayEffect(shortClip, 90);
    mixer.PlayEffect(longClip, 128);
    Samples expected(256, 0);
    SdlAdd(expected.data(), shortClip.data(), shortClip.size(), 90);
    SdlAdd(expected.data(), longClip.data(), expected.size(), 128);
    EXPECT_EQ(Mixed(mixer, 256), expected);
}

TEST(SoundMixerTest, EffectsTakeTheFirstFreeChannelAndAreDroppedWhenAllSound) {
    const Samples shortClip(10, 1000), longClip(100, 1000);
    SoundMixer mixer(2);
    EXPECT_TRUE(mixer.PlayEffect(shortClip, 128));
    EXPECT_TRUE(mixer.PlayEffect(longClip, 128));
    EXPECT_FALSE(mixer.PlayEffect(longClip, 128)) << "every channel sounds";
    EXPECT_FALSE(mixer.PlayEffect({}, 128)) << "nothing to play";
    // Twenty samples outlast the clip of 10 but not the one of 100, so exactly one channel becomes
    // free.
    Mixed(mixer, 20);
    EXPECT_EQ(mixer.EffectsPlaying(), 1);
    EXPECT_TRUE(mixer.PlayEffect(shortClip, 128)) << "the short one's channel is free again";
    mixer.StopEffects();
    EXPECT_EQ(mixer.EffectsPlaying(), 0);
    EXPECT_THROW(SoundMixer(SoundMixer::kMaxEffects + 1), std::invalid_argument);
}

TEST(SoundMixerTest, SilenceWhenNothingSoundsAndThePauseHoldsEveryVoice) {
    SoundMixer mixer(2);
    EXPECT_EQ(Mixed(mixer, 64), Samples(64, 0));
    const Samples clip = Noise(100, 6);
    mixer.PlayMusic(clip, false, 128);
    mixer.PlayEffect(clip, 64);
    mixer.SetPaused(true);
    EXPECT_EQ(Mixed(mixer, 64), Samples(64, 0));
    mixer.SetPaused(false);

    // The clip has 100 samples, so both voices end inside this call and the last 28 samples stay
    // silent. Had the paused call moved the voices on, the first 64 samples would be missing here.
    Samples expected(128, 0);
    SdlAdd(expected.data(), clip.data(), clip.size(), 128);
    SdlAdd(expected.data(), clip.data(), clip.size(), 64);
    EXPECT_EQ(Mixed(mixer, 128), expected) << "both from their first sample, and music that does not loop ends";
    EXPECT_FALSE(mixer.MusicPlaying());
    EXPECT_EQ(mixer.EffectsPlaying(), 0);
    mixer.PlayMusic(clip, true, 128);
    mixer.StopMusic();
    EXPECT_EQ(Mixed(mixer, 64), Samples(64, 0));
}

}  // namespace
