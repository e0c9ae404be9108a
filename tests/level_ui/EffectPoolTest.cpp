#include "board/FadeEffect.h"
#include "level_ui/BoardEffects.h"
#include "level_ui/EffectPool.h"
#include "scenes/PieceTemplates.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// Owns a pool and steps it, as the board's effects do; can show an effect from its own
// Update at a chosen frame, next to an object faded by FadeEffect for comparison.
class PoolHost : public Component {
public:
    EffectPool pool;
    std::uint64_t showAtFrame = 0;
    EffectPool::Fade fade;

    // Shown before the step: an object made now starts only in the next frame.
    void Update() override {
        if (Engine::Get().FrameCount() == showAtFrame) ShowBoth(fade);
        pool.Step();
    }

    void ShowBoth(const EffectPool::Fade& f) {
        const Vector3 at{1, 2, 0};
        pool.Show(Sprite{"particle_drop", {0.3f, 0.3f}}, Color::Rgb(120, 200, 255), 6, at, 0, f);
        GameObject* reference = Engine::Get().CreateObject("Reference");
        reference->GetTransform().localPosition = at;
        auto* renderer = reference->AddComponent<SpriteRenderer>();
        renderer->sprite = Sprite{"particle_drop", {0.3f, 0.3f}};
        renderer->color = Color::Rgb(120, 200, 255);
        renderer->sortingOrder = 6;
        reference->AddComponent<FadeEffect>()->motion = f;
    }
};

std::vector<GameObject*> Named(const Engine& engine, const std::string& name) {
    std::vector<GameObject*> out;
    for (GameObject* o : engine.LiveObjects())
        if (o->name == name) out.push_back(o);
    return out;
}

// The pooled effect is drawn exactly as an object of its own with a FadeEffect, every
// frame from the one it is shown in to the one it is gone, whether it is shown between
// frames or from an Update.
TEST(EffectPoolTest, DrawsEveryFrameAsAFadingObjectWould) {
    EffectPool::Fade plain;
    EffectPool::Fade delayed;
    delayed.delay = 0.1f;
    delayed.startScale = {0.6f, 0.6f, 1};
    delayed.endScale = {1.4f, 1.4f, 1};
    EffectPool::Fade drifting;
    drifting.life = 0.35f;
    drifting.velocity = {1.5f, -2, 0};
    drifting.startAlpha = 1.4f;
    for (const bool fromUpdate : {false, true}) {
        for (const EffectPool::Fade& fade : {plain, delayed, drifting}) {
            SCOPED_TRACE(fromUpdate ? "shown from an Update" : "shown between frames");
            HeadlessBackend backend;
            auto* host = backend.GetEngine().CreateObject("Host")->AddComponent<PoolHost>();
            backend.StepFrames(1);
            if (fromUpdate) {
                host->fade = fade;
                host->showAtFrame = backend.GetEngine().FrameCount() + 1;
            } else {
                host->ShowBoth(fade);
            }
            bool seen = false;
            for (int frame = 0; frame < 40; ++frame) {
                backend.StepFrames(1);
                const DrawItem* pooled = backend.FindDrawn("Effect");
                const DrawItem* reference = backend.FindDrawn("Reference");
                ASSERT_EQ(pooled != nullptr, reference != nullptr) << "frame " << frame;
                if (!pooled) continue;
                seen = true;
                EXPECT_EQ(pooled->worldPosition, reference->worldPosition) << "frame " << frame;
                EXPECT_EQ(pooled->worldSize, reference->worldSize) << "frame " << frame;
                EXPECT_EQ(pooled->color, reference->color) << "frame " << frame;
            }
            EXPECT_TRUE(seen);
            EXPECT_TRUE(Named(backend.GetEngine(), "Reference").empty()) << "the reference effect has ended";
        }
    }
}

// Objects at one sorting order draw in the order they were made, so a new effect must
// take a sprite made after every one still showing; sprites below are reused only
// once everything above them has ended.
TEST(EffectPoolTest, ANewEffectDrawsOverEveryOneStillShowing) {
    HeadlessBackend backend;
    Engine& engine = backend.GetEngine();
    auto* host = engine.CreateObject("Host")->AddComponent<PoolHost>();
    EffectPool::Fade longLife;
    longLife.life = 1.0f;
    EffectPool::Fade shortLife;
    shortLife.life = 0.05f;
    auto show = [&](const char* art, const EffectPool::Fade& fade) {
        host->pool.Show(Sprite{art, {1, 1}}, Color::White(), 6, {0, 0, 0}, 0, fade);
    };
    auto drawnOrder = [&] {
        std::string order;
        for (const DrawItem& item : backend.Drawn())
            if (item.objectName == "Effect") order += item.sprite + " ";
        return order;
    };

    show("a", longLife);
    show("b", shortLife);
    backend.StepFrames(10);  // b has ended, a still shows
    show("c", longLife);     // b's sprite lies above a: reused
    backend.StepFrames(1);
    EXPECT_EQ(drawnOrder(), "a c ");
    EXPECT_EQ(Named(engine, "Effect").size(), 2u);

    backend.StepFrames(50);  // a has ended, c still shows
    show("d", shortLife);    // a's sprite lies below c: a new one is made
    backend.StepFrames(1);
    EXPECT_EQ(drawnOrder(), "c d ");
    EXPECT_EQ(Named(engine, "Effect").size(), 3u);

    backend.StepFrames(60);  // all ended
    EXPECT_EQ(drawnOrder(), "");
    EXPECT_FALSE(host->pool.Showing());
    show("e", shortLife);
    backend.StepFrames(1);
    EXPECT_EQ(drawnOrder(), "e ");
    EXPECT_EQ(Named(engine, "Effect").size(), 3u) << "nothing showing: the first sprite is used again";
}

// A cleared piece's burst comes from the board's effects when it has them: it must look
// like the template's own burst object, frame by frame, above the pieces and under the
// other effects. (Its easing is computed, not read from a curve: equal to a few ulps.)
TEST(EffectPoolTest, APooledBurstLooksLikeTheTemplatesBurstObject) {
    HeadlessBackend backend;
    Engine& engine = backend.GetEngine();
    auto* effects = engine.CreateObject("Effects")->AddComponent<BoardEffects>();
    backend.StepFrames(1);
    const Vector3 at{1, 2, 0};
    ASSERT_TRUE(effects->ShowBurst(at));
    engine.Instantiate(PieceTemplates::BubbleBlast(), at, 0);
    bool seen = false;
    for (int frame = 0; frame < 40; ++frame) {
        backend.StepFrames(1);
        const DrawItem* pooled = backend.FindDrawn("Effect");
        const DrawItem* reference = backend.FindDrawn("BubbleBlast");
        const bool pooledShows = pooled && pooled->color.a > 0;
        const bool referenceShows = reference && reference->color.a > 0;
        ASSERT_EQ(pooledShows, referenceShows) << "frame " << frame;
        if (!pooledShows) continue;
        seen = true;
        EXPECT_EQ(pooled->sprite, reference->sprite);
        EXPECT_EQ(pooled->sortingOrder, reference->sortingOrder);
        EXPECT_EQ(pooled->worldPosition, reference->worldPosition) << "frame " << frame;
        EXPECT_NEAR(pooled->worldSize.x, reference->worldSize.x, 1e-5f) << "frame " << frame;
        EXPECT_NEAR(pooled->color.a, reference->color.a, 1e-5f) << "frame " << frame;
    }
    EXPECT_TRUE(seen);
    EXPECT_EQ(effects->UpdateDue(), std::numeric_limits<double>::infinity()) << "the burst has ended";
}

}  // namespace
