#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class GameObject;
class GamePiece;

// Moves a piece's picture (its "piece" child), never the piece: a squash when a glide
// ends, a shake when a swap is refused, a swell when a merge pours in. The piece's
// own path and timing are untouched, and the picture is back at rest when it is done.
class PiecePicture : public Component {
public:
    static constexpr float kLandGrace = 0.035f;  // a glide followed at once by the next is not a landing
    static constexpr float kSquashTime = 0.16f;
    static constexpr float kShakeTime = 0.28f;
    static constexpr float kSwellTime = 0.22f;

    void Awake() override;
    void Update() override;

    void Land();
    void Shake(float delay);
    void Swell(float delay);
    // A new glide began: a pending squash is dropped (it was no landing).
    void Cancel();

private:
    enum class Motion { None, Squash, Shake, Swell };
    void Begin(Motion kind, float delay);
    void Pose(float progress);
    void Rest();
    bool Clearing();

    Ref<GameObject> picture;
    Ref<GamePiece> piece;  // found on first use
    Motion motion = Motion::None;
    float age = 0;
};
