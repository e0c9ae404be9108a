#pragma once

#include "platform/core/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/core/Vector3.h"

class GamePiece;
class PiecePicture;

// Timed motions of a piece. Each step runs at the end of a frame and adds that frame's
// game time, so every motion stands still while the game is paused.
class MovablePiece : public Component {
public:
    Ref<GamePiece> piece;
    // The glide Move runs; the other motions are not recorded.
    SequenceHandle moveCoroutine;
    // Glass flight: progress 0..1 -> share of the way, and -> sideways offset factor.
    AnimationCurve animationCurve;
    AnimationCurve xCurve;

    void Awake() override;

    // Glide to a cell. The piece's X/Y hold the new cell at once. A glide still under
    // way is aimed anew from where the piece is (each fill step comes a frame before the
    // last one lands): a fall of many cells is one glide, placed as separate ones were.
    void Move(int newX, int newY, float time);
    // Glide to a cell, then clear without score.
    void MoveDestory(int newX, int newY, float time);
    // Fly off the board to a world position, report to the goal on arrival, then vanish.
    void MoveSeashell(Vector3 endPos, float time);
    // Curved, shrinking flight into a glass; the piece vanishes when it gets there.
    void MoveToGlass(Vector3 endPos, float time);

private:
    // One stretch of a glide: from where the piece was to a cell, over `time` seconds.
    struct Leg {
        Vector3 start;
        Vector3 end;
        float time = 0;
        float t = 0;
    };
    static Leg Aim(Transform& tr, Vector3 end, float time);
    static bool Advance(Transform& tr, Leg& leg);
    bool CanSendOn(float time) const;

    PiecePicture* Picture();
    void StopRecordedGlide();
    void PictureGlides();
    void SetCell(int newX, int newY);
    Vector3 CellPosition(int x, int y) const;
    Sequence GlideCoroutine();
    Sequence MoveDestoryCoroutine(Vector3 end, float time);
    Sequence MoveSeashellCoroutine(Vector3 endPos, float time);
    Sequence MoveToGlassCoroutine(Vector3 endPos, float time);

    // Found on first use: every glide tells it when it starts and lands.
    Ref<PiecePicture> picture;
    Leg leg;
    bool gliding = false;
};
