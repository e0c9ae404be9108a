/*
 * Plays one short motion at a time on a piece's child picture. Begin stores the kind of motion and
 * sets its clock; Update advances the clock each frame, Pose turns the elapsed share into a scale
 * or a sideways offset, and Rest puts the picture back and pauses updates. A new request replaces
 * the running one, except that a landing gives way to a shake. No motion starts or goes on while
 * the piece is being cleared.
 */
#include "board/PiecePicture.h"

#include "board/GamePiece.h"
#include "board/ClearablePiece.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kSquash = 0.14f;
constexpr float kShakeWidth = 0.07f;
constexpr float kShakeTurns = 3.0f;
constexpr float kSwell = 0.18f;
}  // namespace

void PiecePicture::Awake() {
    if (Transform* child = GetTransform().Find("piece")) picture = child->GetGameObject();
}

void PiecePicture::Land() {
    // A refused swap's shake waits for the glide back; the landing must not replace it.
    if (motion == Motion::Shake) return;
    Begin(Motion::Squash, kLandGrace);
}
void PiecePicture::Shake(float delay) { Begin(Motion::Shake, delay); }
void PiecePicture::Swell(float delay) { Begin(Motion::Swell, delay); }

void PiecePicture::Cancel() {
    if (motion == Motion::Squash) Rest();
}

void PiecePicture::Begin(Motion kind, float delay) {
    if (!picture || Clearing()) return;
    motion = kind;
    // A negative age is the wait: after a delay of 0.035 the motion starts once 0.035 s of frame
    // time has been added.
    age = -delay;
    ResumeUpdates();
}

bool PiecePicture::Clearing() {
    if (!piece) piece = Object().GetComponent<GamePiece>();
    const GamePiece* p = piece.Get();
    const ClearablePiece* clearable = p ? p->ClearableComponent() : nullptr;
    return clearable && clearable->IsBeingCleared();
}

void PiecePicture::Update() {
    if (motion == Motion::None || !picture) {
        PauseUpdates();
        return;
    }
    // The clearing animation owns the picture from here on.
    if (Clearing()) {
        motion = Motion::None;
        PauseUpdates();
        return;
    }
    age += Time::DeltaTime();
    if (age < 0) return;
    const float length = motion == Motion::Squash ? kSquashTime : motion == Motion::Shake ? kShakeTime : kSwellTime;
    if (age >= length) {
        Rest();
        return;
    }
    // Unwatched, only the rest at its end is kept: the pose between is for the eye.
    if (Engine::Get().Watched()) Pose(age / length);
}

void PiecePicture::Pose(float f) {
    Transform& t = picture->GetTransform();
    // Half a sine wave, 0 at both ends, so a squash peaks at f = 0.5 with a scale of 1.14 by 0.86.
    const float bump = std::sin(kPi * f);
    switch (motion) {
    case Motion::Squash:
        t.localScale = Vector3(1 + kSquash * bump, 1 - kSquash * bump, 1);
        break;
    case Motion::Shake:
        t.localPosition = Vector3(kShakeWidth * (1 - f) * std::sin(2 * kPi * kShakeTurns * f), 0, t.localPosition.z);
        break;
    case Motion::Swell: {
        const float s = 1 + kSwell * bump;
        t.localScale = Vector3(s, s, 1);
        break;
    }
    case Motion::None:
        break;
    }
}

void PiecePicture::Rest() {
    motion = Motion::None;
    if (GameObject* p = picture.Get()) {
        Transform& t = p->GetTransform();
        // Scale and position are both reset, whichever motion ended, so what a replaced motion
        // left behind is undone too.
        t.localScale = Vector3(1, 1, 1);
        t.localPosition = Vector3(0, 0, t.localPosition.z);
    }
    PauseUpdates();
}
