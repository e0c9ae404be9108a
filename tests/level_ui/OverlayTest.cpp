/*
 * Plays through the win, loss and pause overlays of the level screen by clicking their buttons and
 * pressing Back, then checks what is shown, heard, stored and loaded. Scene changes and Back are
 * followed by one or more frames, since they take effect when frames run. Pausing works through
 * the global time scale, so several tests check that it is back at 1 when play goes on or another
 * scene opens. The last test needs no level and runs a score popup in a bare scene.
 */
#include "LevelScreenSceneFixture.h"

#include "front_end/LevelSelectionDialog.h"
#include "level_ui/GamePause.h"
#include "board/Toast.h"
#include "levels/LevelTimer.h"
#include "platform/core/Button.h"
#include "platform/core/TextMesh.h"
#include "platform/core/Time.h"

namespace {

using OverlayTest = LevelScreenTest;

const std::string kScoreText = std::string(LevelScreenTest::kOverlayBox) + "/ScoreParent/ScoreText";

// One win to play and its expected outcome. Colours are listed from the first star to the third,
// sounds in the order heard, and scoreShownAt is in game seconds after ShowWin.
struct StarCase {
    int starCount;
    std::vector<Color> colours;  // after the sequence
    std::vector<std::string> sounds;
    float scoreShownAt;
};

TEST_F(OverlayTest, WinRevealsTheStarsOneByOneAndThenTheScore) {
    // Neither yellow nor white, so a star the sequence never touched can be told from one it set
    // to white.
    const Color marked{1, 0, 0, 1};
    // Stars change at 0.5, 1.0 and 1.5 s and the score follows at 2.0 s. With 0 stars the timing
    // is the same, but the images turn white without a sound. With 4 the star steps are skipped,
    // so the score comes after the first 0.5 s.
    const StarCase cases[] = {
        {2, {kStarYellow, kStarYellow, kStarWhite}, {"sfx_star_1", "sfx_star_2"}, 2.0f},
        {0, {kStarWhite, kStarWhite, kStarWhite}, {}, 2.0f},
        {4, {marked, marked, marked}, {}, 0.5f},  // more stars than images: none coloured
    };
    for (const StarCase& c : cases) {
        SCOPED_TRACE(c.starCount);
        OpenLevel(1);
        // Painted before ShowWin, so a change away from this colour is the sequence's doing.
        for (int i = 1; i <= 3; ++i) Get<Image>(std::string(kOverlayBox) + "/ScoreParent/Star" + std::to_string(i))->color = marked;
        // Drops the sounds made while the level opened; the list compared at the end must hold
        // star sounds alone.
        backend.Audio().Clear();
        Overlay()->ShowWin(4200, c.starCount);
        EXPECT_TRUE(Shown(kOverlay));
        EXPECT_FALSE(Shown(std::string(kOverlayBox) + "/LooseTextParent"));
        EXPECT_TRUE(Shown(std::string(kOverlayBox) + "/ScoreParent"));
        EXPECT_TRUE(Shown(std::string(kOverlayBox) + "/NextButton"));
        EXPECT_EQ(TextOf(kScoreText), "4200");

        // The text is already filled in and its parent is visible; the component itself is what
        // stays disabled until the stars are done.
        EXPECT_FALSE(Get<Text>(kScoreText)->Enabled()) << "the score waits for the stars";

        // When each star changed and when the score became visible, in game seconds.
        const double t0 = engine().GameTime();
        double lit[3] = {-1, -1, -1};
        double scoreAt = -1;
        // 150 frames are 2.5 s, enough to pass the latest expected event at 2.0 s.
        for (int frame = 0; frame < 150; ++frame) {
            Frames(1);
            const double t = engine().GameTime() - t0;
            for (int i = 0; i < 3; ++i)
                if (lit[i] < 0 && StarColor(i + 1) != marked) lit[i] = t;
            if (scoreAt < 0 && Get<Text>(kScoreText)->Enabled()) scoreAt = t;
        }
        // A change can be seen only after a whole frame, so it may show up to one frame late. Star
        // 2 is accepted from 0.9999 to about 1.0168 s.
        constexpr double kFrame = 1.0 / 60 + 1e-4;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(StarColor(i + 1), c.colours[static_cast<std::size_t>(i)]) << "star " << i + 1;
            // A star that keeps its mark has no time to check, as its entry in lit stays at -1.
            if (c.colours[static_cast<std::size_t>(i)] != marked) {
                EXPECT_GE(lit[i], 0.5 * (i + 1) - 1e-4) << "star " << i + 1;
                EXPECT_LE(lit[i], 0.5 * (i + 1) + kFrame) << "star " << i + 1;
            }
        }
        // If the score never appears, scoreAt is still -1 and this check fails.
        EXPECT_GE(scoreAt, c.scoreShownAt - 1e-4);
        EXPECT_LE(scoreAt, c.scoreShownAt + kFrame);
        EXPECT_EQ(backend.Audio().AudibleOneShots(), c.sounds);
    }
}

TEST_F(OverlayTest, LossShowsTheMessageWithoutScoreOrNext) {
    OpenLevel(1);
    Overlay()->ShowLose("Time out");
    EXPECT_TRUE(Shown(kOverlay));
    EXPECT_FALSE(Shown(std::string(kOverlayBox) + "/ScoreParent"));
    EXPECT_FALSE(Shown(std::string(kOverlayBox) + "/NextButton"));
    EXPECT_TRUE(Shown(std::string(kOverlayBox) + "/LooseTextParent"));
    EXPECT_EQ(TextOf(std::string(kOverlayBox) + "/LooseTextParent/LooseText"), "Time out");
    // The animator has to be in its state straight after ShowLose, as no frame is stepped in
    // between.
    ASSERT_NE(Get<Animator>("Canvas/GameOverOverlay"), nullptr);
    EXPECT_EQ(Get<Animator>("Canvas/GameOverOverlay")->CurrentState(), "GameOver");
}

TEST_F(OverlayTest, NextOpensTheDialogForTheFollowingLevelAndItsPlayStartsIt) {
    OpenLevel(4);
    Overlay()->ShowWin(300, 1);
    Frames(1);
    // Clears the sounds of the win, so the count below belongs to the click on Next.
    backend.Audio().Clear();
    Click(std::string(kOverlayBox) + "/NextButton");
    EXPECT_EQ(Heard("sfx_click"), 2) << "once in Next, once in the dialog's opening";
    EXPECT_TRUE(Shown(kDialog));
    EXPECT_TRUE(Shown(kOverlay)) << "the overlay stays under the dialog";
    EXPECT_EQ(TextOf(std::string(kDialogBox) + "/LevelNumber"), "Level : 5");
    // The next level becomes the current one when Play is pressed, so opening the dialog alone
    // leaves the stored level as it was.
    EXPECT_EQ(Stored(Const::PREFS_CURRENT_LEVEL_ID), 4) << "nothing stored before Play";
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);

    Click(std::string(kDialogBox) + "/PlayButton");
    EXPECT_EQ(Stored(Const::PREFS_CURRENT_LEVEL_ID), 5);
    // Play does not switch scenes within the click, so frames are stepped until the level scene is
    // up before its manager is read.
    ASSERT_TRUE(WaitForScene(Const::SCENE_LEVEL));
    Frames(2);
    ASSERT_NE(Manager(), nullptr);
    EXPECT_EQ(PlayedLevelId(), 5);
    EXPECT_FALSE(Shown(kOverlay));
}

TEST_F(OverlayTest, AfterTheLastLevelThereIsNoNext) {
    // Taken from the catalogue instead of a fixed number, so adding levels does not break the
    // test. It relies on the last entry being the last level.
    const int last = LevelDatabase::Shared()->levels.back().levelId;
    OpenLevel(last);
    Overlay()->ShowWin(5000, 3);
    EXPECT_FALSE(Shown(std::string(kOverlayBox) + "/NextButton"));
    // Calls the handler directly, because a hidden button cannot be clicked. It must log the
    // missing level and leave both the dialog and the stored level alone.
    Overlay()->OnNextClick();  // as if pressed anyway
    Frames(2);
    EXPECT_FALSE(Shown(kDialog));
    EXPECT_EQ(Stored(Const::PREFS_CURRENT_LEVEL_ID), last);
    EXPECT_TRUE(log.Contains("not in the catalogue"));
}

TEST_F(OverlayTest, ReplayRestartsTheLevelAndDoneGoesToTheMap) {
    OpenLevel(3);
    Overlay()->ShowLose("Out of moves");
    Frames(1);
    Click(std::string(kOverlayBox) + "/ReplayButton");
    Frames(1);
    EXPECT_EQ(engine().Scenes().ActiveName(), Const::SCENE_LEVEL);
    // The scene name is the same before and after a replay, so the closed overlay is the sign that
    // the screen was built anew.
    EXPECT_FALSE(Shown(kOverlay)) << "a fresh level screen";
    EXPECT_EQ(PlayedLevelId(), 3);

    Overlay()->ShowLose("Out of moves");
    Frames(1);
    backend.Audio().Clear();
    Click(std::string(kOverlayBox) + "/DoneButton");
    Frames(1);
    EXPECT_EQ(engine().Scenes().ActiveName(), Const::SCENE_LEVEL_SELECTION);
    EXPECT_EQ(Heard("sfx_click"), 1);
}

TEST_F(OverlayTest, PauseFreezesTheTimerAndMotionUntilResumed) {
    OpenLevel(21);  // a timer level
    auto* timer = dynamic_cast<LevelTimer*>(Goal());
    ASSERT_NE(timer, nullptr);
    Settle();
    // A short-lived moving object, added to show that a pause stops motion and lifetimes as well
    // as the level's clock.
    GameObject* popup = engine().Instantiate(PieceTemplates::ScorePoint(), {0, 0, 0});
    Frames(3);

    backend.Audio().Clear();
    Click("Canvas/HUD/PauseButton");
    EXPECT_EQ(Heard("sfx_click"), 1);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0);
    Frames(1);  // the frame of the click still ran at the old speed
    // Snapshots are taken after the extra frame; taken before it, they would include a last step
    // of movement and differ from the later positions.
    const Vector3 popupAt = popup->GetTransform().localPosition;
    const std::vector<Vector3> piecesAt = PiecePositions();
    EXPECT_TRUE(Shown(kPause));
    // Reaches asks whether a click would get to the button, which is a different question from
    // whether it is shown: it is still there under the dialog.
    EXPECT_FALSE(Reaches("Canvas/HUD/PauseButton")) << "the dialog covers the screen";
    EXPECT_FALSE(Reaches("Canvas/BottomBar/HomeButton"));
    const float frozen = timer->Timer();
    const std::string remaining = TextOf("Canvas/HUD/MovesBox/RemainingText");
    // Longer than the popup's whole life of 0.7 s, so it would be gone by now if its time were
    // running.
    Seconds(2);
    EXPECT_FLOAT_EQ(timer->Timer(), frozen);
    EXPECT_EQ(TextOf("Canvas/HUD/MovesBox/RemainingText"), remaining);
    // Must stop the test on failure, because the next line uses the popup's raw pointer.
    ASSERT_NE(Find("ScorePoint"), nullptr) << "the popup outlives its 0.7 s while paused";
    EXPECT_EQ(popup->GetTransform().localPosition, popupAt);
    EXPECT_EQ(PiecePositions(), piecesAt);

    Click(std::string(kPause) + "/Box/ResumeButton");
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
    Seconds(1);
    // The timer counts up from the frozen value. The tolerance of 0.05 s is three frames.
    EXPECT_NEAR(timer->Timer(), frozen + 1.0f, 0.05f);
    EXPECT_EQ(Find("ScorePoint"), nullptr);
    EXPECT_FALSE(Shown(kPause)) << "the closing state takes the dialog away";
    EXPECT_TRUE(Reaches("Canvas/HUD/PauseButton"));
}

// Back pauses a level in play, resumes it when paused, and after the end leaves for the map.
TEST_F(OverlayTest, BackPausesResumesAndLeavesAFinishedLevel) {
    OpenLevel(1);
    Settle();
    backend.PressBack();
    Frames(1);
    EXPECT_TRUE(Shown(kPause));
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0);
    backend.PressBack();
    // A full second lets the closing animation end; only then is the dialog hidden.
    Seconds(1);
    EXPECT_FALSE(Shown(kPause));
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);

    Goal()->GameLose();
    // The overlay appears some time after the loss, so frames are stepped until it is shown, with
    // a limit of 600 frames, or 10 s.
    for (int i = 0; i < 600 && !Shown(kOverlay); ++i) Frames(1);
    ASSERT_TRUE(Shown(kOverlay));
    backend.PressBack();
    Frames(2);
    EXPECT_EQ(engine().Scenes().ActiveName(), Const::SCENE_LEVEL_SELECTION);
}

TEST_F(OverlayTest, PauseThenHomeOpensTheMapAtNormalSpeed) {
    OpenLevel(1);
    Click("Canvas/HUD/PauseButton");
    // Makes sure the game really is frozen first; otherwise the normal speed checked at the end
    // would prove nothing. The time scale is global and would stay at 0 in the next scene if
    // leaving did not reset it.
    ASSERT_FLOAT_EQ(Time::TimeScale(), 0);
    Click(std::string(kPause) + "/Box/HomeButton");
    Frames(1);
    EXPECT_EQ(engine().Scenes().ActiveName(), Const::SCENE_LEVEL_SELECTION);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
}

TEST_F(OverlayTest, LevelScreenHomeGoesToTheWelcomeScreen) {
    OpenLevel(1);
    backend.Audio().Clear();
    Click("Canvas/BottomBar/HomeButton");
    Frames(1);
    EXPECT_EQ(engine().Scenes().ActiveName(), Const::SCENE_WELCOME);
    EXPECT_EQ(Heard("sfx_click"), 1);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
}

TEST_F(OverlayTest, EverySoundButtonFollowsTheAnnouncements) {
    OpenLevel(1);
    // One button is on the level screen, the other inside the closed pause dialog. The hidden one
    // must follow as well, so that it is right when the dialog opens.
    const std::string buttons[] = {"Canvas/BottomBar/SoundButton", std::string(kPause) + "/Box/SoundButton"};
    auto pictures = [&] {
        std::vector<std::string> names;
        for (const auto& b : buttons) names.push_back(Get<Image>(b)->sprite.name);
        return names;
    };
    EXPECT_EQ(pictures(), (std::vector<std::string>{"btn_sound_on", "btn_sound_on"}));

    // Not cleared again, so the click count at the end covers all three clicks of this test.
    backend.Audio().Clear();
    Click("Canvas/BottomBar/SoundButton");
    EXPECT_EQ(Stored(Const::AUDIO_PAUSE), 1);
    EXPECT_EQ(pictures(), (std::vector<std::string>{"btn_sound_off", "btn_sound_off"}));
    EXPECT_FALSE(backend.Audio().MusicAudible());

    Click("Canvas/HUD/PauseButton");
    Click(std::string(kPause) + "/Box/SoundButton");
    EXPECT_EQ(Stored(Const::AUDIO_PAUSE), 0);
    EXPECT_EQ(pictures(), (std::vector<std::string>{"btn_sound_on", "btn_sound_on"}));
    EXPECT_EQ(Heard("sfx_click"), 0) << "sound toggles play no click (the pause click was muted)";
}

TEST_F(OverlayTest, ScorePopupDriftsUpShrinksAndGoesAfterItsLife) {
    HeadlessBackend own;  // a bare scene: only the popup
    GameObject* popup = own.GetEngine().CreateObject("Popup");
    popup->GetTransform().localPosition = {2, 3, 0};
    auto* mesh = popup->AddComponent<TextMesh>();
    mesh->sortingOrder = 0;
    auto* toast = popup->AddComponent<Toast>();
    toast->text = mesh;
    // Turns false when the object is destroyed. The raw pointer gives no such sign and must not be
    // used after that.
    Ref<GameObject> alive(popup);

    own.StepFrames(1);
    // The popup's own code raises the order from 0 to 10 in its first frame.
    EXPECT_EQ(mesh->sortingOrder, 10);
    // 0.1 / 60 is about 0.00167. The target is 1 unit up and at scale 0.9, so one frame moves y
    // from 3 to 3.00167 and the scale from 1 to 0.99983.
    const float step = 0.1f / 60;  // the share of the gap closed per frame at speed 0.1
    EXPECT_NEAR(popup->GetTransform().localPosition.y, 3 + step, 1e-5f);
    EXPECT_NEAR(popup->GetTransform().localScale.x, 1 - 0.1f * step, 1e-6f);
    // Still within the 0.7 s. About 36 more frames add roughly 0.06 to the height, which explains
    // the limit of 3.1; the scale falls to about 0.994.
    own.StepSeconds(0.6f);
    ASSERT_TRUE(alive);
    EXPECT_LT(popup->GetTransform().localPosition.y, 3.1f);
    EXPECT_GT(popup->GetTransform().localScale.x, 0.99f);
    own.StepSeconds(0.1f);
    EXPECT_FALSE(alive) << "gone 0.7 s after its first frame";
}

}  // namespace
