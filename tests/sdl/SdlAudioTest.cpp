#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/sdl/SoundSynth.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace {

void UseDummyDevice() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

// Runs on SDL's dummy sound driver (set by the test's environment).
class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseDummyDevice();
        ASSERT_TRUE(audio.Open()) << SDL_GetError();
        audio.WaitForClips();
    }
    SdlAudio audio;
};

TEST_F(SdlAudioTest, MusicStartedUnderThePauseIsHeldAndContinuesWhenLifted) {
    audio.SetPaused(true);
    audio.PlayMusic({"music_theme", 20}, true, 1);
    EXPECT_EQ(Mix_Playing(SdlAudio::kMusicChannel), 1);
    EXPECT_EQ(Mix_Paused(SdlAudio::kMusicChannel), 1);
    audio.SetPaused(false);
    EXPECT_EQ(Mix_Paused(SdlAudio::kMusicChannel), 0);
    EXPECT_EQ(Mix_Playing(SdlAudio::kMusicChannel), 1);
    audio.StopMusic();
    EXPECT_EQ(Mix_Playing(SdlAudio::kMusicChannel), 0);
}

TEST_F(SdlAudioTest, EffectsDuringThePauseAreDroppedNotQueued) {
    ASSERT_GE(Mix_AllocateChannels(-1), SdlAudio::kChannels);
    audio.SetPaused(true);
    audio.PlayOneShot({"sfx_click", 0.1f}, 1);
    EXPECT_EQ(Mix_Playing(-1), 0);
    audio.SetPaused(false);
    EXPECT_EQ(Mix_Playing(-1), 0) << "nothing was held back to burst out now";
    for (int i = 0; i < 5; ++i) audio.PlayOneShot({"sfx_swap", 0.25f}, 0.5f);
    EXPECT_EQ(Mix_Playing(-1), 5) << "effects mix over each other";
    // Pausing holds the sounding effects too.
    audio.SetPaused(true);
    EXPECT_EQ(Mix_Paused(-1), 5);
    audio.SetPaused(false);
    Mix_HaltChannel(-1);
}

// What the mixer hands the device, from SDL_mixer's last stage.
struct Heard {
    std::mutex lock;
    std::vector<Sint16> samples;
    static void Listen(void* self, Uint8* stream, int bytes) {
        auto* heard = static_cast<Heard*>(self);
        std::lock_guard<std::mutex> guard(heard->lock);
        const auto* s = reinterpret_cast<const Sint16*>(stream);
        heard->samples.insert(heard->samples.end(), s, s + bytes / 2);
    }
};

// From the first sample that is not silence.
std::vector<Sint16> FromFirstSound(std::vector<Sint16> samples) {
    samples.erase(samples.begin(), std::find_if(samples.begin(), samples.end(), [](Sint16 s) { return s != 0; }));
    return samples;
}

TEST_F(SdlAudioTest, MusicIsHeardSampleForSampleAsMadeAtItsVolume) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_TRUE(Mix_QuerySpec(&rate, &format, &channels));
    if (rate != SoundSynth::kSampleRate || format != AUDIO_S16SYS || channels != 1) GTEST_SKIP() << "device converts";
    const std::vector<Sint16> made = SoundSynth::Render("music_theme").samples;
    constexpr std::size_t kCompared = 6000;  // over two mixing calls
    for (const float volume : {1.0f, 0.5f}) {
        Heard heard;
        Mix_SetPostMix(&Heard::Listen, &heard);
        audio.PlayMusic({"music_theme", 20}, true, volume);
        std::vector<Sint16> got;
        for (int i = 0; i < 300 && got.size() < kCompared; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::lock_guard<std::mutex> guard(heard.lock);
            got = FromFirstSound(heard.samples);
        }
        Mix_SetPostMix(nullptr, nullptr);
        audio.StopMusic();
        ASSERT_GE(got.size(), kCompared) << "volume " << volume;
        std::vector<Sint16> expected = FromFirstSound(made);
        expected.resize(kCompared);
        const int level = static_cast<int>(volume * MIX_MAX_VOLUME);
        for (Sint16& s : expected) s = static_cast<Sint16>(s * level / MIX_MAX_VOLUME);
        got.resize(kCompared);
        EXPECT_EQ(got, expected) << "volume " << volume;
    }
}

TEST_F(SdlAudioTest, EffectsNeverTakeTheMusicsChannel) {
    audio.PlayMusic({"music_theme", 20}, true, 1);
    Mix_Chunk* music = Mix_GetChunk(SdlAudio::kMusicChannel);
    ASSERT_NE(music, nullptr);
    for (int i = 0; i < SdlAudio::kChannels + 4; ++i) audio.PlayOneShot({"sfx_swap", 0.25f}, 0.5f);
    EXPECT_EQ(Mix_Playing(-1), SdlAudio::kChannels + 1) << "every effect channel, and the music";
    EXPECT_EQ(Mix_GetChunk(SdlAudio::kMusicChannel), music);
    audio.StopMusic();
    EXPECT_EQ(Mix_Playing(SdlAudio::kMusicChannel), 0);
    EXPECT_EQ(Mix_Playing(-1), SdlAudio::kChannels) << "the effects sound on";
    Mix_HaltChannel(-1);
}

TEST_F(SdlAudioTest, UnknownClipsPlayAStandInAndMusicSwitchesTrack) {
    audio.PlayOneShot({"sfx_unheard_of", 0.1f}, 1);
    EXPECT_EQ(Mix_Playing(-1), 1);
    Mix_HaltChannel(-1);
    audio.PlayMusic({"music_play_1", 16}, true, 0.8f);
    EXPECT_EQ(audio.MusicName(), "music_play_1");
    audio.PlayMusic({"music_play_2", 16}, true, 0.8f);
    EXPECT_EQ(audio.MusicName(), "music_play_2");
    audio.WaitForClips();  // music is made when first asked for
    EXPECT_EQ(Mix_Playing(SdlAudio::kMusicChannel), 1);
    // The track left is let go and made again when it comes back.
    audio.PlayMusic({"music_play_1", 16}, true, 0.8f);
    audio.WaitForClips();
    EXPECT_EQ(Mix_Playing(SdlAudio::kMusicChannel), 1);
}

TEST(SdlAudioStartTest, MusicAskedForBeforeItIsMadeStartsWhenReady) {
    UseDummyDevice();
    SdlAudio audio;
    ASSERT_TRUE(audio.Open());
    audio.PlayMusic({"music_play_3", 18}, true, 1);  // the last one made
    audio.WaitForClips();
    EXPECT_EQ(Mix_Playing(SdlAudio::kMusicChannel), 1);
    audio.Close();
    EXPECT_FALSE(audio.Available());
    audio.PlayOneShot({"sfx_click", 0.1f}, 1);  // closed: does nothing
}

TEST(SdlAudioStartTest, WithoutASoundDeviceTheGamePlaysSilentlyAndSaysSoOnce) {
    setenv("SDL_AUDIODRIVER", "no_such_sound_driver", 1);
    LogCapture log;
    SdlAudio audio;
    EXPECT_FALSE(audio.Open());
    EXPECT_FALSE(audio.Available());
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
