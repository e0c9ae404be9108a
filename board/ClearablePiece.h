#pragma once

#include "platform/core/AnimationClip.h"
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

class GamePiece;
class Grid;
class BoardGoal;

// A piece that play can remove. Clear() reports the piece to the level's goal first,
// then shows its score text and burst and plays its clearing animation, or, in a glass
// level, sends a piece of a goal colour flying into its glass.
class ClearablePiece : public Component {
public:
    // Template settings. The clip's name is also the animator state that plays it.
    AnimationClipPtr clearAnimation;
    Prefab scorePoint;   // floating score text, carries Toast
    Prefab bubbleBlast;  // burst effect

    bool isBeingCleared = false;
    Ref<GamePiece> piece;

    // How long a cleared piece takes to fly into its glass.
    static constexpr float kGlassFlightTime = 0.8f;

    void Awake() override;

    bool IsBeingCleared() const { return isBeingCleared; }

    virtual void Clear();
    // Removes the piece at once: no report, no score, no effects.
    virtual void ClearNoScore();
    // Only line clearers have a direction.
    virtual void SetIsRow(bool isRow);

protected:
    Grid* OwningGrid() const;
    BoardGoal* OwningLevel() const;

private:
    bool TryFlyToGlass(BoardGoal* level);
    void ShowClearEffects();
    void ShowScore(GameObject& popup) const;
    void PlayClearing();
};
