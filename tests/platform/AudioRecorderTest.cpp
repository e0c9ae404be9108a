/*
 * Drives an AudioSource through a headless backend and reads back from the backend's recorder what
 * was playing, what could be heard and where the music stood. The tests step the clock in seconds
 * and compare the position with the time that should have counted. The pause is static state
 * shared by every test, so the fixture clears it on teardown.
 */
#include "platform/core/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class AudioRecorderTest : public ::testing::Test {
protected:
    void TearDown() override { AudioSource::SetGlobalPause(false); }

    AudioSource* Source(const std::string& clip, float length) {
        auto* source = backend.GetEngine().CreateObject("Audio")->AddComponent<AudioSource>();
        source->clip = {clip, length};
        return source;
    }

    HeadlessBackend backend;
    AudioRecorder& audio = backend.Audio();
};

TEST_F(AudioRecorderTest, GlobalPauseSilencesAndResumesWhereItStopped) {
    AudioSource* source = Source("theme", 10);
    source->Play();
    backend.StepSeconds(1);
    EXPECT_TRUE(audio.MusicAudible());
    EXPECT_NEAR(audio.MusicPosition(), 1, 1e-3);

    AudioSource::SetGlobalPause(true);
    source->PlayOneShot({"click", 0.1f});
    backend.StepSeconds(2);
    EXPECT_TRUE(audio.MusicPlaying());
    EXPECT_FALSE(audio.MusicAudible());
    EXPECT_NEAR(audio.MusicPosition(), 1, 1e-3);  // held, not running on

    AudioSource::SetGlobalPause(false);
    source->PlayOneShot({"swap", 0.2f});
    backend.StepSeconds(0.5f);
    EXPECT_TRUE(audio.MusicAudible());
    // One second before the pause plus half a second after it; the two paused seconds add nothing.
    EXPECT_NEAR(audio.MusicPosition(), 1.5, 1e-3);
    EXPECT_EQ(audio.AudibleOneShots(), std::vector<std::string>{"swap"});
    // A one-shot played under the pause is still logged, but marked silent and left out of
    // AudibleOneShots even after the pause ends.
    EXPECT_EQ(audio.Events()[2].clip, "click");
    EXPECT_FALSE(audio.Events()[2].audible);
}

TEST_F(AudioRecorderTest, PlayRestartsTheClipAndTheLoopWraps) {
    AudioSource* source = Source("play1", 2);
    source->Play();
    backend.StepSeconds(2.5f);
    EXPECT_NEAR(audio.MusicPosition(), 0.5, 1e-3);  // looping by default
    source->clip = {"play2", 3};
    source->Play();
    EXPECT_EQ(audio.Music(), "play2");
    EXPECT_EQ(audio.MusicPosition(), 0);

    // Starting the music while paused starts it silent, at its beginning.
    AudioSource::SetGlobalPause(true);
    source->Play();
    ASSERT_EQ(audio.Events().back().kind, AudioEventKind::MusicStart);
    EXPECT_FALSE(audio.Events().back().audible);
    backend.StepSeconds(1);
    EXPECT_EQ(audio.MusicPosition(), 0);

    source->Stop();
    EXPECT_FALSE(audio.MusicPlaying());
}

TEST_F(AudioRecorderTest, AnOutputInstalledLaterTakesOverThePause) {
    AudioSource::SetGlobalPause(true);
    AudioRecorder late;
    AudioOutput* before = AudioSource::Output();
    AudioSource::SetOutput(&late);
    // Nobody paused this recorder directly, so SetOutput has to hand the current pause on to it.
    EXPECT_TRUE(late.Paused());
    // The recorder is a local, so the earlier output goes back before it dies.
    AudioSource::SetOutput(before);
}

}  // namespace
