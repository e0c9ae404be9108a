#pragma once

#include "model/ColorType.h"
#include "model/SeashellType.h"
#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

#include <optional>

class GamePiece;

// What the board and its pieces tell the level's goal, and the little they ask of it.
// The board never knows which goal it plays; the level implements this.
class BoardGoal : public Component {
public:
    // A swap was played.
    virtual void OnMove() = 0;
    // A piece was cleared by play, or a released seashell reached its goal.
    virtual void OnPieceCleared(GamePiece* piece) = 0;
    // The board came to rest after a decision: the goal may now report it.
    virtual void GameOver() = 0;
    // The board cannot go on (it never settles, or never offers a move): the level is lost.
    virtual void GameLose() = 0;

    // Whether seashells are still waiting to be released onto the board.
    virtual bool WantsSeashell() const { return false; }
    // Picks the kind of the next released seashell and takes it off the waiting list.
    virtual SeashellType TakeSeashell() { return SeashellType{}; }

    // Whether a cleared piece of this colour pours into a glass of the goal.
    virtual bool IsGlassGoal(ColorType /*color*/) const { return false; }
    // Where (screen pixels) that colour's glass stands; empty without a glass panel.
    virtual std::optional<Vector3> GlassPosition(ColorType /*color*/) const { return std::nullopt; }
};
