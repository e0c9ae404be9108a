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
Vector3 Lerp(Vector3 a, Vector3 b, float f) { return {Lerp(a.x, b.x, f), Lerp(a.y, b.y, f), Lerp(a.z, b.z, f)}; }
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

void MovablePiece::Move(int newX, int newY, float time) {
    StopRecordedGlide();
    // The cell changes at the start of the glide, before any frame has passed.
    SetCell(newX, newY);
    PictureGlides();
    moveCoroutine = StartSequence(MoveCoroutine(CellPosition(newX, newY), time, false));
}

void MovablePiece::MoveDestory(int newX, int newY, float time) {
    StopRecordedGlide();
    SetCell(newX, newY);
    StartSequence(MoveCoroutine(CellPosition(newX, newY), time, true));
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

Sequence MovablePiece::MoveCoroutine(Vector3 end, float time, bool clearAtEnd) {
    Transform& tr = GetTransform();
    const Vector3 start = tr.Position();  // may lie between cells after an interrupted glide
    float t = 0;
    if (time >= 0) {
        // A zero duration stands at the target at once and finishes at the end of the frame.
        tr.SetPosition(time > 0 ? Lerp(start, end, t / time) : end);
        for (;;) {
            co_await EndOfFrame();
            t += Time::DeltaTime();
            if (t > time) break;
            tr.SetPosition(Lerp(start, end, t / time));
        }
    }
    tr.SetPosition(end);
    if (!clearAtEnd) {
        if (PiecePicture* p = Picture()) p->Land();
        co_return;
    }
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
