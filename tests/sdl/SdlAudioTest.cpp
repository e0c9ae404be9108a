/*
 * Checks SdlAudio through SDL's dummy and disk drivers, which the tests pick with environment
 * variables set before Open is called. The disk tests play music, close the device, then compare
 * the samples in the file with what SoundSynth renders, both cut to start at their first nonzero
 * sample. The dummy tests read only the state SdlAudio reports, such as its counts of sounding
 * effects and the name of its music. The environment belongs to the whole process, so code that
 * picks another driver puts the dummy one back afterwards.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/sdl/SoundSynth.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The last argument makes setenv overwrite a driver that an earlier test in the same process has
// set.
void UseDummyDevice() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

// Runs on SDL's dummy sound driver (set by the test's environment).
class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseDummyDevice();
        ASSERT_TRUE(audio.Open()) << SDL_GetError();
        // Clips can still be in the making when Open returns, so waiting here keeps that timing
        // out of the tests.
        audio.WaitForClips();
    }
    SdlAudio audio;
};

// SDL's disk driver writes what reaches the device to a file, and asks for the next
// buffer after a millisecond, so a test hears seconds of sound in a moment.
class HeardOnDisk {
public:
    // The process id keeps test programs running side by side from writing to one file. Two of
    // these alive in one process would still share a path.
    HeardOnDisk() : path(std::filesystem::temp_directory_path() / ("tidewell-heard-" + std::to_string(::getpid()))) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);
    }
    // Tests declare this before their SdlAudio, so on leaving the scope the audio is destroyed
    // first and the file is removed after it.
    ~HeardOnDisk() {
        std::filesystem::remove(path);
        UseDummyDevice();
    }
    // Everything written, once the device is closed.
    std::vector<Sint16> Samples() const {
        std::ifstream in(path, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The division drops an odd last byte: 7 bytes give 3 samples, and the copy below then
        // takes only 6 bytes.
        std::vector<Sint16> out(bytes.size() / 2);
        // Copying bytes into the samples' own storage avoids reading Sint16 values through a
        // pointer into a char buffer, which may be misaligned.
        std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(out.size() * 2),
                  reinterpret_cast<char*>(out.data()));
        return out;
    }

private:
    std::filesystem::path path;
};

// From the first sample that is not silence.
std::vector<Sint16> FromFirstSound(std::vector<Sint16> samples) {
    // If every sample is zero, find_if returns the end and the result is empty, so callers check
    // the size before they compare.
    samples.erase(samples.begin(), std::find_if(samples.begin(), samples.end(), [](Sint16 s) { return s != 0; }));
    return samples;
}

// Long enough for a few calls even on a loaded machine (each needs about 1 ms).
void LetTheDevicePlay() { std::this_thread::sleep_for(std::chrono::milliseconds(150)); }

TEST(SdlAudioHeardTest, MusicReachesTheDeviceSampleForSampleAsMadeAtItsVolume) {
    const std::vector<Sint16> made = FromFirstSound(SoundSynth::Render("music_theme").samples);
    constexpr std::size_t kCompared = 6000;  // over two mixing calls
    for (const float volume : {1.0f, 0.5f}) {
        HeardOnDisk heard;
        SdlAudio audio;
        ASSERT_TRUE(audio.Open()) << SDL_GetError();
        audio.WaitForClips();
        audio.PlayMusic({"music_theme", 20}, true, volume);
        LetTheDevicePlay();
        // The file is read only after Close, when nothing more is being written to it.
        audio.Close();
        std::vector<Sint16> got = FromFirstSound(heard.Samples());
        // This has to come before the resize below, which would pad a short recording with zeros
        // instead of failing clearly.
        ASSERT_GE(got.size(), kCompared) << "volume " << volume;
        std::vector<Sint16> expected(made.begin(), made.begin() + kCompared);
        // At volume 0.5 the level is 64, so a sample of 1001 becomes 1001 * 64 / 128 = 500.
        // Integer division cuts towards zero, so -1001 becomes -500.
        const int level = static_cast<int>(volume * 128);
        for (Sint16& s : expected) s = static_cast<Sint16>(s * level / 128);
        got.resize(kCompared);
        EXPECT_EQ(got, expected) << "volume " << volume;
    }
}

TEST(SdlAudioHeardTest, MusicStartedUnderThePauseIsSilentAndStartsFromItsFirstSampleWhenLifted) {
    const std::vector<Sint16> made = FromFirstSound(SoundSynth::Render("music_theme").samples);
    HeardOnDisk heard;
    SdlAudio audio;
    ASSERT_TRUE(audio.Open()) << SDL_GetError();
    audio.WaitForClips();
    audio.SetPaused(true);
    audio.PlayMusic({"music_theme", 20}, true, 1);
    audio.PlayOneShot({"sfx_click", 0.1f}, 1);  // dropped, not held back
    EXPECT_TRUE(audio.MusicPlaying());
    EXPECT_EQ(audio.EffectsPlaying(), 0);
    LetTheDevicePlay();
    audio.SetPaused(false);
    LetTheDevicePlay();
    audio.Close();
    const std::vector<Sint16> all = heard.Samples();
    std::vector<Sint16> got = FromFirstSound(all);
    // The difference in size is the number of zero samples before the first sound. It must exceed
    // four device buffers, which shows that the device kept running on silence during the pause.
    ASSERT_GT(all.size() - got.size(), 4u * SdlAudio::kDeviceSamples) << "silence while paused";
    ASSERT_GE(got.size(), 6000u);
    got.resize(6000);
    EXPECT_EQ(got, std::vector<Sint16>(made.begin(), made.begin() + 6000));
}

TEST_F(SdlAudioTest, EffectsDuringThePauseAreDroppedAndSoundingOnesHeld) {
    audio.SetPaused(true);
    audio.PlayOneShot({"sfx_click", 0.1f}, 1);
    EXPECT_EQ(audio.EffectsPlaying(), 0);
    audio.SetPaused(false);
    EXPECT_EQ(audio.EffectsPlaying(), 0) << "nothing was held back to burst out now";
    for (int i = 0; i < 5; ++i) audio.PlayOneShot({"sfx_swap", 0.25f}, 0.5f);
    EXPECT_EQ(audio.EffectsPlaying(), 5) << "effects mix over each other";
    audio.SetPaused(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));  // longer than the swap
    EXPECT_EQ(audio.EffectsPlaying(), 5) << "held where they were";
    audio.SetPaused(false);
}

TEST_F(SdlAudioTest, EffectsHaveChannelsOfTheirOwnBesideTheMusic) {
    audio.PlayMusic({"music_theme", 20}, true, 1);
    // Four more than there are channels are asked for while the earlier ones still sound, so the
    // last four find none free.
    for (int i = 0; i < SdlAudio::kChannels + 4; ++i) audio.PlayOneShot({"sfx_swap", 0.25f}, 0.5f);
    EXPECT_EQ(audio.EffectsPlaying(), SdlAudio::kChannels) << "every effect channel; the rest are dropped";
    EXPECT_TRUE(audio.MusicPlaying());
    audio.StopMusic();
    EXPECT_FALSE(audio.MusicPlaying());
    EXPECT_EQ(audio.EffectsPlaying(), SdlAudio::kChannels) << "the effects sound on";
}

TEST(SdlAudioDeviceTest, ClipsAreConvertedForADeviceOfAnotherRateOrChannels) {
    const std::vector<Sint16> made = SoundSynth::Render("sfx_click").samples;
    SDL_AudioSpec same{};
    same.freq = SoundSynth::kSampleRate;
    same.format = AUDIO_S16SYS;
    same.channels = 1;
    // A device with the clip's own rate, format and channel count must get the samples unchanged.
    EXPECT_EQ(SdlAudio::ForDevice(made, same), made);
    SDL_AudioSpec stereo48k = same;
    stereo48k.freq = 48000;
    stereo48k.channels = 2;
    const std::vector<Sint16> converted = SdlAudio::ForDevice(made, stereo48k);
    EXPECT_EQ(converted.size() % 2, 0u) << "whole frames";
    // Mono to stereo doubles the count and the rate change scales it. The tolerance of 64 samples,
    // or 32 stereo frames, leaves room for the resampler's rounding at the ends.
    EXPECT_NEAR(static_cast<double>(converted.size()), made.size() * 2 * 48000.0 / SoundSynth::kSampleRate, 64);
}

TEST_F(SdlAudioTest, UnknownClipsPlayAStandInAndMusicSwitchesTrack) {
    audio.PlayOneShot({"sfx_unheard_of", 0.1f}, 1);
    // An unknown name still takes up a channel, so a missing clip is heard rather than skipped.
    EXPECT_EQ(audio.EffectsPlaying(), 1);
    audio.PlayMusic({"music_play_1", 16}, true, 0.8f);
    EXPECT_EQ(audio.MusicName(), "music_play_1");
    audio.PlayMusic({"music_play_2", 16}, true, 0.8f);
    // The name follows the request at once, before the wait below has made sure the track exists.
    EXPECT_EQ(audio.MusicName(), "music_play_2");
    audio.WaitForClips();  // music is made when first asked for
    EXPECT_TRUE(audio.MusicPlaying());
    // The track left is let go and made again when it comes back.
    audio.PlayMusic({"music_play_1", 16}, true, 0.8f);
    audio.WaitForClips();
    EXPECT_TRUE(audio.MusicPlaying());
}

TEST(SdlAudioStartTest, MusicAskedForBeforeItIsMadeStartsWhenReady) {
    UseDummyDevice();
    SdlAudio audio;
    ASSERT_TRUE(audio.Open());
    // There is no wait between Open and this call, so the request may have to be remembered until
    // the clip is ready.
    audio.PlayMusic({"music_play_3", 18}, true, 1);  // the last one made
    audio.WaitForClips();
    EXPECT_TRUE(audio.MusicPlaying());
    audio.Close();
    EXPECT_FALSE(audio.Available());
    audio.PlayOneShot({"sfx_click", 0.1f}, 1);  // closed: does nothing
}

TEST(SdlAudioStartTest, WithoutASoundDeviceTheGamePlaysSilentlyAndSaysSoOnce) {
    setenv("SDL_AUDIODRIVER", "no_such_sound_driver", 1);
    // The capture is set up before Open so that it also collects what a failed start logs.
    LogCapture log;
    SdlAudio audio;
    EXPECT_FALSE(audio.Open());
    EXPECT_FALSE(audio.Available());
    // With no device open, each of these calls must return harmlessly and must not log the message
    // again.
    audio.PlayMusic({"music_theme", 20}, true, 1);
    audio.PlayOneShot({"sfx_click", 0.1f}, 1);
    audio.SetPaused(true);
    audio.SetPaused(false);
    audio.Poll();
    int said = 0;
    for (const std::string& line : log.lines)
        if (line.find("no sound device") != std::string::npos) ++said;
    EXPECT_EQ(said, 1);
    UseDummyDevice();
}

}  // namespace
