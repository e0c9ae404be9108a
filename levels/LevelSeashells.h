#pragma once

#include "levels/Level.h"
#include "model/SeashellCount.h"
#include "model/TargetItemModel.h"
#include "model/SeashellType.h"
#include "platform/core/Sprite.h"

#include <map>
#include <vector>

// Bring every listed seashell off the board through an exit within numMoves moves.
class LevelSeashells : public Level {
public:
    int numMoves = 0;
    std::vector<SeashellCount> seashellCount;
    // Seashells not yet released; the board takes a random entry out per release.
    std::vector<SeashellType> seashellList;
    // Seashells still to collect.
    std::vector<SeashellType> seashellListCopy;

    void Start() override;
    void OnMove() override;
    void OnPieceCleared(GamePiece* piece) override;
    GoalProgress Progress() const override;
    bool WantsSeashell() const override { return !seashellList.empty(); }
    // A random entry of seashellList, taken out of it.
    SeashellType TakeSeashell() override;

    int MovesUsed() const { return movesUsed; }
    int NumSeashellsLeft() const { return numSeashellsLeft; }
    // Entries grouped by picture, in order of first appearance.
    std::vector<TargetItemModel> getTargetList() const;

private:
    int movesUsed = 0;
    int numSeashellsLeft = 0;
    std::map<SeashellType, Sprite> seashelltypeSpriteDict;
};
