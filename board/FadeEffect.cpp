#include "board/FadeEffect.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/TextMesh.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace {
void SetAlpha(Transform& t, float alpha) {
    GameObject& object = *t.GetGameObject();
    if (auto* r = object.GetComponent<SpriteRenderer>()) r->color.a = alpha;
    if (auto* m = object.GetComponent<TextMesh>()) m->color.a = alpha;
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
