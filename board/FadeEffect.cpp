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
    for (Transform* child : t.Children()) SetAlpha(*child, alpha);
}
}  // namespace

void FadeEffect::Start() { Apply(0, delay <= 0); }

void FadeEffect::Update() {
    age += Time::DeltaTime();
    const float t = age - delay;
    if (t < 0) return;
    if (t >= life) {
        Engine::Get().Destroy(&Object());
        return;
    }
    Transform& tr = GetTransform();
    tr.localPosition = tr.localPosition + velocity * Time::DeltaTime();
    Apply(life > 0 ? t / life : 1, true);
}

void FadeEffect::Apply(float progress, bool shown) {
    const float f = std::clamp(progress, 0.0f, 1.0f);
    GetTransform().localScale = Vector3::Lerp(startScale, endScale, f);
    const float alpha = shown ? startAlpha + (endAlpha - startAlpha) * f : 0.0f;
    SetAlpha(GetTransform(), std::clamp(alpha, 0.0f, 1.0f));
}
