/*
 * Tracks the shells through two lists that Start fills alike. One holds the shells not yet
 * released, from which TakeSeashell draws; the other holds those still to collect and feeds the
 * HUD's targets. A separate counter falls with each cleared shell piece and decides the win, so
 * releasing a shell does not advance the goal.
 */
#include "levels/LevelSeashells.h"

#include "board/GamePiece.h"
#include "board/Inventory.h"
#include "board/SeashellPiece.h"

#include "platform/core/Random.h"

#include <algorithm>

void LevelSeashells::Start() {
    type = LevelType::SEASHELL;
    seashelltypeSpriteDict.clear();
    // The pictures are loaded first because getTargetList looks them up further down. When a kind
    // is listed twice, emplace keeps its first picture.
    if (Inventory* inventory = Inventory::Instance(); inventory && inventory->seashellDatabase)
        for (const SeashellSprite& entry : inventory->seashellDatabase->list)
            seashelltypeSpriteDict.emplace(entry.seashell, entry.sprite);
    seashellList.clear();
    for (const SeashellCount& goal : seashellCount) {
        // Counts of zero or less are skipped, as in Progress; a negative one would become a huge
        // size in the cast below.
        if (goal.count <= 0) continue;
        numSeashellsLeft += goal.count;
        seashellList.insert(seashellList.end(), static_cast<std::size_t>(goal.count), goal.seashellType);
    }
    seashellListCopy = seashellList;
    ShowLevelType();
    ShowScore();
    if (LevelDisplay* h = hud.Get()) h->SetTarget(getTargetList());
    ShowRemaining(numMoves);
}

std::vector<TargetItemModel> LevelSeashells::getTargetList() const {
    std::vector<TargetItemModel> targets;
    for (SeashellType kind : seashellListCopy) {
        // A kind without a picture still gets an entry (with an empty sprite) so the
        // panel keeps counting it.
        auto picture = seashelltypeSpriteDict.find(kind);
        const Sprite sprite = picture != seashelltypeSpriteDict.end() ? picture->second : Sprite{};
        // Grouping goes by picture, not by kind, so two kinds that share a picture appear as one
        // entry with their counts added.
        auto found = std::find_if(targets.begin(), targets.end(),
                                  [&sprite](const TargetItemModel& entry) { return entry.sprite == sprite; });
        if (found != targets.end())
            ++found->count;
        else
            targets.push_back(TargetItemModel{sprite, 1});
    }
    return targets;
}

void LevelSeashells::OnMove() {
    ++movesUsed;
    ShowRemaining(numMoves - movesUsed);
    if (movesUsed == numMoves && numSeashellsLeft > 0) GameLose();
}

void LevelSeashells::OnPieceCleared(GamePiece* piece) {
    Level::OnPieceCleared(piece);
    if (!piece || piece->Type() != PieceType::SEASHELLS) return;
    --numSeashellsLeft;
    if (SeashellPiece* shell = piece->SeashellComponent()) {
        auto entry = std::find(seashellListCopy.begin(), seashellListCopy.end(), shell->Color());
        if (entry != seashellListCopy.end()) seashellListCopy.erase(entry);
    }
    if (LevelDisplay* h = hud.Get()) h->SetTarget(getTargetList());
    if (numSeashellsLeft == 0) CompleteWithBonus(numMoves, movesUsed);
}

// The list must not be empty, which a caller can learn from WantsSeashell. The draw is over
// entries, not kinds, so a kind with more shells left takes up more of the range.
SeashellType LevelSeashells::TakeSeashell() {
    const int i = Random::Range(0, static_cast<int>(seashellList.size()));
    const SeashellType kind = seashellList[static_cast<std::size_t>(i)];
    seashellList.erase(seashellList.begin() + i);
    return kind;
}

// The total is summed from the configured counts because seashellList shrinks with each release.
// Counts of 2 and 3 with 4 shells left give 1 of 5.
GoalProgress LevelSeashells::Progress() const {
    int total = 0;
    for (const SeashellCount& goal : seashellCount) total += std::max(goal.count, 0);
    return {total - numSeashellsLeft, total};
}
