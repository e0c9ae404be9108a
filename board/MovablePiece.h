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
    // The last glide started by Move; the other motions are not recorded.
    SequenceHandle moveCoroutine;
    // Glass flight: progress 0..1 -> share of the way, and -> sideways offset factor.
    AnimationCurve animationCurve;
    AnimationCurve xCurve;

    void Awake() override;

    // Glide to a cell. The piece's X/Y hold the new cell at once.
    void Move(int newX, int newY, float time);
    // Glide to a cell, then clear without score.
    void MoveDestory(int newX, int newY, float time);
    // Fly off the board to a world position, report to the goal on arrival, then vanish.
    void MoveSeashell(Vector3 endPos, float time);
    // Curved, shrinking flight into a glass; the piece vanishes when it gets there.
    void MoveToGlass(Vector3 endPos, float time);

private:
    PiecePicture* Picture();
    void StopRecordedGlide();
    void PictureGlides();
    void SetCell(int newX, int newY);
    Vector3 CellPosition(int x, int y) const;
    Sequence MoveCoroutine(Vector3 end, float time, bool clearAtEnd);
    Sequence MoveSeashellCoroutine(Vector3 endPos, float time);
    Sequence MoveToGlassCoroutine(Vector3 endPos, float time);

    // Found on first use: every glide tells it when it starts and lands.
    Ref<PiecePicture> picture;
};
