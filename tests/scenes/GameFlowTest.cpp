#include "LevelScreenSceneFixture.h"

#include "board/GamePiece.h"
#include "front_end/LevelMapItem.h"
#include "levels/LevelMoves.h"
#include "scenes/SharedObjects.h"

#include <limits>

namespace {

const std::string kMapItems = "Canvas/LevelMapScroll/Viewport/LevelMapContainer";
const std::string kMapDialogBox = "Canvas/LevelSelection/LevelSelectionRoot/Box";

// The whole game from an empty settings folder, through the real buttons.
class GameFlowTest : public LevelScreenTest {
protected:
    LevelMapItem* MapItem(int levelId) {
        for (Transform* child : Find(kMapItems)->GetTransform().Children()) {
            auto* item = child->GetGameObject()->GetComponent<LevelMapItem>();
            if (item && item->levelNumber->text == std::to_string(levelId)) return item;
        }
        return nullptr;
    }
    void PlayFromMap(int levelId) {
        ASSERT_EQ(engine().Scenes().ActiveName(), Const::SCENE_LEVEL_SELECTION);
        LevelMapItem* item = MapItem(levelId);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(backend.ClickButton(item->button->GetGameObject()));
        Seconds(0.3f);  // the dialog's opening
        Click(kMapDialogBox + "/PlayButton");
        ASSERT_TRUE(WaitForScene(Const::SCENE_LEVEL));
        Settle();
    }
    // Scores `points` as a cleared piece would and wins; returns the game time at which
    // the win overlay opened.
    double Win(int points) {
        GamePiece* scored = engine().CreateObject("Scored")->AddComponent<GamePiece>();
        scored->score = points;
        Goal()->OnPieceCleared(scored);
        Goal()->GameWin();
        for (int i = 0; i < 600 && !Shown(kOverlay); ++i) Frames(1);
        EXPECT_TRUE(Shown(kOverlay));
        return engine().GameTime();
    }
    std::vector<Color> MapStars(int levelId) {
        std::vector<Color> colours;
        for (const auto& s : MapItem(levelId)->star) colours.push_back(s->color);
        return colours;
    }
};

TEST_F(GameFlowTest, FromTheWelcomeScreenThroughAWinAndALoss) {
    // Welcome screen.
    Open(Const::SCENE_WELCOME);
    EXPECT_EQ(backend.Audio().Music(), SharedObjects::Theme().name);
    EXPECT_TRUE(backend.IsDrawn("TitleText"));
    EXPECT_EQ(backend.Ads().Count(AdsCallKind::BannerLoad), 1);
    Click("Canvas/WelcomeScreen/PlayButton");
    Frames(1);

    // The map: only level 1 is open and no star is lit.
    ASSERT_EQ(engine().Scenes().ActiveName(), Const::SCENE_LEVEL_SELECTION);
    const int levels = static_cast<int>(LevelDatabase::Shared()->levels.size());
    ASSERT_GE(levels, 2);
    EXPECT_EQ(Find(kMapItems)->GetTransform().ChildCount(), levels);
    for (int id = 1; id <= levels; ++id) {
        EXPECT_EQ(!MapItem(id)->button->onClick.empty(), id == 1) << id;
        EXPECT_EQ(MapStars(id), std::vector<Color>(3, kStarWhite)) << id;
    }
    EXPECT_EQ(backend.Audio().Music(), SharedObjects::Theme().name) << "the map keeps the music";

    // Level 1 from its button and the dialog's Play.
    PlayFromMap(1);
    EXPECT_EQ(Stored(Const::PREFS_CURRENT_LEVEL_ID), 1);
    ASSERT_EQ(PlayedLevelId(), 1);
    ASSERT_NE(Goal(), nullptr);
    EXPECT_NE(backend.Audio().Music(), SharedObjects::Theme().name) << "a play-area track";
    const LevelModel& level1 = *Record();
    // Two stars: whatever the opening cascades scored, topped up to the two-star score.
    const int points = level1.score2Star - Goal()->CurrentScore();
    EXPECT_EQ(TextOf("Canvas/HUD/MovesBox/RemainingText"), std::to_string(level1.numMoves));
    EXPECT_EQ(TextOf("Canvas/HUD/MovesBox/RemainingSubtext"), "Remaining Moves");

    // A scripted win: stars at 0.5, 1.0 and 1.5 s, the score at 2.0 s.
    backend.Audio().Clear();
    const double opened = Win(points);
    const int finalScore = Goal()->CurrentScore();
    EXPECT_EQ(finalScore, level1.score2Star);
    EXPECT_EQ(TextOf("Canvas/HUD/ScoreBox/ScoreText"), std::to_string(finalScore));
    const std::string scoreText = std::string(kOverlayBox) + "/ScoreParent/ScoreText";
    EXPECT_FALSE(Get<Text>(scoreText)->Enabled());
    const double checks[] = {0.5, 1.0, 1.5, 2.0};
    for (int step = 0; step < 4; ++step) {
        while (engine().GameTime() - opened < checks[step] - 1e-4) Frames(1);
        for (int i = 0; i < 3; ++i) {
            const bool lit = i <= step && i < 2;
            EXPECT_EQ(StarColor(i + 1), lit ? kStarYellow : kStarWhite) << "star " << i + 1 << " at " << checks[step];
        }
        EXPECT_EQ(Get<Text>(scoreText)->Enabled(), step == 3) << checks[step];
    }
    EXPECT_EQ(TextOf(scoreText), std::to_string(finalScore));
    EXPECT_EQ(Heard("sfx_star_1"), 1);
    EXPECT_EQ(Heard("sfx_star_2"), 1);
    EXPECT_EQ(Heard("sfx_star_3"), 0);
    EXPECT_EQ(Stored("LevelScore1"), finalScore);
    EXPECT_EQ(Stored("LevelStar1"), 2);
    EXPECT_EQ(Stored("last_comp_level_id"), 1);

    // Done: the map has level 2 open and level 1's two stars.
    Click(std::string(kOverlayBox) + "/DoneButton");
    Frames(1);
    ASSERT_EQ(engine().Scenes().ActiveName(), Const::SCENE_LEVEL_SELECTION);
    EXPECT_FALSE(MapItem(2)->button->onClick.empty());
    EXPECT_TRUE(MapItem(3)->button->onClick.empty());
    EXPECT_EQ(MapStars(1), (std::vector<Color>{kStarYellow, kStarYellow, kStarWhite}));

    // Next after a win: the dialog for level 2, whose Play stores the id.
    PlayFromMap(1);
    Win(level1.score2Star - Goal()->CurrentScore());
    Seconds(2.1f);
    Click(std::string(kOverlayBox) + "/NextButton");
    Seconds(0.3f);
    EXPECT_EQ(TextOf(std::string(kDialogBox) + "/LevelNumber"), "Level : 2");
    Click(std::string(kDialogBox) + "/PlayButton");
    EXPECT_EQ(Stored(Const::PREFS_CURRENT_LEVEL_ID), 2);
    ASSERT_TRUE(WaitForScene(Const::SCENE_LEVEL));
    Frames(1);
    Settle();
    ASSERT_EQ(PlayedLevelId(), 2);

    // A loss: every move used without the target score.
    backend.Audio().Clear();
    auto* goal = dynamic_cast<LevelMoves*>(Goal());
    ASSERT_NE(goal, nullptr);
    for (int move = 0; move < goal->numMoves; ++move) goal->OnMove();
    EXPECT_EQ(TextOf("Canvas/HUD/MovesBox/RemainingText"), "0");
    for (int i = 0; i < 600 && !Shown(kOverlay); ++i) Frames(1);
    ASSERT_TRUE(Shown(kOverlay));
    Frames(1);  // the screen's layout centres the two buttons left
    EXPECT_EQ(TextOf(std::string(kOverlayBox) + "/LooseTextParent/LooseText"), "Out of moves");
    EXPECT_FALSE(Shown(std::string(kOverlayBox) + "/NextButton"));
    EXPECT_FALSE(Shown(std::string(kOverlayBox) + "/ScoreParent"));
    EXPECT_EQ(Heard("sfx_level_fail"), 1);
    EXPECT_FALSE(HasStored("LevelScore2"));
    EXPECT_EQ(Stored("last_comp_level_id"), 1);

    // Replay keeps level 2; Home from the level screen leads back to the welcome screen.
    Click(std::string(kOverlayBox) + "/ReplayButton");
    Frames(1);
    EXPECT_EQ(PlayedLevelId(), 2);
    Click("Canvas/BottomBar/HomeButton");
    Frames(1);
    EXPECT_EQ(engine().Scenes().ActiveName(), Const::SCENE_WELCOME);
    EXPECT_EQ(backend.Audio().Music(), SharedObjects::Theme().name);
    EXPECT_EQ(engine().FindObjectsOfType<Audio>().size(), 1u);
}

TEST_F(GameFlowTest, ATimerLevelLostShowsTimeOut) {
    int timerLevel = 0;
    for (const LevelModel& record : LevelDatabase::Shared()->levels)
        if (record.type == LevelType::TIMER) {
            timerLevel = record.levelId;
            break;
        }
    ASSERT_NE(timerLevel, 0);
    OpenLevel(timerLevel);
    EXPECT_EQ(TextOf("Canvas/HUD/MovesBox/RemainingSubtext"), "Remaining Time");
    ASSERT_NE(Record(), nullptr);
    const int limit = Record()->timeInSeconds;
    Seconds(static_cast<float>(limit) + 0.5f);
    for (int i = 0; i < 600 && !Shown(kOverlay); ++i) Frames(1);
    ASSERT_TRUE(Shown(kOverlay));
    EXPECT_EQ(TextOf(std::string(kOverlayBox) + "/LooseTextParent/LooseText"), "Time out");
    EXPECT_FALSE(Shown(std::string(kOverlayBox) + "/NextButton"));
}

// A screen at rest asks for no frame until something is due, so the desktop and the web
// page can sleep: the welcome screen and the map until input, the board until its hint.
TEST_F(GameFlowTest, RestingScreensAskForNoFrameUntilSomethingIsDue) {
    // A screen's opening motions ask for a pose now and then; it rests once nothing is due soon.
    const auto restsUntil = [&](const char* screen) {
        for (int i = 0; i < 600 && engine().NextFrameDue() - engine().GameTime() < 0.5; ++i) Frames(1);
        EXPECT_FALSE(engine().NeedsNextFrame()) << screen;
        return engine().NextFrameDue() - engine().GameTime();
    };
    Open(Const::SCENE_WELCOME);
    int framesToDraw = 0;
    for (int i = 0; i < 120; ++i) {
        const auto version = engine().SceneVersion();
        Frames(1);
        framesToDraw += engine().SceneVersion() != version ? 1 : 0;
    }
    EXPECT_LE(framesToDraw, 2 * 30 + 2) << "the title and Play breathe at most 30 poses a second";
    EXPECT_GT(framesToDraw, 10) << "they do breathe as the screen opens";
    EXPECT_EQ(restsUntil("welcome"), std::numeric_limits<double>::infinity());
    backend.PressBack();
    EXPECT_TRUE(engine().NeedsNextFrame()) << "a back key waits for its frame";
    Frames(1);
    Click("Canvas/WelcomeScreen/PlayButton");
    Frames(1);
    ASSERT_EQ(engine().Scenes().ActiveName(), Const::SCENE_LEVEL_SELECTION);
    EXPECT_EQ(restsUntil("map"), std::numeric_limits<double>::infinity());

    PlayFromMap(1);
    const double untilHint = restsUntil("board");
    EXPECT_GT(untilHint, 0);
    EXPECT_LE(untilHint, 4.0);
}

}  // namespace
