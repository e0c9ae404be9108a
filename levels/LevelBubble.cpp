/*
 * Counts down the coloured pieces a level asks for. Start expands the per-colour counts into one
 * entry per piece and keeps the list twice: one stays whole for goal lookups and the total, the
 * other shrinks as matching pieces clear and feeds the HUD. The last needed piece wins with a
 * bonus; using up the moves before that loses.
 */
#include "levels/LevelBubble.h"

#include "board/GamePiece.h"
#include "levels/GlassPanel.h"
#include "board/ColorPiece.h"

#include <algorithm>

void LevelBubble::Start() {
    type = LevelType::BUBBLE;
    bubbleList.clear();
    for (const BubbleCount& glass : bubbleCount) {
        // A negative count would become a huge size in the cast below, so such entries are dropped
        // along with empty ones.
        if (glass.count <= 0) continue;
        numBubbleLeft += glass.count;
        bubbleList.insert(bubbleList.end(), static_cast<std::size_t>(glass.count), glass.colorType);
    }
    bubbleListCopy = bubbleList;
    ShowLevelType();
    ShowScore();
    if (LevelDisplay* h = hud.Get()) h->SetTarget(getTargetList());
    ShowRemaining(numMoves);
}

std::vector<BubbleCount> LevelBubble::getTargetList() const {
    std::vector<BubbleCount> targets;
    for (ColorType color : bubbleListCopy) {
        auto found = std::find_if(targets.begin(), targets.end(),
                                  [color](const BubbleCount& entry) { return entry.colorType == color; });
        if (found != targets.end())
            ++found->count;
        else
            targets.push_back(BubbleCount{color, 1});
    }
    return targets;
}

void LevelBubble::OnMove() {
    ++movesUsed;
    ShowRemaining(numMoves - movesUsed);
    // Equality makes the loss fire once, on the move that uses up the allowance. A piece cleared
    // afterwards can still complete the goal, with a bonus of zero.
    if (movesUsed == numMoves && numBubbleLeft > 0) GameLose();
}

void LevelBubble::OnPieceCleared(GamePiece* piece) {
    Level::OnPieceCleared(piece);
    if (!piece || !piece->IsColored()) return;
    const ColorType color = piece->ColorComponent()->Color();
    auto needed = std::find(bubbleListCopy.begin(), bubbleListCopy.end(), color);
    // A colour that is not needed, or no longer needed, has scored above but leaves the counter
    // alone, so counter and list shrink together.
    if (needed == bubbleListCopy.end()) return;
    --numBubbleLeft;
    bubbleListCopy.erase(needed);
    if (LevelDisplay* h = hud.Get()) h->SetTarget(getTargetList());
    if (numBubbleLeft == 0) CompleteWithBonus(numMoves, movesUsed);
}

bool LevelBubble::IsGlassGoal(ColorType color) const {
    return std::find(bubbleList.begin(), bubbleList.end(), color) != bubbleList.end();
}

std::optional<Vector3> LevelBubble::GlassPosition(ColorType color) const {
    const GlassPanel* panel = GlassPanel::Current();
    if (!panel) return std::nullopt;
    return panel->GlassPosition(color);
}
