/*
 * Checks the two goal displays of the level screen, the colour glasses and the seashell row, by
 * feeding them lists of what is still needed and reading back the child objects they build. The
 * fixture puts both components on one panel object, each with a container of its own, and runs one
 * frame before a test body starts. The glasses also depend on the goal, because an AddAll list
 * holds only what is left while a percentage needs the full count.
 */
#include "ScreenFixture.h"

#include "level_ui/Target.h"
#include "level_ui/TargetGlass.h"
#include "levels/LevelBubble.h"
#include "platform/core/Canvas.h"
#include "platform/core/HorizontalLayoutGroup.h"
#include "platform/core/RectTransform.h"
#include "scenes/LevelScreenScene.h"
#include "scenes/PieceTemplates.h"
#include "scenes/UiFactory.h"

namespace {

// The goal panel of the level screen with a glass goal of Pink 3 and Blue 2.
class TargetPanelTest : public ScreenTest {
protected:
    TargetPanelTest() {
        using UI = UiFactory;
        engine().Instantiate(PieceTemplates::InventoryObject());
        GameObject* levelObject = engine().CreateObject("Level");
        // The glass panel binds to the goal on the object with this tag, so tag and component are
        // in place before the panels are created.
        levelObject->tag = "Level";
        goal = levelObject->AddComponent<LevelBubble>();
        goal->bubbleCount = {{ColorType::Pink, 3}, {ColorType::Blue, 2}};

        GameObject* canvas = UI::MakeCanvas("Canvas");
        GameObject* panel = UI::Node(canvas->GetTransform(), "GoalPanel", UI::kBottom, {1000, 170}, {0, 180});
        glasses = panel->AddComponent<TargetGlass>();
        GameObject* glassRow = UI::Fill(panel->GetTransform(), "GlassContainer");
        glassRow->AddComponent<HorizontalLayoutGroup>()->childAlignment = TextAnchor::MiddleCenter;
        glasses->container = glassRow;
        glasses->targetItemPrefab = LevelScreenScene::GlassItem();

        shells = panel->AddComponent<Target>();
        GameObject* shellRow = UI::Fill(panel->GetTransform(), "TargetContainer");
        shellRow->AddComponent<HorizontalLayoutGroup>()->childAlignment = TextAnchor::MiddleCenter;
        shells->container = shellRow;
        shells->targetItemPrefab = LevelScreenScene::TargetItem();
        // The containers and prefabs are set before this first frame. The glass row is still empty
        // after it: glasses appear with the first AddAll.
        Frames(1);
    }

    Transform& GlassRow() { return glasses->container->GetTransform(); }
    TargetGlassScript* Glass(int i) {
        // The index is a place in the row, which follows the goal's entry order. The glass is
        // looked up on each call because AddAll can replace the objects and leave a kept pointer
        // stale.
        return GlassRow().GetChild(i)->GetGameObject()->GetComponent<TargetGlassScript>();
    }
    Vector3 ScreenOf(Transform* t) { return t->GetGameObject()->GetComponent<RectTransform>()->ScreenPosition(); }

    LevelBubble* goal = nullptr;
    TargetGlass* glasses = nullptr;
    Target* shells = nullptr;
};

TEST_F(TargetPanelTest, PanelsAreReachedThroughTheirInstances) {
    EXPECT_EQ(TargetGlass::Instance(), glasses);
    EXPECT_EQ(Target::Instance(), shells);
    EXPECT_EQ(glasses->level.Get(), goal) << "bound to the goal on the object tagged Level";
}

TEST_F(TargetPanelTest, GlassPictureAndPercentFollowTheFillLevel) {
    // The fill is the goal count minus what is left: Pink 3 with 1 left is 2 of 3, or 66.67, and
    // the text drops the fraction to 66%. Blue keeps both pieces left, so its glass must not
    // change.
    const struct {
        std::vector<BubbleCount> left;
        const char* picture;
        const char* percent;
    } cases[] = {
        {{{ColorType::Pink, 3}, {ColorType::Blue, 2}}, "glass_pink_0", "0%"},
        {{{ColorType::Pink, 2}, {ColorType::Blue, 2}}, "glass_pink_0", "33%"},   // k = 1
        {{{ColorType::Pink, 1}, {ColorType::Blue, 2}}, "glass_pink_2", "66%"},   // k = 3
        {{{ColorType::Blue, 2}}, "glass_pink_4", "100%"},                          // absent: full
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        glasses->AddAll(c.left);
        Frames(1);
        ASSERT_EQ(GlassRow().ChildCount(), 2) << "one glass per goal entry, the old ones removed";
        EXPECT_EQ(Glass(0)->targetItemImage->sprite.name, c.picture);
        EXPECT_EQ(Glass(0)->perCompText->text, c.percent);
        EXPECT_EQ(Glass(1)->targetItemImage->sprite.name, "glass_blue_0");
        EXPECT_EQ(Glass(1)->perCompText->text, "0%");
        EXPECT_FLOAT_EQ(GlassRow().GetChild(0)->localScale.x, 0.7f);
    }
    // An empty list means nothing is left, so the glasses stay and show full. No frame runs before
    // the checks: the new glasses must hold their indices as soon as AddAll returns.
    glasses->AddAll({});
    EXPECT_EQ(Glass(1)->targetItemImage->sprite.name, "glass_blue_4");
    EXPECT_EQ(Glass(1)->perCompText->text, "100%");
}

// Unwatched, nobody sees the fill: the glasses made first stay (pieces fly to them),
// and the panel is made again only while its entries are missing.
TEST_F(TargetPanelTest, UnwatchedGlassesStayAsFirstMade) {
    glasses->AddAll({{ColorType::Pink, 3}, {ColorType::Blue, 2}});
    Frames(1);
    engine().SetUnwatched(true);
    Transform* first = GlassRow().GetChild(0);
    glasses->AddAll({{ColorType::Pink, 1}, {ColorType::Blue, 2}});
    Frames(1);
    ASSERT_EQ(GlassRow().ChildCount(), 2);
    EXPECT_EQ(GlassRow().GetChild(0), first);
    // Watched, one of three Pink left would read 66%; the kept glass still has its first text.
    EXPECT_EQ(Glass(0)->perCompText->text, "0%");
    EXPECT_EQ(glasses->getGlassPos(ColorType::Pink), ScreenOf(first));

    // One missing glass is enough to remake the row, and the remake uses the current list, so 66%
    // appears now.
    engine().Destroy(first->GetGameObject());
    glasses->AddAll({{ColorType::Pink, 1}, {ColorType::Blue, 2}});
    Frames(1);
    ASSERT_EQ(GlassRow().ChildCount(), 2) << "an entry missing: made again";
    EXPECT_EQ(Glass(0)->perCompText->text, "66%");
}

// Two entries of one colour: what is left is counted over both, yet each glass shows
// its own share, filled in order, never below 0 % or above 100 %.
TEST_F(TargetPanelTest, GlassesOfOneColourEachShowTheirOwnProgress) {
    // The goal changes after the fixture's frame and still counts, since the glasses follow its
    // entries at the time of AddAll. Of five Pink, 4 left means 1 collected, a third of the first
    // glass; 1 left means 4 collected, so three fill the first glass and the fourth half fills the
    // second.
    goal->bubbleCount = {{ColorType::Pink, 3}, {ColorType::Pink, 2}, {ColorType::Blue, 2}};
    const struct {
        int pinkLeft;
        const char* first;
        const char* second;
    } cases[] = {{5, "0%", "0%"}, {4, "33%", "0%"}, {2, "100%", "0%"}, {1, "100%", "50%"}, {0, "100%", "100%"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pinkLeft);
        std::vector<BubbleCount> left = {{ColorType::Blue, 2}};
        // A finished colour is missing from the list instead of standing there with count 0, the
        // same form getTargetList gives.
        if (c.pinkLeft > 0) left.insert(left.begin(), {ColorType::Pink, c.pinkLeft});
        glasses->AddAll(left);
        Frames(1);
        ASSERT_EQ(GlassRow().ChildCount(), 3);
        EXPECT_EQ(Glass(0)->perCompText->text, c.first);
        EXPECT_EQ(Glass(1)->perCompText->text, c.second);
        EXPECT_EQ(Glass(2)->perCompText->text, "0%");
    }
}

TEST_F(TargetPanelTest, GlassPositionIsTheColoursEntryOnScreenOrTheFirst) {
    const Vector3 empty = glasses->getGlassPos(ColorType::Pink);
    const Vector3 container = glasses->container->GetComponent<RectTransform>()->ScreenPosition();
    EXPECT_FLOAT_EQ(empty.x, container.x) << "no glasses yet: the panel itself";
    EXPECT_FLOAT_EQ(empty.y, container.y);

    glasses->AddAll(goal->getTargetList());
    // The positions are asked for before ForceUpdateCanvases and must match those read after it,
    // so getGlassPos cannot answer with places from before the row was laid out.
    const Vector3 pink = glasses->getGlassPos(ColorType::Pink);
    const Vector3 blue = glasses->getGlassPos(ColorType::Blue);
    const Vector3 green = glasses->getGlassPos(ColorType::Green);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(pink, ScreenOf(GlassRow().GetChild(0)));
    EXPECT_EQ(blue, ScreenOf(GlassRow().GetChild(1)));
    EXPECT_EQ(green, pink) << "a colour no glass has: the first glass";
    EXPECT_LT(pink.x, blue.x);
    EXPECT_GT(pink.y, 0);
}

TEST_F(TargetPanelTest, SeashellPanelIsRebuiltFromEachList) {
    const Sprite star{"seashell_starfish", {1, 1}};
    const Sprite conch{"seashell_conch", {1, 1}};
    Transform& row = shells->container->GetTransform();

    // No frame runs between AddAll and the checks in this test, so old items must be out of the
    // row when the call returns.
    shells->AddAll({{star, 2}, {conch, 1}});
    ASSERT_EQ(row.ChildCount(), 2);
    auto* first = row.GetChild(0)->GetGameObject()->GetComponent<TargetItemScript>();
    EXPECT_EQ(first->targetItemImage->sprite, star);
    EXPECT_EQ(first->targetItemText->text, "2");
    EXPECT_FLOAT_EQ(row.GetChild(1)->localScale.x, 1.0f);

    shells->AddAll({{conch, 1}});
    ASSERT_EQ(row.ChildCount(), 1);
    EXPECT_EQ(row.GetChild(0)->GetGameObject()->GetComponent<TargetItemScript>()->targetItemImage->sprite, conch);

    // Unlike the glasses, which stay and show full, seashell entries disappear when nothing is
    // left.
    shells->AddAll({});
    EXPECT_EQ(row.ChildCount(), 0) << "empty once the goal is complete";
}

}  // namespace
