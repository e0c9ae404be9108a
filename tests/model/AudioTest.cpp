/*
 * Exercises the game's sound object: which track starts at which scene position, how the stored
 * mute flag governs it, and what the sound-state event announces. The fixture registers three
 * scenes that each build an audio object and a Listener. A test opens them in turn, then reads the
 * outcome from the headless audio log, the store and the Listener's record. The audio object
 * carries over from scene to scene, while the Listener belongs to one. The last test needs no
 * scene and drives an event of its own.
 */
#include "ScreenFixture.h"

#include "platform/core/AudioSource.h"
#include "scenes/SharedObjects.h"

namespace {

// A component that writes down what the sound-state event tells it.
class Listener : public Component {
public:
    // One entry per announcement, true for paused. The record dies with its listener, so each
    // opened scene starts an empty one.
    std::vector<bool> heard;
    void OnEnable() override {
        // The component is the key of its subscription, which is how OnDisable removes this
        // handler; the lambda uses `this`, so it must not outlive the component.
        Audio::OnPauseChange.Subscribe(this, [this](bool isPause) { heard.push_back(isPause); });
    }
    void OnDisable() override { Audio::OnPauseChange.Unsubscribe(this); }
};

// One scene per position with an audio object and a listener, like the game's screens.
class AudioTest : public ScreenTest {
protected:
    AudioTest() {
        // Clearing first gives the three names positions 0, 1 and 2, and the choice of music
        // depends on the position.
        engine().Scenes().Clear();
        for (const char* name : {"Zero", "One", "Two"})
            engine().Scenes().Add(name, [](Engine& e) {
                SharedObjects::AudioObject();
                e.CreateObject("Listener")->AddComponent<Listener>();
            });
    }
    std::vector<bool> Heard() {
        // A missing listener and one that heard nothing both give an empty list.
        Listener* l = engine().FindObjectOfType<Listener>();
        return l ? l->heard : std::vector<bool>{};
    }
    std::vector<std::string> MusicStarts() {
        // Lists starts in log order since the last Clear() of the backend's log, so tests clear it
        // to look at one load alone.
        std::vector<std::string> names;
        for (const AudioEvent& e : backend.Audio().Events())
            if (e.kind == AudioEventKind::MusicStart) names.push_back(e.clip);
        return names;
    }
};

TEST_F(AudioTest, FreshInstallPlaysTheThemeAudiblyAndAnnouncesSoundOn) {
    Open("Zero");
    ASSERT_NE(Audio::Instance(), nullptr);
    EXPECT_FALSE(Audio::Instance()->IsAudioPause());
    EXPECT_TRUE(backend.Audio().MusicAudible());
    EXPECT_EQ(backend.Audio().Music(), SharedObjects::Theme().name);
    // The after-load announcement and the first-frame one.
    EXPECT_EQ(Heard(), (std::vector<bool>{false, false}));
}

TEST_F(AudioTest, StoredMuteStartsTheMusicHeldAndTogglingStoresAndAnnounces) {
    backend.Store().SetInt(Const::AUDIO_PAUSE, 1);
    Open("Zero");
    EXPECT_TRUE(backend.Audio().MusicPlaying());
    EXPECT_FALSE(backend.Audio().MusicAudible());
    EXPECT_EQ(Heard().back(), true);

    Audio::Instance()->AudioToggle();
    EXPECT_EQ(Stored(Const::AUDIO_PAUSE), 0);
    EXPECT_TRUE(backend.Audio().MusicAudible());
    Audio::Instance()->AudioToggle();
    EXPECT_EQ(Stored(Const::AUDIO_PAUSE), 1);
    EXPECT_FALSE(backend.Audio().MusicAudible());
    const std::vector<bool> heard = Heard();
    // Guards the index below: size() - 2 is unsigned and would wrap round for a shorter list.
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ((std::vector<bool>{heard[heard.size() - 2], heard.back()}), (std::vector<bool>{false, true}));
}

// Only 1 means muted: any other stored flag plays, so the button and the sound agree.
TEST_F(AudioTest, AStoredFlagOtherThanOneReadsAsSoundOn) {
    backend.Store().SetInt(Const::AUDIO_PAUSE, 2);
    Open("Zero");
    EXPECT_FALSE(Audio::Instance()->IsAudioPause());
    EXPECT_TRUE(backend.Audio().MusicAudible());
    EXPECT_EQ(Heard().back(), false);
    // The flag 2 counts as sound on, so the toggle must store 1. Code that took any non-zero flag
    // as muted would store 0 here.
    Audio::Instance()->AudioToggle();
    EXPECT_EQ(Stored(Const::AUDIO_PAUSE), 1) << "one toggle mutes";
    EXPECT_FALSE(backend.Audio().MusicAudible());
}

TEST_F(AudioTest, MusicFollowsTheScenePositionAndTheFirstAudioSurvives) {
    Open("Zero");
    Audio* first = Audio::Instance();
    backend.Audio().Clear();

    Open("One");
    EXPECT_EQ(Audio::Instance(), first) << "the later screen's audio object removed itself";
    EXPECT_EQ(engine().FindObjectsOfType<Audio>().size(), 1u);
    const auto tracks = SharedObjects::PlayAreaTracks();
    // Stops the test before element 0 is read. Any of the play-area tracks is accepted, so the
    // check is for membership.
    ASSERT_EQ(MusicStarts().size(), 1u);
    EXPECT_NE(std::find_if(tracks.begin(), tracks.end(), [&](const AudioClip& c) { return c.name == MusicStarts()[0]; }),
              tracks.end());

    backend.Audio().Clear();
    Open("Two");
    EXPECT_TRUE(MusicStarts().empty()) << "position 2 keeps the current track";
    EXPECT_EQ(Heard(), (std::vector<bool>{false})) << "each load is announced";

    Open("Zero");
    EXPECT_EQ(MusicStarts(), (std::vector<std::string>{SharedObjects::Theme().name}));
}

TEST_F(AudioTest, EffectsPlayOverTheMusicAndOutOfRangeStarsAreSilent) {
    Open("Zero");
    Audio* audio = Audio::Instance();
    audio->ButtonClick();
    audio->LineBomb();
    audio->BubbleSwipe();
    audio->LevelFail();
    // The argument counts from zero and the clip names from one: Star(0) gives sfx_star_1 and
    // Star(2) gives sfx_star_3.
    audio->Star(0);
    audio->Star(2);
    audio->Star(3);   // one past the clips
    audio->Star(-1);
    EXPECT_EQ(backend.Audio().AudibleOneShots(),
              (std::vector<std::string>{"sfx_click", "sfx_line_bomb", "sfx_swap", "sfx_level_fail", "sfx_star_1",
                                        "sfx_star_3"}));
    EXPECT_TRUE(backend.Audio().MusicAudible());

    audio->AudioToggle();
    // Cleared after muting, so only the muted click could still show up once sound is back on.
    backend.Audio().Clear();
    audio->ButtonClick();
    audio->AudioToggle();
    EXPECT_TRUE(backend.Audio().AudibleOneShots().empty()) << "a muted click is dropped, not played later";
}

TEST(PauseChangeEvent, KeyedBySubscriberAndCalledFromASnapshot) {
    HeadlessBackend backend;
    Engine& engine = backend.GetEngine();
    PauseChangeEvent event;
    Component* a = engine.CreateObject("a")->AddComponent<Listener>();
    Component* b = engine.CreateObject("b")->AddComponent<Listener>();
    std::vector<std::string> calls;

    event.Subscribe(a, [&](bool) { calls.push_back("a1"); });
    event.Subscribe(a, [&](bool) { calls.push_back("a2"); });  // replaces a1
    event.Subscribe(b, [&](bool) {
        calls.push_back("b");
        event.Unsubscribe(a);  // takes effect for the next announcement
    });
    EXPECT_EQ(event.SubscriberCount(), 2);
    // `a` has had its call before `b` removes it, so both appear; the removal shows in the next
    // round.
    event.Raise(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "b"}));

    calls.clear();
    event.Raise(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));

    // `b` never unsubscribes from this event, so destroying its object has to be enough.
    engine.Destroy(b->GetGameObject());
    calls.clear();
    event.Raise(false);
    EXPECT_TRUE(calls.empty()) << "a destroyed subscriber is skipped";
}

}  // namespace
