/*
 * Opens the level map on catalogues made for the test and checks what the player sees, hears and
 * has stored afterwards. Tests that need progress write it to the store before OpenMap, because
 * the screen is checked against what was stored when it opened. OpenMap keeps the catalogue, and
 * Item and ClickLevel use its size to turn a level index into an object in the scroll list.
 * Indices count from 0 while level ids and the stored keys count from 1, so index 2 is level 3.
 */
#include "ScreenFixture.h"

#include "front_end/LevelMap.h"
#include "front_end/LevelMapItem.h"
#include "front_end/LevelSelectionDialog.h"
#include "platform/core/Animator.h"
#include "platform/core/Button.h"
#include "platform/core/Canvas.h"
#include "platform/core/RectTransform.h"
#include "platform/core/ScrollRect.h"
#include "scenes/LevelSelectionScene.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

const std::string kContainer = "Canvas/LevelMapScroll/Viewport/LevelMapContainer";
const std::string kDialog = "Canvas/LevelSelection/LevelSelectionRoot";
const std::string kBox = kDialog + "/Box";

// The level map screen over a catalogue of the test's choosing.
class LevelMapTest : public ScreenTest {
protected:
    // Keeps the catalogue for Count and Item, then registers a scene that builds the map from it.
    // The builder captures the pointer by value, so it holds its own copy after this call returns.
    // Loops that open the map again clear the scene list first.
    void OpenMap(LevelDatabasePtr db) {
        catalogue = db;
        engine().Scenes().Add("TestMap", [db](Engine&) { LevelSelectionScene::BuildWith(db); });
        Open("TestMap");
    }
    int Count() const { return static_cast<int>(catalogue->levels.size()); }
    // The item of catalogue index i (the container holds them last level first).
    LevelMapItem* Item(int index) {
        Transform& container = Find(kContainer)->GetTransform();
        // Turns the index round: with 8 levels, index 0 is child 7 and index 7 is child 0. An
        // index outside 0 to Count() - 1 has no child to match.
        return container.GetChild(Count() - 1 - index)->GetGameObject()->GetComponent<LevelMapItem>();
    }
    // Goes by whether the button has a click handler, not by its look, so the grey material and
    // the lock picture need checks of their own.
    bool Unlocked(int index) { return !Item(index)->button->onClick.empty(); }
    std::vector<Color> Colours(const std::vector<Ref<Image>>& images) {
        std::vector<Color> colours;
        for (const auto& i : images) colours.push_back(i->color);
        return colours;
    }
    float ScrollPosition() { return Get<ScrollRect>("Canvas/LevelMapScroll")->VerticalNormalizedPosition(); }
    void ClickLevel(int index) {
        Canvas::ForceUpdateCanvases();
        // A locked level must take the press too: its button is there but has no handler, so the
        // result is true and nothing follows.
        EXPECT_TRUE(backend.ClickButton(Item(index)->button->GetGameObject())) << "level index " << index;
    }

    LevelDatabasePtr catalogue;
};

TEST_F(LevelMapTest, FreshInstallUnlocksOnlyLevelOneWithEveryStarWhite) {
    OpenMap(Catalogue(8));
    EXPECT_EQ(Find(kContainer)->GetTransform().ChildCount(), 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Item(i)->levelNumber->text, std::to_string(i + 1));
        EXPECT_EQ(Unlocked(i), i == 0);
        EXPECT_EQ(Item(i)->image->material, i == 0 ? Material::Default : Material::Grey);
        EXPECT_EQ(Colours(Item(i)->star), std::vector<Color>(3, kStarWhite));
    }
    EXPECT_FLOAT_EQ(ScrollPosition(), 0) << "the layout's position: level 1 at the bottom";
    EXPECT_FALSE(Shown(kDialog));
}

TEST_F(LevelMapTest, ProgressUnlocksTheNextLevelAndShowsTheStoredStars) {
    // With level 5 done, level 6 is open as well, hence i + 1 <= 6 below. Star keys take the level
    // id, so key 3 is read back from index 2.
    backend.Store().SetInt(Const::PREFS_LAST_COMP_ID, 5);
    backend.Store().SetInt(Const::LevelStarKey(3), 2);
    backend.Store().SetInt(Const::LevelStarKey(9), 5);  // more than the item has: all yellow
    OpenMap(Catalogue(10));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Unlocked(i), i + 1 <= 6) << "level " << i + 1;
    EXPECT_EQ(Colours(Item(2)->star), (std::vector<Color>{kStarYellow, kStarYellow, kStarWhite}));
    EXPECT_EQ(Colours(Item(8)->star), std::vector<Color>(3, kStarYellow)) << "locked items show stars too";
    EXPECT_EQ(Item(8)->image->material, Material::Grey);
}

// A store with a valid checksum can still hold values no game wrote: each is read as the
// nearest value in range, and the log says which key held what.
TEST_F(LevelMapTest, OutOfRangeStoredProgressIsClampedWithALogLine) {
    // -1 and INT_MIN read as no level done, which leaves level 1 open. INT_MAX must open all 10
    // levels, and adding 1 to it unclamped would overflow an int.
    const struct {
        int lastCompleted;
        int unlocked;
    } cases[] = {{-1, 1}, {INT_MIN, 1}, {INT_MAX, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastCompleted);
        backend.Store().SetInt(Const::PREFS_LAST_COMP_ID, c.lastCompleted);
        engine().Scenes().Clear();
        // Made anew for each case and before the map opens, so a line from an earlier case cannot
        // satisfy the check. In this scope it hides the fixture's log.
        LogCapture log;
        OpenMap(Catalogue(10));
        for (int i = 0; i < 10; ++i) EXPECT_EQ(Unlocked(i), i < c.unlocked) << "level " << i + 1;
        EXPECT_TRUE(log.Contains("settings: last_comp_level_id holds " + std::to_string(c.lastCompleted)));
    }
    // Puts progress back in range, so the log and the dialog now turn on the star and score values
    // alone. Level 1 is open with 0 levels done, so it can be pressed.
    backend.Store().SetInt(Const::PREFS_LAST_COMP_ID, 0);
    backend.Store().SetInt(Const::LevelStarKey(1), 99);
    backend.Store().SetInt(Const::LevelScoreKey(1), -5);
    engine().Scenes().Clear();
    LogCapture log;
    OpenMap(Catalogue(10));
    ClickLevel(0);
    EXPECT_EQ(TextOf(kBox + "/YourBestText"), "Your best : 0");
    EXPECT_EQ(Colours(LevelSelectionDialog::Instance()->stars), std::vector<Color>(3, kStarYellow));
    EXPECT_TRUE(log.Contains(Const::LevelStarKey(1) + " holds 99, outside 0 to 3; using 3"));
    EXPECT_TRUE(log.Contains(Const::LevelScoreKey(1) + " holds -5, outside 0 to"));
}

// However far a player has come, the map opens with the next level's badge and stars
// wholly inside the view, on tall, classic and landscape screens alike.
TEST_F(LevelMapTest, OpensWithTheNextLevelInsideTheViewForEveryProgress) {
    constexpr int kLevels = 40;
    const struct {
        int w, h;
    } screens[] = {{1080, 2520}, {1080, 1920}, {1280, 720}};
    for (const auto& screen : screens) {
        backend.SetScreenSize(screen.w, screen.h);
        for (int done = 0; done <= kLevels; ++done) {
            SCOPED_TRACE(std::to_string(screen.w) + "x" + std::to_string(screen.h) + ", levels done: " + std::to_string(done));
            backend.Store().SetInt(Const::PREFS_LAST_COMP_ID, done);
            engine().Scenes().Clear();
            OpenMap(Catalogue(kLevels));
            Frames(1);
            Canvas::ForceUpdateCanvases();
            const Rect view = Get<RectTransform>("Canvas/LevelMapScroll/Viewport")->ScreenRect();
            // With ids from 1, the count of levels done is also the index of the next level: 5
            // done gives index 5, level 6. With all 40 done there is no next level, and min falls
            // back to index 39, the last.
            const Rect badge = Item(std::min(done, kLevels - 1))->ui->ScreenRect();
            EXPECT_GE(badge.y, view.y - 0.5f);
            EXPECT_LE(badge.yMax(), view.yMax() + 0.5f);
        }
    }
}

TEST_F(LevelMapTest, LockedLevelsShowALock) {
    backend.Store().SetInt(Const::PREFS_LAST_COMP_ID, 2);
    OpenMap(Catalogue(6));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Item(i)->lockImage->Object().ActiveSelf(), i >= 3) << "level " << i + 1;
}

TEST_F(LevelMapTest, BackClosesTheDialogFirstThenReturnsToTheWelcomeScreen) {
    engine().Scenes().Add(Const::SCENE_WELCOME, [](Engine&) {});
    OpenMap(Catalogue(6));
    ClickLevel(0);
    Frames(30);
    ASSERT_TRUE(Shown(kDialog));
    backend.PressBack();
    Frames(30);
    EXPECT_FALSE(Shown(kDialog));
    EXPECT_EQ(engine().Scenes().ActiveName(), "TestMap");
    backend.PressBack();
    Frames(2);
    EXPECT_EQ(engine().Scenes().ActiveName(), Const::SCENE_WELCOME);
}

TEST_F(LevelMapTest, WheelScrollsHalfALevelAStep) {
    OpenMap(Catalogue(40));
    Canvas::ForceUpdateCanvases();
    auto* scroll = Get<ScrollRect>("Canvas/LevelMapScroll");
    // The normalized position is a fraction of the scrollable height, so it is multiplied out to a
    // distance that can be compared with an item's height.
    const float before = scroll->VerticalNormalizedPosition() * scroll->ScrollableHeight();
    backend.ScrollAt(Get<RectTransform>("Canvas/LevelMapScroll")->ScreenRect().Center(), 4);
    Frames(1);
    const float moved = std::abs(scroll->VerticalNormalizedPosition() * scroll->ScrollableHeight() - before);
    // Four wheel steps at half an item each make 2 item heights. The direction is left open, since
    // moved is an absolute value.
    EXPECT_NEAR(moved, 2 * LevelSelectionScene::kItemHeight, 1);
}

TEST_F(LevelMapTest, ItemsZigZagAndCycleTheirBackgrounds) {
    OpenMap(Catalogue(14));
    // Offsets repeat every 6 levels and backgrounds every 4, so the pair repeats every 12; 14
    // levels go past one full round.
    const int offsets[6] = {-150, 0, 150, 150, 0, -150};
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(Item(i)->ui->GetTransform().localPosition.x, static_cast<float>(offsets[i % 6]));
        EXPECT_EQ(Item(i)->background->sprite.name, "map_strip_" + std::to_string(i % 4));
        EXPECT_FLOAT_EQ(Item(i)->GetTransform().localScale.x, 1);
    }
    // Two values written out by hand check the loop's own arithmetic: 7 % 4 is 3, and 8 % 6 is 2,
    // which gives the offset 150.
    EXPECT_EQ(Item(7)->background->sprite.name, "map_strip_3");
    EXPECT_FLOAT_EQ(Item(8)->ui->GetTransform().localPosition.x, 150);
    // Level 1 is the bottom item, the last level the top one.
    Canvas::ForceUpdateCanvases();
    EXPECT_LT(Item(0)->Object().GetComponent<RectTransform>()->ScreenRect().y,
              Item(1)->Object().GetComponent<RectTransform>()->ScreenRect().y);
}

TEST_F(LevelMapTest, PressingAnUnlockedLevelStoresItAndOpensItsDialog) {
    backend.Store().SetInt(Const::PREFS_LAST_COMP_ID, 2);
    backend.Store().SetInt(Const::LevelStarKey(3), 2);
    backend.Store().SetInt(Const::LevelScoreKey(3), 2600);
    OpenMap(Catalogue(10));

    ClickLevel(3);  // level 4: locked
    EXPECT_FALSE(Shown(kDialog));
    EXPECT_FALSE(HasStored(Const::PREFS_CURRENT_LEVEL_ID));

    backend.Audio().Clear();
    ClickLevel(2);
    EXPECT_EQ(Stored(Const::PREFS_CURRENT_LEVEL_ID), 3);
    EXPECT_TRUE(Shown(kDialog));
    EXPECT_EQ(Heard("sfx_click"), 2) << "once in the handler, once in the dialog's opening";
    EXPECT_EQ(TextOf(kBox + "/LevelNumber"), "Level : 3");
    EXPECT_EQ(TextOf(kBox + "/TargetText"), "Target : 1000");
    EXPECT_EQ(TextOf(kBox + "/YourBestText"), "Your best : 2600");
    EXPECT_EQ(TextOf(kBox + "/TargetDescriptionText"), "Score 1000 points to complete the level!");
    EXPECT_EQ(Colours(LevelSelectionDialog::Instance()->stars), (std::vector<Color>{kStarYellow, kStarYellow, kStarWhite}));
    EXPECT_EQ(Get<Animator>("Canvas/LevelSelection")->CurrentState(), "DialogOpen");

    // Closing leaves the choice stored and takes the dialog off the screen.
    backend.Audio().Clear();
    Click(kBox + "/CloseButton");
    Seconds(0.5f);
    EXPECT_FALSE(Shown(kDialog));
    EXPECT_EQ(Heard("sfx_click"), 1);
    EXPECT_EQ(Stored(Const::PREFS_CURRENT_LEVEL_ID), 3);
}

TEST_F(LevelMapTest, DialogPlayLoadsTheLevelScreenInTheBackground) {
    OpenMap(Catalogue(3));
    ClickLevel(0);
    backend.Audio().Clear();
    Click(kBox + "/PlayButton");
    EXPECT_EQ(Heard("sfx_click"), 2);
    EXPECT_EQ(Stored(Const::PREFS_CURRENT_LEVEL_ID), 1) << "left as the level button stored it";
    EXPECT_TRUE(engine().Scenes().LoadPending());
    EXPECT_EQ(engine().Scenes().ActiveName(), "TestMap") << "the map runs on while the level loads";
    // The load takes an unfixed number of frames, so this polls for at most 10 and stops as soon
    // as the level screen is active; the check after it fails if that never happens.
    for (int i = 0; i < 10 && engine().Scenes().ActiveName() != Const::SCENE_LEVEL; ++i) Frames(1);
    EXPECT_EQ(engine().Scenes().ActiveName(), Const::SCENE_LEVEL);
}

TEST_F(LevelMapTest, DialogDescribesEachKindOfGoal) {
    auto db = std::make_shared<LevelDatabase>(*Catalogue(6));
    const LevelType kinds[] = {LevelType::TIMER, LevelType::OBSTACLE, LevelType::MOVES, LevelType::SEASHELL,
                               LevelType::BUBBLE, static_cast<LevelType>(8)};
    for (int i = 0; i < 6; ++i) db->levels[static_cast<std::size_t>(i)].type = kinds[i];
    db->levels[0].targetScore = 3000;
    db->levels[0].timeInSeconds = 60;
    db->levels[0].score1Star = 1500;
    OpenMap(db);
    LevelSelectionDialog* dialog = LevelSelectionDialog::Instance();
    ASSERT_NE(dialog, nullptr);

    const char* expected[] = {"Reach 3000 points within 60 seconds to complete the level!",
                              "Clear all the ice ball to complete the level!",
                              "Score 1000 points to complete the level!",
                              "Collect all seashells to complete the level!",
                              "Fill all glasses to complete the level!",
                              "Fill all glasses to complete the level!"};  // unknown kind: unchanged
    for (int i = 0; i < 6; ++i) {
        // One dialog is bound again and again in this order, and the order matters: the unknown
        // kind leaves the text alone, so the sixth case passes only because the bubble level was
        // bound just before it.
        dialog->BindiDialog(i + 1);
        EXPECT_EQ(dialog->targetDescriptionText->text, expected[i]) << i;
        EXPECT_EQ(dialog->levelNumber->text, "Level : " + std::to_string(i + 1));
    }
    dialog->BindiDialog(1);
    // The target line takes score1Star, 1500, while the description checked above uses
    // targetScore, 3000.
    EXPECT_EQ(dialog->targetText->text, "Target : 1500");
    EXPECT_EQ(dialog->yourbestText->text, "Your best : 0");
}

TEST_F(LevelMapTest, DialogForAMissingLevelKeepsItsTextsAndStartsNothing) {
    OpenMap(Catalogue(3));
    LevelSelectionDialog* dialog = LevelSelectionDialog::Instance();
    // Binding level 2 first gives the dialog known texts. Level 4 does not exist among 3 levels:
    // its id is taken, the texts stay those of level 2, and PlayClick then neither stores a choice
    // nor leaves the map.
    dialog->BindiDialog(2);
    dialog->BindiDialog(4);
    EXPECT_EQ(dialog->LevelId(), 4);
    EXPECT_EQ(dialog->levelNumber->text, "Level : 2");
    EXPECT_TRUE(log.Contains("no level 4"));
    dialog->PlayClick();
    Frames(3);
    EXPECT_EQ(engine().Scenes().ActiveName(), "TestMap");
    EXPECT_FALSE(HasStored(Const::PREFS_CURRENT_LEVEL_ID));
}

}  // namespace
