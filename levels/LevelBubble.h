#pragma once

#include "model/BubbleCount.h"
#include "levels/Level.h"
#include "model/ColorType.h"

#include <optional>
#include <vector>

// Fill every listed glass within numMoves moves: each cleared piece of a glass's
// colour pours into it.
class LevelBubble : public Level {
public:
    int numMoves = 0;
    std::vector<BubbleCount> bubbleCount;
    // Every piece the glasses need, one entry per piece; fixed after the first frame.
    std::vector<ColorType> bubbleList;
    // The pieces still needed.
    std::vector<ColorType> bubbleListCopy;

    void Start() override;
    void OnMove() override;
    void OnPieceCleared(GamePiece* piece) override;
    GoalProgress Progress() const override {
        const int total = static_cast<int>(bubbleList.size());
        return {total - numBubbleLeft, total};
    }
    bool IsGlassGoal(ColorType color) const override;
    std::optional<Vector3> GlassPosition(ColorType color) const override;

    int MovesUsed() const { return movesUsed; }
    int NumBubbleLeft() const { return numBubbleLeft; }
    // One entry per colour still needed, in order of first appearance.
    std::vector<BubbleCount> getTargetList() const;

private:
    int movesUsed = 0;
    int numBubbleLeft = 0;
};
