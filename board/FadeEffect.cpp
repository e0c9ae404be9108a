/*
 * Plays a timed effect: after a delay it moves, scales and fades the object until its life is
 * over, then destroys it. Age less the delay gives the progress, which Apply turns into a scale
 * for the object and an alpha for it and its children.
 */
#include "board/FadeEffect.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/TextMesh.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace {
// The first sprite renderer and the first text mesh of each object fade, found in one
// look at its components: every frame of every fading effect comes through here.
void SetAlpha(Transform& t, float alpha) {
    bool spriteDone = false;
    bool textDone = false;
    for (const auto& c : t.GetGameObject()->Components()) {
        // A destroyed component can still be in the list; skipping it leaves the slot to a live
        // one.
        if (c->IsDestroyed()) continue;
        if (!spriteDone) {
            if (auto* r = ComponentCast<SpriteRenderer>(c.get())) {
                r->color.a = alpha;
                spriteDone = true;
                continue;
            }
        }
        if (!textDone) {
            if (auto* m = ComponentCast<TextMesh>(c.get())) {
                m->color.a = alpha;
                textDone = true;
            }
        }
        if (spriteDone && textDone) break;
    }
    // Children get the same alpha, which replaces their own instead of multiplying with it.
    for (Transform* child : t.Children()) SetAlpha(*child, alpha);
}
}  // namespace

// Update applies nothing during the delay, so what is set here holds until the delay has passed.
void FadeEffect::Start() { Apply(0, motion.delay <= 0); }

void FadeEffect::Update() {
    age += Time::DeltaTime();
    const float t = age - motion.delay;
    if (t < 0) return;
    // With a delay of 0.5 and a life of 2, an age of 1.5 gives progress 0.5, and the object goes
    // once age reaches 2.5.
    if (t >= motion.life) {
        Engine::Get().Destroy(&Object());
        return;
    }
    Transform& tr = GetTransform();
    tr.localPosition = tr.localPosition + motion.velocity * Time::DeltaTime();
    Apply(motion.life > 0 ? t / motion.life : 1, true);
}

void FadeEffect::Apply(float progress, bool shown) {
    GetTransform().localScale = motion.ScaleAt(progress);
    SetAlpha(GetTransform(), motion.AlphaAt(progress, shown));
}
