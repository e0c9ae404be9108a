#include "board/Toast.h"

#include "board/FirstStartFrame.h"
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
    if (!begun) Begin();
}

void Toast::Begin() {
    begun = true;
    shownFade = -1;
    // In front of the pieces and their bursts.
    if (text) text->sortingOrder = kSortingOrder;
    if (auto* renderer = Object().GetComponent<SpriteRenderer>()) renderer->sortingOrder = kSortingOrder;
    Transform& t = GetTransform();
    baseScale = t.localScale;
    targetScale = baseScale * 0.9f;
    targetPositino = t.localPosition + Vector3(0, 1, 0);
    // A wait of the same length ends in the same frame as a timed destroy would.
    if (keepWhenDone)
        StartSequence(LiveOut());
    else
        Engine::Get().Destroy(GetGameObject(), kLifetime);
    // Unwatched, only its life counts (the board is not settled while it lasts).
    if (!Engine::Get().Watched()) return;
    if (text) OutlinedText::SetText(Object(), text->text);
    rims.clear();
    for (Transform* child : t.Children())
        if (auto* rim = child->GetGameObject()->GetComponent<TextMesh>()) rims.emplace_back(rim);
    if (coloursKept) return;
    coloursKept = true;
    if (text) textColor = text->color;
    for (const Ref<TextMesh>& rim : rims) rimColors.push_back(rim->color);
}

Sequence Toast::LiveOut() {
    co_await Wait(kLifetime);
    co_await EndOfFrame();  // drawn in its last frame, as a popup destroyed at the frame's end is
    showing = false;
    // Unwatched, hiding it would only be undone by the next ShowAgain.
    if (Engine::Get().Watched()) Object().SetActive(false);
    PauseUpdates();  // out of the update walk while it waits
}

void Toast::ShowAgain(Vector3 at) {
    GameObject& object = Object();
    object.SetActive(true);
    ResumeUpdates();
    Transform& t = GetTransform();
    t.SetPosition(at);
    t.SetRotation(0);
    t.localScale = baseScale;
    if (TextMesh* mesh = text.Get()) mesh->color = textColor;
    // The outline gets its text when the popup starts, as a new one does.
    for (std::size_t i = 0; i < rims.size(); ++i) {
        if (TextMesh* rim = rims[i].Get()) {
            rim->text.clear();
            if (i < rimColors.size()) rim->color = rimColors[i];
        }
    }
    age = 0;
    showing = true;
    begun = false;
    firstFrame = FirstStartFrame();
}

void Toast::Update() {
    // Shown again during this frame: it starts with the next, as a new popup would.
    if (!begun) {
        if (Engine::Get().FrameCount() < firstFrame) return;
        Begin();
    }
    // Its drift and fade are for the eye; its life runs in LiveOut or a timed destroy.
    if (!Engine::Get().Watched()) {
        PauseUpdates();
        return;
    }
    const float t = std::clamp(speed * Time::DeltaTime(), 0.0f, 1.0f);
    Transform& transform = GetTransform();
    transform.localPosition = Vector3::Lerp(transform.localPosition, targetPositino, t);
    transform.localScale = Vector3::Lerp(transform.localScale, targetScale, t);
    // Holds for the first half of its life, then fades out by its end.
    age += Time::DeltaTime();
    const float fade = std::clamp(2.0f - 2.0f * age / kLifetime, 0.0f, 1.0f);
    // Solid for the first half of its life: the label and its rims are written when it changes.
    if (fade == shownFade) return;
    shownFade = fade;
    if (text) text->color.a = fade;
    for (const Ref<TextMesh>& rim : rims)
        if (TextMesh* mesh = rim.Get()) mesh->color.a = fade;
}
