#include "platform/core/DrawListCache.h"

#include "platform/core/AnimationCurve.h"
#include "platform/core/Animator.h"
#include "platform/core/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Image.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/TextMesh.h"
#include "platform/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A board in small: pieces whose sprite sits on a child (as the game's do), a label in
// the world and a HUD canvas with a picture.
class DrawListCacheTest : public ::testing::Test {
protected:
    DrawListCacheTest() {
        for (int i = 0; i < 4; ++i) pieces.push_back(Piece("Piece" + std::to_string(i), {static_cast<float>(i), 0, 0}));
        GameObject* label = engine().CreateObject("Score");
        label->AddComponent<TextMesh>()->text = "120";
        GameObject* hud = engine().CreateObject("Hud");
        hud->AddComponent<Canvas>();
        GameObject* bar = engine().CreateObject("Bar", &hud->GetTransform());
        auto* rt = bar->AddComponent<RectTransform>();
        rt->sizeDelta = {200, 40};
        bar->AddComponent<Image>();
        backend.StepFrames(1);
        cache.Update(false);
    }

    Engine& engine() { return backend.GetEngine(); }

    GameObject* Piece(const std::string& name, Vector3 at) {
        GameObject* piece = engine().CreateObject(name);
        piece->GetTransform().localPosition = at;
        GameObject* look = engine().CreateObject("piece", &piece->GetTransform());
        look->AddComponent<SpriteRenderer>()->sprite = {"piece_" + name, {0.75f, 0.75f}};
        return piece;
    }

    // Plays a clip the way game code does: inside a change the engine counts.
    Animator* Animate(GameObject* o, AnimationClip clip) {
        auto* animator = o->GetComponent<Animator>();
        if (!animator) animator = o->AddComponent<Animator>();
        animator->clips = {ShareClip(std::move(clip))};
        animator->Play(animator->clips.front()->name);
        engine().MarkSceneChanged();
        return animator;
    }

    static AnimationClip Pulse(float poseInterval, bool loop = true, AnimatedProperty property = AnimatedProperty::ScaleUniform) {
        AnimationClip clip{"pulse", 1, loop, {{"piece", property, AnimationCurve::EaseInOut(0, 1, 1, 1.5f)}}};
        clip.poseInterval = poseInterval;
        return clip;
    }

    // Steps, brings the cache up to date, and checks it reads as a whole collect.
    void StepAndCompare(int frames) {
        backend.StepFrames(frames);
        cache.Update(false);
        ASSERT_EQ(cache.Items(), DrawList::Collect());
    }

    std::vector<std::string> RefreshedNames() const {
        std::vector<std::string> names;
        for (std::size_t i : cache.Refreshed()) names.push_back(cache.Items()[i].sprite);
        return names;
    }

    HeadlessBackend backend;
    std::vector<GameObject*> pieces;
    DrawListCache cache;
};

TEST_F(DrawListCacheTest, APoseMakesAgainOnlyThePosedObjectsItems) {
    Animate(pieces[1], Pulse(1.0f / 12));
    StepAndCompare(1);
    EXPECT_TRUE(cache.Whole());  // the Play itself
    for (int pose = 0; pose < 4; ++pose) {
        StepAndCompare(5);
        EXPECT_FALSE(cache.Whole());
        EXPECT_EQ(RefreshedNames(), std::vector<std::string>{"piece_Piece1"});
    }
}

TEST_F(DrawListCacheTest, PosersThatAreNotDueOrHaveStoppedAreMadeAgainToo) {
    // Piece 2 poses every frame but asks for the screen every second only; piece 3's
    // clip ends and leaves the update walk between two builds.
    Animate(pieces[1], Pulse(1.0f / 12));
    Animate(pieces[2], Pulse(1.0f));
    Animate(pieces[3], Pulse(1.0f / 12, false, AnimatedProperty::Rotation));
    StepAndCompare(1);
    StepAndCompare(5);
    EXPECT_FALSE(cache.Whole());
    EXPECT_EQ(RefreshedNames(), (std::vector<std::string>{"piece_Piece1", "piece_Piece2", "piece_Piece3"}));
    for (int step = 0; step < 14; ++step) StepAndCompare(5);
    EXPECT_FALSE(cache.Whole());
}

TEST_F(DrawListCacheTest, AnythingButAWorldPoseCollectsWhole) {
    Animate(pieces[1], Pulse(1.0f / 12));
    StepAndCompare(1);
    StepAndCompare(5);
    ASSERT_FALSE(cache.Whole());
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"a new object", [&] { pieces.push_back(Piece("Piece9", {5, 0, 0})); }},
        {"a destroyed one", [&] { engine().Destroy(pieces[0]); }},
        {"another drawing order",
         [&] {
             pieces[2]->GetTransform().GetChild(0)->GetGameObject()->GetComponent<SpriteRenderer>()->sortingOrder = -3;
             engine().MarkSceneChanged();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        StepAndCompare(5);
        EXPECT_TRUE(cache.Whole());
    }
}

// Their later poses are counted as poses, but they change more than their own looks.
TEST_F(DrawListCacheTest, AClipThatShowsAndHidesCollectsWhole) {
    Animate(pieces[1], Pulse(1.0f / 12));
    Animate(pieces[3], Pulse(1.0f / 12, true, AnimatedProperty::Shown));
    for (int step = 0; step < 4; ++step) {
        StepAndCompare(5);
        EXPECT_TRUE(cache.Whole());
    }
}

TEST_F(DrawListCacheTest, APosedUiElementCollectsWhole) {
    Animate(pieces[1], Pulse(1.0f / 12));
    Animate(engine().Find("Bar"), {"grow", 1, true, {{"", AnimatedProperty::ScaleUniform, AnimationCurve::Linear(0, 1, 1, 2)}}});
    for (int step = 0; step < 4; ++step) {
        StepAndCompare(5);
        EXPECT_TRUE(cache.Whole());
    }
}

// The posers are looked through for UI elements once while only poses follow; one that
// gains a UI element is looked at again.
TEST_F(DrawListCacheTest, APoserThatGainsAUiElementCollectsWholeFromThenOn) {
    Animate(pieces[1], Pulse(1.0f / 12));
    StepAndCompare(1);
    for (int pose = 0; pose < 2; ++pose) {
        StepAndCompare(5);
        ASSERT_FALSE(cache.Whole());
    }
    pieces[1]->AddComponent<RectTransform>();
    for (int pose = 0; pose < 3; ++pose) {
        StepAndCompare(5);
        EXPECT_TRUE(cache.Whole());
    }
}

TEST_F(DrawListCacheTest, APoserWhoseSpriteStopsDrawingCollectsWhole) {
    Animate(pieces[1], Pulse(1.0f / 12));
    StepAndCompare(6);
    pieces[1]->GetTransform().GetChild(0)->GetGameObject()->GetComponent<SpriteRenderer>()->visible = false;
    StepAndCompare(5);
    EXPECT_TRUE(cache.Whole());
}

}  // namespace
