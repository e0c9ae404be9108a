#include "board/Toast.h"

#include "board/OutlinedText.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/TextMesh.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace {
constexpr int kSortingOrder = 10;
constexpr float kLifetime = 0.7f;
}  // namespace

void Toast::Start() {
    // In front of the pieces and their bursts.
    if (text) text->sortingOrder = kSortingOrder;
    if (auto* renderer = Object().GetComponent<SpriteRenderer>()) renderer->sortingOrder = kSortingOrder;
    Transform& t = GetTransform();
    baseScale = t.localScale;
    targetScale = baseScale * 0.9f;
    targetPositino = t.localPosition + Vector3(0, 1, 0);
    Engine::Get().Destroy(GetGameObject(), kLifetime);
    if (text) OutlinedText::SetText(Object(), text->text);
    for (Transform* child : t.Children())
        if (auto* rim = child->GetGameObject()->GetComponent<TextMesh>()) rims.emplace_back(rim);
}

void Toast::Update() {
    const float t = std::clamp(speed * Time::DeltaTime(), 0.0f, 1.0f);
    Transform& transform = GetTransform();
    transform.localPosition = Vector3::Lerp(transform.localPosition, targetPositino, t);
    transform.localScale = Vector3::Lerp(transform.localScale, targetScale, t);
    // Holds for the first half of its life, then fades out by its end.
    age += Time::DeltaTime();
    const float fade = std::clamp(2.0f - 2.0f * age / kLifetime, 0.0f, 1.0f);
    if (text) text->color.a = fade;
    for (const Ref<TextMesh>& rim : rims)
        if (TextMesh* mesh = rim.Get()) mesh->color.a = fade;
}
