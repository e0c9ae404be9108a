/*
 * Runs many short sprite effects on a stack of reusable slots. Show fills the slot at top and
 * raises it; Step advances the live slots, hides those that end and lowers top past the finished
 * ones at the end of the stack. The owner has to call Step each frame, or effects neither move nor
 * give their slots back.
 */
#include "level_ui/EffectPool.h"

#include "board/FirstStartFrame.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SpriteRenderer.h"

// The reference points into the vector, so it holds only until the next Take, which may grow or
// cut the vector.
EffectPool::Slot& EffectPool::Take() {
    // A sprite destroyed from outside cannot come back; new ones are made above the rest.
    if (top < slots.size() && !slots[top].renderer) slots.resize(top);
    if (top == slots.size()) {
        GameObject* object = Engine::Get().CreateObject("Effect");
        Slot slot;
        slot.renderer = object->AddComponent<SpriteRenderer>();
        slot.transform = &object->GetTransform();
        slots.push_back(std::move(slot));
    }
    return slots[top++];
}

void EffectPool::Show(const Sprite& sprite, Color color, int sortingOrder, Vector3 at, float rotation,
                      const Fade& fade) {
    if (!Engine::Get().Watched()) return;
    Slot& slot = Take();
    SpriteRenderer* renderer = slot.renderer.Get();
    Transform& t = *slot.transform;
    t.localPosition = Vector3(at.x, at.y, 0);
    t.localScale = Vector3(1, 1, 1);
    t.localRotation = rotation;
    renderer->sprite = sprite;
    renderer->color = color;
    renderer->sortingOrder = sortingOrder;
    renderer->visible = true;
    slot.fade = fade;
    slot.age = 0;
    slot.firstFrame = FirstStartFrame();
    slot.begun = false;
    slot.live = true;
}

void EffectPool::Step() {
    const Engine& engine = Engine::Get();
    const std::uint64_t frame = engine.FrameCount();
    const float dt = engine.DeltaTime();
    // With three effects showing, if the middle one ends first, top stays at 3; when the last ends
    // too, it falls straight to 1.
    for (std::size_t i = 0; i < top; ++i)
        if (slots[i].live && slots[i].firstFrame <= frame) Step(slots[i], dt);
    while (top > 0 && !slots[top - 1].live) --top;
}

void EffectPool::Step(Slot& slot, float dt) {
    SpriteRenderer* renderer = slot.renderer.Get();
    // Tested before the transform is used, because that raw pointer is good only while the
    // renderer lives. A dead slot no longer holds top up.
    if (!renderer) {
        slot.live = false;
        return;
    }
    const Fade& fade = slot.fade;
    if (!slot.begun) {
        slot.begun = true;
        Apply(slot, *renderer, 0, fade.delay <= 0);
    }
    // Age includes the delay: with a delay of 0.1 and a life of 0.3 the sprite moves from age 0.1
    // and ends at 0.4.
    slot.age += dt;
    const float t = slot.age - fade.delay;
    if (t < 0) return;
    // Also catches a life of zero, which would otherwise be divided by below.
    if (t >= fade.life) {
        slot.live = false;
        renderer->visible = false;
        return;
    }
    Transform& tr = *slot.transform;
    if (fade.velocity != Vector3{}) tr.localPosition = tr.localPosition + fade.velocity * dt;
    // 0 <= t < life here, so the progress needs no clamping.
    const float progress = t / fade.life;
    tr.localScale = fade.ScaleWithin(progress);
    renderer->color.a = fade.AlphaWithin(progress);
}

void EffectPool::Apply(Slot& slot, SpriteRenderer& renderer, float progress, bool shown) {
    slot.transform->localScale = slot.fade.ScaleAt(progress);
    renderer.color.a = slot.fade.AlphaAt(progress, shown);
}
