#pragma once

#include "model/ColorType.h"
#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

#include <vector>

class GameObject;
class GamePiece;

// What the board tells its presentation as play happens: sounds and effects listen
// here. Nothing in play waits for it or reads anything back, so a board without one
// plays exactly the same.
class BoardFeedback : public Component {
public:
    // A swap that makes no match: the pieces go there and back.
    virtual void SwapRefused(GamePiece* /*piece1*/, GamePiece* /*piece2*/) {}
    // The pieces of a match are about to pour into `into`.
    virtual void Merged(GamePiece* /*into*/, const std::vector<GamePiece*>& /*match*/) {}
    virtual void SpecialMade(GamePiece* /*special*/) {}
    // Another round of matches after a fill; 1 for the first after the move.
    virtual void CascadeStep(int /*step*/) {}
    // A piece starts clearing (popping, breaking or flying to its glass).
    virtual void PieceCleared(GamePiece* /*piece*/) {}
    // The burst of a piece popping where it stood: true when shown here; otherwise the
    // piece makes its own burst object.
    virtual bool ShowBurst(Vector3 /*at*/) { return false; }
    // A colour clear's particle flying from the rainbow to a piece it takes, `time` seconds:
    // true when shown here; otherwise the board makes a particle object.
    virtual bool ShowColorFlight(Vector3 /*from*/, Vector3 /*to*/, float /*time*/) { return false; }
    virtual void LineFired(Vector3 /*from*/, bool /*isRow*/) {}
    virtual void RainbowFired(Vector3 /*from*/) {}
    virtual void SeashellLeft(Vector3 /*from*/) {}
    // A cleared piece of a glass's colour sets off for its glass.
    virtual void FlyingToGlass(ColorType /*color*/, GameObject& /*piece*/) {}
};
