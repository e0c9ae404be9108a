#include "board/MovablePiece.h"

#include "board/BoardFeedback.h"
#include "board/GamePiece.h"
#include "board/Grid.h"
#include "board/ClearablePiece.h"
#include "board/PiecePicture.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace {
float Lerp(float a, float b, float f) { return a + (b - a) * std::clamp(f, 0.0f, 1.0f); }
// Every falling piece, every frame: the share is clamped once for the three coordinates.
Vector3 Lerp(Vector3 a, Vector3 b, float f) {
    const float c = std::clamp(f, 0.0f, 1.0f);
    return {a.x + (b.x - a.x) * c, a.y + (b.y - a.y) * c, a.z + (b.z - a.z) * c};
}
}  // namespace

void MovablePiece::Awake() { piece = Ref<GamePiece>(Object().GetComponent<GamePiece>()); }

PiecePicture* MovablePiece::Picture() {
    if (!picture) picture = Object().GetComponent<PiecePicture>();
    return picture.Get();
}

void MovablePiece::PictureGlides() {
    if (PiecePicture* p = Picture()) p->Cancel();
}

void MovablePiece::StopRecordedGlide() {
    if (!moveCoroutine.Empty()) moveCoroutine.Stop();
    moveCoroutine = {};
    gliding = false;
}

void MovablePiece::SetCell(int newX, int newY) {
    if (GamePiece* p = piece.Get()) {
        p->SetX(newX);
        p->SetY(newY);
    }
}

Vector3 MovablePiece::CellPosition(int x, int y) const {
    GamePiece* p = piece.Get();
    Grid* grid = p ? p->GridRef() : nullptr;
    if (!grid) {
        Log::Warning("piece '" + Object().name + "' has no board; it stays where it is");
        return GetTransform().Position();
    }
    const Vector2 world = grid->GetWorldPosition(x, y);
    return {world.x, world.y, 0};
}

// A glide under way waits for the end of a frame, as a new one does; aimed anew before
// that phase it steps in this frame as a new one would. From then on a new one would
// wait for the next frame, so it is made anew.
bool MovablePiece::CanSendOn(float time) const {
    if (!gliding || time < 0 || !moveCoroutine.Running()) return false;
    const FramePhase phase = Engine::Get().Phase();
    return phase != FramePhase::Draw && phase != FramePhase::EndOfFrame && phase != FramePhase::Cleanup;
}

MovablePiece::Leg MovablePiece::Aim(Transform& tr, Vector3 end, float time) {
    const Leg aimed{tr.Position(), end, time, 0};  // may start between cells after an interrupted glide
    // A zero duration stands at the target at once and finishes at the end of the frame.
    if (time >= 0) tr.SetPosition(time > 0 ? Lerp(aimed.start, end, 0) : end);
    return aimed;
}

bool MovablePiece::Advance(Transform& tr, Leg& stretch) {
    stretch.t += Time::DeltaTime();
    if (stretch.t > stretch.time) return false;
    tr.SetPosition(Lerp(stretch.start, stretch.end, stretch.t / stretch.time));
    return true;
}

void MovablePiece::Move(int newX, int newY, float time) {
    const bool sendOn = CanSendOn(time);
    if (!sendOn) StopRecordedGlide();
    // The cell changes at the start of the glide, before any frame has passed.
    SetCell(newX, newY);
    PictureGlides();
    leg = Aim(GetTransform(), CellPosition(newX, newY), time);
    if (sendOn) return;
    gliding = true;
    moveCoroutine = StartSequence(GlideCoroutine());
}

void MovablePiece::MoveDestory(int newX, int newY, float time) {
    StopRecordedGlide();
    SetCell(newX, newY);
    StartSequence(MoveDestoryCoroutine(CellPosition(newX, newY), time));
}

void MovablePiece::MoveSeashell(Vector3 endPos, float time) {
    StopRecordedGlide();
    GamePiece* p = piece.Get();
    Grid* grid = p ? p->GridRef() : nullptr;
    if (BoardFeedback* feedback = grid ? grid->feedback.Get() : nullptr) feedback->SeashellLeft(GetTransform().Position());
    StartSequence(MoveSeashellCoroutine(endPos, time));
}

void MovablePiece::MoveToGlass(Vector3 endPos, float time) {
    StopRecordedGlide();
    StartSequence(MoveToGlassCoroutine(endPos, time));
}

// Move may aim the running glide at another cell at any step; it reads the leg afresh.
Sequence MovablePiece::GlideCoroutine() {
    Transform& tr = GetTransform();
    if (leg.time >= 0) {
        do {
            co_await EndOfFrame();
        } while (Advance(tr, leg));
    }
    tr.SetPosition(leg.end);
    gliding = false;
    if (PiecePicture* p = Picture()) p->Land();
}

Sequence MovablePiece::MoveDestoryCoroutine(Vector3 end, float time) {
    Transform& tr = GetTransform();
    Leg stretch = Aim(tr, end, time);
    if (time >= 0) {
        do {
            co_await EndOfFrame();
        } while (Advance(tr, stretch));
    }
    tr.SetPosition(end);
    GamePiece* p = piece.Get();
    ClearablePiece* clearable = p ? p->ClearableComponent() : nullptr;
    if (clearable) {
        clearable->ClearNoScore();
    } else {
        Log::Warning("piece '" + Object().name + "' glided to be cleared but cannot be cleared; removed");
        Engine::Get().Destroy(&Object());
    }
}

Sequence MovablePiece::MoveSeashellCoroutine(Vector3 endPos, float time) {
    Transform& tr = GetTransform();
    const Vector3 start = tr.Position();
    float t = 0;
    while (!(t > time)) {
        tr.SetPosition(time > 0 ? Lerp(start, endPos, t / time) : endPos);
        co_await EndOfFrame();
        t += Time::DeltaTime();
    }
    tr.SetPosition(endPos);
    GamePiece* p = piece.Get();
    Grid* grid = p ? p->GridRef() : nullptr;
    BoardGoal* level = grid ? grid->level.Get() : nullptr;
    if (level)
        level->OnPieceCleared(p);
    else
        Log::Warning("seashell '" + Object().name + "' arrived but there is no goal to report it to");
    Engine::Get().Destroy(&Object());
}

Sequence MovablePiece::MoveToGlassCoroutine(Vector3 endPos, float time) {
    Transform& tr = GetTransform();
    const Vector3 start = tr.Position();
    const float rate = time > 0 ? 1.0f / time : 0;
    const float side = endPos.x - start.x;
    float i = 0;
    while (i < 1) {
        // No positive duration: jump to the end of the path in one step.
        i = time > 0 ? i + Time::DeltaTime() * rate : 1.0f;
        const float a = animationCurve.Evaluate(i);
        const float x = Lerp(start.x, endPos.x, a) + xCurve.Evaluate(i) * side;
        const float y = Lerp(start.y, endPos.y, a);
        tr.SetPosition({x, y, tr.Position().z});
        const float s = Lerp(tr.localScale.x, 0.5f, a);
        tr.localScale = {s, s, s};
        co_await EndOfFrame();
    }
    Engine::Get().Destroy(&Object());
}
