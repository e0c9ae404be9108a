#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "platform/core/Log.h"

#include <cstdlib>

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
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_PausedMusic(), 1);
    audio.SetPaused(false);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    audio.StopMusic();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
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

TEST_F(SdlAudioTest, UnknownClipsPlayAStandInAndMusicSwitchesTrack) {
    audio.PlayOneShot({"sfx_unheard_of", 0.1f}, 1);
    EXPECT_EQ(Mix_Playing(-1), 1);
    Mix_HaltChannel(-1);
    audio.PlayMusic({"music_play_1", 16}, true, 0.8f);
    EXPECT_EQ(audio.MusicName(), "music_play_1");
    audio.PlayMusic({"music_play_2", 16}, true, 0.8f);
    EXPECT_EQ(audio.MusicName(), "music_play_2");
    audio.WaitForClips();  // music is made when first asked for
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    // The track left is let go and made again when it comes back.
    audio.PlayMusic({"music_play_1", 16}, true, 0.8f);
    audio.WaitForClips();
    EXPECT_EQ(Mix_PlayingMusic(), 1);
}

TEST(SdlAudioStartTest, MusicAskedForBeforeItIsMadeStartsWhenReady) {
    UseDummyDevice();
    SdlAudio audio;
    ASSERT_TRUE(audio.Open());
    audio.PlayMusic({"music_play_3", 18}, true, 1);  // the last one made
    audio.WaitForClips();
    EXPECT_EQ(Mix_PlayingMusic(), 1);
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
