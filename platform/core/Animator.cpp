#include "platform/core/Animator.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/CanvasGroup.h"
#include "platform/core/Graphic.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/TextMesh.h"

#include <cmath>

namespace {

// A canvas group fades its whole subtree; without one every graphic of the object fades.
void SetAlphaInTwoLooks(GameObject& target, float alpha) {
    if (auto* group = target.GetComponent<CanvasGroup>()) {
        group->alpha = alpha;
        return;
    }
    for (const auto& c : target.Components()) {
        if (c->IsDestroyed()) continue;
        // The three kinds are unrelated classes: a component is at most one of them.
        if (auto* r = ComponentCast<SpriteRenderer>(c.get()))
            r->color.a = alpha;
        else if (auto* m = ComponentCast<TextMesh>(c.get()))
            m->color.a = alpha;
        else if (auto* g = ComponentCast<Graphic>(c.get()))
            g->color.a = alpha;
    }
}

// The same in one look: every frame of a fade comes here. The colours are set only once
// it is clear that no group comes after them.
void SetAlpha(GameObject& target, float alpha) {
    constexpr std::size_t kMost = 16;
    Color* colours[kMost];
    std::size_t count = 0;
    for (const auto& c : target.Components()) {
        if (c->IsDestroyed()) continue;
        if (auto* group = ComponentCast<CanvasGroup>(c.get())) {
            group->alpha = alpha;
            return;
        }
        Color* colour = nullptr;
        if (auto* r = ComponentCast<SpriteRenderer>(c.get()))
            colour = &r->color;
        else if (auto* m = ComponentCast<TextMesh>(c.get()))
            colour = &m->color;
        else if (auto* g = ComponentCast<Graphic>(c.get()))
            colour = &g->color;
        if (!colour) continue;
        if (count == kMost) return SetAlphaInTwoLooks(target, alpha);
        colours[count++] = colour;
    }
    for (std::size_t i = 0; i < count; ++i) colours[i]->a = alpha;
}

bool UnwatchedEngine() {
    const Engine* engine = Engine::TryGet();
    return engine && !engine->Watched();
}

// A clip whose every curve is flat poses once; sampling it again changes nothing.
bool HoldsStill(const AnimationClip& clip) {
    for (const AnimationTrack& track : clip.tracks) {
        const auto& keys = track.curve.Keys();
        for (const auto& key : keys)
            if (key.value != keys.front().value || key.inTangent != 0 || key.outTangent != 0) return false;
    }
    return true;
}

// A clip that only moves, scales, turns or fades: showing or hiding objects and placing
// UI change more than the posed objects' own looks.
bool OnlyPoses(const AnimationClip& clip) {
    for (const AnimationTrack& track : clip.tracks)
        if (track.property == AnimatedProperty::Shown || track.property == AnimatedProperty::AnchoredPositionX ||
            track.property == AnimatedProperty::AnchoredPositionY)
            return false;
    return true;
}

}  // namespace

void Animator::Awake() {
    if (currentState.empty() && !clips.empty() && clips.front()) currentState = clips.front()->name;
    currentClipHeld.reset();
}

const AnimationClip* Animator::CurrentClip() const {
    // Every piece animates every frame: remember where the state's clip is. The clip
    // found for the state is held, so the same pointer in that place is the same clip.
    if (currentIndex < clips.size() && currentClipHeld && clips[currentIndex] == currentClipHeld) return currentClipHeld.get();
    if (currentIndex < clips.size() && clips[currentIndex] && clips[currentIndex]->name == currentState) {
        currentClipHeld = clips[currentIndex];
        return currentClipHeld.get();
    }
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (clips[i] && clips[i]->name == currentState) {
            currentIndex = i;
            currentClipHeld = clips[i];
            return clips[i].get();
        }
    return nullptr;
}

const AnimationClip* Animator::FindClip(const std::string& name) const {
    for (const auto& clip : clips)
        if (clip && clip->name == name) return clip.get();
    return nullptr;
}

void Animator::Play(const std::string& state) {
    if (!FindClip(state)) {
        Log::Warning("animator on '" + Object().name + "' has no state '" + state + "'");
        return;
    }
    currentState = state;
    currentClipHeld.reset();
    stateTime = 0;
    sampledEnd = false;
    // A clip that holds its first pose (a flat one, like the pieces' resting clip) never
    // joins the update walk: posing first spares a listing that would only be undone.
    Sample();
    if (!sampledEnd) ResumeUpdates();
    poseInterval = 0;  // the clip's own, from its first update on
    if (const Engine* engine = Engine::TryGet()) nextPoseDue = engine->GameTime();
}

float Animator::StateTime() const {
    if (!sampledEnd) return stateTime;
    return stateTime + static_cast<float>(Engine::Get().GameTime() - heldSince);
}

float Animator::CurrentStateLength() const {
    const AnimationClip* clip = FindClip(currentState);
    return clip ? clip->length : 0;
}

bool Animator::Finished() const {
    const AnimationClip* clip = FindClip(currentState);
    return !clip || (!clip->loop && StateTime() >= clip->length);
}

void Animator::Update() {
    if (sampledEnd) return;  // holding its pose; the clock runs on in StateTime
    const AnimationClip* clip = CurrentClip();
    if (!clip) return;
    stateTime += Engine::Get().DeltaTime();
    SampleClip(clip);
    poseInterval = clip->poseInterval;
    if (poseInterval <= 0) return;
    const double now = Engine::Get().GameTime();
    while (nextPoseDue <= now) nextPoseDue += poseInterval;
}

double Animator::UpdateDue() const { return sampledEnd || poseInterval <= 0 ? 0 : nextPoseDue; }

void Animator::Sample() { SampleClip(CurrentClip()); }

void Animator::HoldPose() {
    sampledEnd = true;
    heldSince = Engine::Get().GameTime();
    PauseUpdates();
}

AnimationClipPtr Animator::HeldClip(const AnimationClip* clip) const {
    if (currentClipHeld.get() == clip) return currentClipHeld;
    for (const auto& c : clips)
        if (c.get() == clip) return c;
    // Not one of this animator's clips: hold nothing, so the next frame looks again.
    return nullptr;
}

void Animator::SampleClip(const AnimationClip* clip) {
    // A finished clip has put its last pose in place; it holds it without re-applying.
    if (sampledEnd) return;
    // A clip without tracks (a dialog's idle state) poses nothing: it holds at once.
    if (clip && clip->tracks.empty()) {
        HoldPose();
        return;
    }
    if (!clip) return;
    // Unwatched, a clip for the eye keeps only its clock (StateTime runs on from here).
    if (clip->eyeOnly && !clip->loop && UnwatchedEngine()) {
        HoldPose();
        return;
    }
    // The clip the targets were found for is held, so an equal pointer is that clip.
    if (targetsClip.get() != clip || targets.size() != clip->tracks.size()) {
        targets.assign(clip->tracks.size(), Ref<GameObject>());
        targetsClip = HeldClip(clip);
        targetsHoldStill = HoldsStill(*clip);
        SetPosesOnly(OnlyPoses(*clip));
    }
    if (!clip->loop && (stateTime >= clip->length || targetsHoldStill)) HoldPose();
    float t = stateTime;
    if (clip->loop && clip->length > 0) t = std::fmod(t, clip->length);
    // Only drawing reads an alpha: an unwatched engine's fades are left out.
    const bool fades = !UnwatchedEngine();
    for (std::size_t i = 0; i < clip->tracks.size(); ++i) {
        const AnimationTrack& track = clip->tracks[i];
        if (!fades && track.property == AnimatedProperty::Alpha) continue;
        // Children are looked up by path once, not every frame.
        if (!targets[i]) targets[i] = track.path.empty() ? &Object() : Object().FindChild(track.path);
        GameObject* target = targets[i].Get();
        if (!target) continue;
        const float v = track.curve.Evaluate(t);
        Transform& tr = target->GetTransform();
        switch (track.property) {
        case AnimatedProperty::PositionX: tr.localPosition.x = v; break;
        case AnimatedProperty::PositionY: tr.localPosition.y = v; break;
        case AnimatedProperty::ScaleX: tr.localScale.x = v; break;
        case AnimatedProperty::ScaleY: tr.localScale.y = v; break;
        case AnimatedProperty::ScaleUniform: tr.localScale = {v, v, v}; break;
        case AnimatedProperty::Rotation: tr.localRotation = v; break;
        case AnimatedProperty::Alpha: SetAlpha(*target, v); break;
        case AnimatedProperty::Shown: target->SetActive(v >= 0.5f); break;
        case AnimatedProperty::AnchoredPositionX:
            if (auto* rt = target->GetComponent<RectTransform>()) rt->anchoredPosition.x = v;
            break;
        case AnimatedProperty::AnchoredPositionY:
            if (auto* rt = target->GetComponent<RectTransform>()) rt->anchoredPosition.y = v;
            break;
        }
    }
}
