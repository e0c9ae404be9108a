/*
 * Checks the HUD on a hand-built canvas with a fake goal, so that thresholds, level kind and
 * stored progress can be set freely. The score passes through SetScore, which moves the bar and
 * colours the stars, and OnGameWin or OnGameLose then stores the result or opens the overlay. Star
 * marks and camera size are set during the first frame, so tests of those step one frame before
 * they look. The placement of the star marks is also tested as plain arithmetic, and the camera
 * with a separate backend for each screen size.
 */
#include "ScreenFixture.h"

#include "level_ui/GameOver.h"
#include "level_ui/HUD.h"
#include "level_ui/StarMarks.h"
#include "platform/core/Camera.h"
#include "platform/core/RectTransform.h"
#include "scenes/SharedObjects.h"
#include "scenes/UiFactory.h"

#include <array>
#include <cmath>

namespace {

constexpr float kBarWidth = 600;

// A HUD laid out like the level screen's, with a goal of thresholds 1000 / 2000 / 3000
// and a catalogue of 20 levels.
class HudTest : public ScreenTest {
protected:
    HudTest() {
        using UI = UiFactory;
        // The HUD's first frame sizes this camera and scales the background, so both are made
        // before a frame can run.
        SharedObjects::MainCamera();
        SharedObjects::AudioObject();
        background = engine().CreateObject("Background");
        GameObject* canvas = UI::MakeCanvas("Canvas");
        GameObject* bar = UI::Node(canvas->GetTransform(), "HUD", UI::kTop, {1080, 300});
        bar->tag = "HUD";
        hud = bar->AddComponent<HUD>();
        // The catalogue ends at level 20; the save test relies on this when it plays id 99 as an
        // unknown level.
        hud->levelDatabase = Catalogue(20);
        hud->background = background;
        Transform& b = bar->GetTransform();
        hud->scoreText = UI::MakeText(b, "Score", "", 40, UI::kCenter, {300, 80});
        hud->remainingText = UI::MakeText(b, "Remaining", "", 40, UI::kCenter, {300, 80});
        hud->remainingSubtext = UI::MakeText(b, "Caption", "Scene caption", 40, UI::kCenter, {300, 80});
        GameObject* frame = UI::Node(b, "Frame", UI::kBottom, {kBarWidth, 80});
        // As wide as its frame. The bar is not stretched but slid to the left by its unfilled
        // share, which is why the tests read its anchored x as the fill.
        hud->progress = UI::MakeImage(frame->GetTransform(), "Progress", "progress_fill", UI::kBottomLeft,
                                      {kBarWidth, 40});
        for (int i = 0; i < 3; ++i)
            hud->stars.emplace_back(UI::MakeImage(frame->GetTransform(), "Star" + std::to_string(i), "star",
                                                  UI::kTopLeft, {70, 70}));

        GameObject* levelObject = engine().CreateObject("Level");
        levelObject->tag = "Level";
        goal = levelObject->AddComponent<FakeGoal>();
        goal->SetKind(LevelType::MOVES);
        // Evenly spaced thresholds whose last one is the full bar, so a score of 1500 fills it by
        // half.
        goal->score1Star = 1000;
        goal->score2Star = 2000;
        goal->score3Star = 3000;
        hud->level = goal;
    }

    // Position relative to the anchor in the parent, which is the value the HUD moves; it does not
    // depend on where the canvas lies.
    Vector2 Anchored(const Ref<Image>& image) { return image->Object().GetComponent<RectTransform>()->anchoredPosition; }
    std::vector<Color> StarColors() {
        std::vector<Color> colors;
        for (const auto& s : hud->stars) colors.push_back(s->color);
        return colors;
    }

    GameObject* background = nullptr;
    HUD* hud = nullptr;
    FakeGoal* goal = nullptr;
};

TEST_F(HudTest, ScoreSetsStarsAndProgressAgainstTheThresholds) {
    // Each side of a threshold is covered: 999 earns no star and 1000 earns one, so thresholds are
    // inclusive. 5000 shows that the fill stops at 1.
    const struct {
        int score;
        int stars;
        float fill;
    } cases[] = {{0, 0, 0}, {999, 0, 999.0f / 3000}, {1000, 1, 1000.0f / 3000}, {2999, 2, 2999.0f / 3000},
                 {3000, 3, 1}, {5000, 3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        hud->SetScore(c.score);
        EXPECT_EQ(hud->scoreText->text, std::to_string(c.score));
        EXPECT_EQ(hud->StarIdx(), c.stars);
        std::vector<Color> expected(3, kStarWhite);
        // Stars light from the left: the first c.stars images are yellow and the others stay
        // white.
        for (int i = 0; i < c.stars; ++i) expected[static_cast<std::size_t>(i)] = kStarYellow;
        EXPECT_EQ(StarColors(), expected);
        const Vector2 at = Anchored(hud->progress);
        // For a score of 999 the fill is 0.333, so x is -600 * 0.667 = -400.2; a full bar sits at
        // 0.
        EXPECT_NEAR(at.x, -kBarWidth * (1 - c.fill), 0.01f);
        EXPECT_FLOAT_EQ(at.y, 20);
    }
}

TEST_F(HudTest, FirstFramePlacesTheStarMarksAlongTheBar) {
    Frames(1);
    // Thirds of the bar, the last pulled in so that it ends with the bar.
    const float xs[3] = {kBarWidth / 3, kBarWidth * 2 / 3, kBarWidth - 35};
    for (int i = 0; i < 3; ++i) {
        const Vector2 at = Anchored(hud->stars[static_cast<std::size_t>(i)]);
        EXPECT_NEAR(at.x, xs[i], 0.01f);
        EXPECT_FLOAT_EQ(at.y, -45);
    }
}

TEST(StarMarksTest, EveryStarSitsWhollyOnTheBarInOrderAndClearOfTheNext) {
    // With these sizes a centre may lie between 36 and 524, and neighbours must be at least 72
    // apart. Three stars take 216 of the 560, so there is always room for them.
    constexpr float bar = 560, star = 72;
    const struct {
        const char* name;
        std::array<float, 3> shares;
    } cases[] = {{"spread", {0.33f, 0.66f, 1}},    {"first near zero (ice)", {0.02f, 0.5f, 1}},
                 {"all near the top (timer)", {0.95f, 0.97f, 1}}, {"all at zero", {0, 0, 1}},
                 {"first two equal", {0.5f, 0.5f, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The crowded cases need pushing in both directions. For 0.95, 0.97 and 1 the raw centres
        // are 532, 543.2 and 560; the last may be at most 524, which forces the others down to 452
        // and 380 or less. For two shares of zero the first must be at least 36 and the second at
        // least 108.
        const std::array<float, 3> x = StarMarks::Centres(c.shares, bar, star);
        EXPECT_GE(x[0] - star / 2, -0.01f);
        EXPECT_LE(x[2] + star / 2, bar + 0.01f);
        for (std::size_t i = 0; i + 1 < x.size(); ++i) EXPECT_GE(x[i + 1] - x[i], star - 0.01f);
    }
    // Where there is room, a star marks its share exactly.
    EXPECT_NEAR(StarMarks::Centres({0.5f, 0.75f, 1}, bar, star)[0], bar / 2, 0.01f);
}

TEST_F(HudTest, ZeroThresholdsLeaveTheMarksAndFillTheBar) {
    // Dividing by the highest threshold would be a division by zero here. The expected outcome is
    // a full bar and star positions that are still numbers.
    goal->score1Star = goal->score2Star = goal->score3Star = 0;
    Frames(1);
    hud->SetScore(10);
    for (const auto& star : hud->stars) EXPECT_FALSE(std::isnan(Anchored(star).x));
    EXPECT_FLOAT_EQ(Anchored(hud->progress).x, 0);
}

// The parameters are screen width, screen height, expected camera size and expected background
// scale.
class HudCameraTest : public ::testing::TestWithParam<std::tuple<int, int, float, float>> {};

TEST_P(HudCameraTest, ViewFollowsTheScreenAspect) {
    const auto [width, height, view, backgroundScale] = GetParam();
    // Has its own backend instead of the HudTest fixture, because the screen size is given at
    // construction.
    HeadlessBackend backend(width, height);
    Camera* camera = SharedObjects::MainCamera()->GetComponent<Camera>();
    GameObject* background = backend.GetEngine().CreateObject("Background");
    HUD* hud = backend.GetEngine().CreateObject("HUD")->AddComponent<HUD>();
    hud->background = background;
    backend.StepFrames(1);
    EXPECT_FLOAT_EQ(camera->orthographicSize, view);
    EXPECT_FLOAT_EQ(background->GetTransform().localScale.x, backgroundScale);
    EXPECT_FLOAT_EQ(background->GetTransform().localScale.z, backgroundScale);
}

// The switch lies at a width to height ratio of 0.65, which itself still gets the larger view;
// 0.66 gets the smaller one. The background scale follows the view, 6.4 / 5.12 = 1.25, so the
// picture grows by the same factor as the visible area.
INSTANTIATE_TEST_SUITE_P(Aspects, HudCameraTest,
                         ::testing::Values(std::make_tuple(1080, 1920, 6.4f, 1.25f),  // 0.5625
                                           std::make_tuple(1536, 2048, 5.12f, 1.0f),  // 0.75
                                           std::make_tuple(650, 1000, 6.4f, 1.25f),   // exactly 0.65
                                           std::make_tuple(660, 1000, 5.12f, 1.0f)));

TEST_F(HudTest, CaptionAndGoalPanelByLevelKind) {
    hud->goalPanel = engine().CreateObject("GoalPanel");
    // The order matters for the last row: the value 9 follows BUBBLE, which has just shown the
    // panel, so the expected false proves that an unhandled kind hides it.
    const struct {
        LevelType type;
        const char* caption;
        bool panelShown;
    } cases[] = {{LevelType::TIMER, "Remaining Time", false},   {LevelType::OBSTACLE, "Remaining Moves", false},
                 {LevelType::MOVES, "Remaining Moves", false},  {LevelType::SEASHELL, "Scene caption", true},
                 {LevelType::BUBBLE, "Scene caption", true},    {static_cast<LevelType>(9), "Scene caption", false}};
    for (const auto& c : cases) {
        // Put back before each case, so that a kind which leaves the caption alone is seen to keep
        // this text and not the one set by the case before.
        hud->remainingSubtext->text = "Scene caption";
        hud->SetLevelType(c.type);
        EXPECT_EQ(hud->remainingSubtext->text, c.caption) << ToString(c.type);
        EXPECT_EQ(hud->goalPanel->ActiveSelf(), c.panelShown) << ToString(c.type);
    }
    hud->SetRemaining(17);
    EXPECT_EQ(hud->remainingText->text, "17");
}

// Each case: what is stored before, the level played and the final score.
struct SaveCase {
    const char* name;
    std::vector<std::pair<std::string, int>> before;
    int level;
    int score;
    std::vector<std::pair<std::string, int>> after;  // -1: absent
};

TEST_F(HudTest, WinsStoreTheBestResultAndTheHighestLevel) {
    // Score and stars are kept as separate maxima: 2500 replaces a stored 1500, while its 2 stars
    // do not replace the stored 3. The row with level 12 also guards against its result landing
    // under the key of level 1.
    const SaveCase cases[] = {
        {"below one star stores nothing", {}, 3, 999,
         {{"LevelScore3", -1}, {"LevelStar3", -1}, {"last_comp_level_id", -1}}},
        {"first win", {}, 3, 2500, {{"LevelScore3", 2500}, {"LevelStar3", 2}, {"last_comp_level_id", 3}}},
        {"worse replay keeps the best", {{"LevelScore3", 5000}, {"LevelStar3", 3}, {"last_comp_level_id", 3}}, 3, 2500,
         {{"LevelScore3", 5000}, {"LevelStar3", 3}, {"last_comp_level_id", 3}}},
        {"higher score, fewer stars kept", {{"LevelScore3", 1500}, {"LevelStar3", 3}}, 3, 2500,
         {{"LevelScore3", 2500}, {"LevelStar3", 3}}},
        {"earlier level keeps the last completed", {{"last_comp_level_id", 7}}, 5, 1200,
         {{"LevelScore5", 1200}, {"LevelStar5", 1}, {"last_comp_level_id", 7}}},
        {"later level raises it", {{"last_comp_level_id", 7}}, 8, 3000, {{"LevelStar8", 3}, {"last_comp_level_id", 8}}},
        {"two-digit id", {}, 12, 1000, {{"LevelScore12", 1000}, {"LevelStar12", 1}, {"LevelScore1", -1}}},
        {"id missing from the catalogue", {{"last_comp_level_id", 4}}, 99, 3000,
         {{"LevelScore99", -1}, {"LevelStar99", -1}, {"last_comp_level_id", 4}}},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Iterates over a copy, because DeleteKey changes the store while the loop is running.
        // Emptying it keeps one case's results out of the next.
        for (const auto& [key, value] : std::map<std::string, int>(backend.Store().All())) backend.Store().DeleteKey(key);
        for (const auto& [key, value] : c.before) backend.Store().SetInt(key, value);
        // The level played reaches the HUD through this stored value, not through OnGameWin, so it
        // has to be written after the store was emptied.
        backend.Store().SetInt(Const::PREFS_CURRENT_LEVEL_ID, c.level);
        // Comes before OnGameWin so that the stars on the HUD agree with the final score handed
        // over.
        hud->SetScore(c.score);
        hud->OnGameWin(c.score);
        for (const auto& [key, value] : c.after) EXPECT_EQ(Stored(key), value) << key;
    }
}

TEST_F(HudTest, NoStoredLevelCountsAsLevelOne) {
    // 1000 is the lowest score that earns a star, and so the lowest that gets stored. The current
    // level is left unset on purpose.
    hud->SetScore(1000);
    hud->OnGameWin(1000);
    EXPECT_EQ(Stored("LevelScore1"), 1000);
    EXPECT_EQ(Stored(Const::PREFS_LAST_COMP_ID), 1);
}

TEST_F(HudTest, LossPlaysTheFailSoundAndNamesTheReason) {
    GameObject* overlayObject = engine().CreateObject("Overlay");
    auto* overlay = overlayObject->AddComponent<GameOver>();
    GameObject* root = engine().CreateObject("Root", &overlayObject->GetTransform());
    // Starts hidden, so its active flag tells whether the loss opened the overlay. The GameOver
    // component sits on the parent, which stays active.
    root->SetActive(false);
    overlay->screenParent = root;
    overlay->looseText = UiFactory::AddText(*engine().CreateObject("Message"), "", 40);
    hud->gameOver = overlay;
    Frames(1);

    // The value 7 stands for a kind without a message: the fail sound is still expected, but the
    // overlay must stay closed.
    const struct {
        LevelType type;
        const char* message;  // nullptr: no overlay
    } cases[] = {{LevelType::MOVES, "Out of moves"},    {LevelType::BUBBLE, "Out of moves"},
                 {LevelType::OBSTACLE, "Out of moves"}, {LevelType::SEASHELL, "Out of moves"},
                 {LevelType::TIMER, "Time out"},        {static_cast<LevelType>(7), nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.type));
        // Hidden and blanked again for each case; otherwise the overlay opened by the one before
        // would satisfy the checks.
        root->SetActive(false);
        overlay->looseText->text = "";
        const int before = Heard("sfx_level_fail");
        goal->SetKind(c.type);
        hud->OnGameLose();
        EXPECT_EQ(Heard("sfx_level_fail"), before + 1);
        EXPECT_EQ(root->ActiveSelf(), c.message != nullptr);
        EXPECT_EQ(overlay->looseText->text, c.message ? c.message : "");
    }
    EXPECT_FALSE(HasStored("LevelScore1")) << "a loss stores nothing";
}

// A goal reached below the first star earns and stores nothing, so it is not shown as a
// completed level with a Next into a level that is still locked.
TEST_F(HudTest, AWinBelowTheFirstStarIsShownAsNoStarEarned) {
    GameObject* overlayObject = engine().CreateObject("Overlay");
    auto* overlay = overlayObject->AddComponent<GameOver>();
    GameObject* root = engine().CreateObject("Root", &overlayObject->GetTransform());
    // Scores and Next are children of the root, which does get shown, so each has to be switched
    // off by itself.
    GameObject* scores = engine().CreateObject("Scores", &root->GetTransform());
    GameObject* next = engine().CreateObject("Next", &root->GetTransform());
    root->SetActive(false);
    overlay->screenParent = root;
    overlay->scoreParent = scores;
    overlay->nextButton = next;
    overlay->looseText = UiFactory::AddText(*engine().CreateObject("Message"), "", 40);
    hud->gameOver = overlay;
    Frames(1);

    // The goal of this kind is not the score, so it can be reached with 999, one point short of
    // the first star.
    goal->SetKind(LevelType::BUBBLE);
    hud->SetScore(999);
    hud->OnGameWin(999);
    EXPECT_TRUE(root->ActiveSelf());
    EXPECT_FALSE(scores->ActiveSelf()) << "no win screen";
    EXPECT_FALSE(next->ActiveSelf());
    EXPECT_EQ(overlay->looseText->text, "No star earned");
    EXPECT_FALSE(HasStored(Const::PREFS_LAST_COMP_ID));
}

}  // namespace
