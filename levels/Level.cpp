/*
 * Keeps an attempt's score and the win-or-loss decision as it stands, and passes both on to the
 * HUD. Cleared pieces raise the score. GameWin and GameLose only set a flag and tell the board to
 * finish; the result reaches the HUD when GameOver is called here.
 */
#include "levels/Level.h"

#include "board/GamePiece.h"
#include "board/Grid.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

#include <algorithm>
#include <climits>

namespace {
template <class T>
T* ComponentOnTagged(const char* tag) {
    GameObject* object = Engine::Get().FindWithTag(tag);
    return object ? object->GetComponent<T>() : nullptr;
}
}  // namespace

void Level::Awake() {
    grid = ComponentOnTagged<Grid>("Grid");
    hud = ComponentOnTagged<LevelDisplay>("HUD");
}

void Level::Start() { ShowScore(); }

void Level::OnPieceCleared(GamePiece* piece) {
    if (!piece) return;
    AddScore(piece->score);
    ShowScore();
}

// Saturates: no board or bonus can make the score wrap around to a negative one.
void Level::AddScore(std::int64_t points) {
    // The int score widens to 64 bits before the addition, so INT_MAX plus 1000 is computed
    // exactly and then clamped to INT_MAX.
    currentScore = static_cast<int>(std::clamp<std::int64_t>(currentScore + points, INT_MIN, INT_MAX));
}

void Level::GameWin() {
    isWin = true;
    if (Grid* g = grid.Get()) g->GameOver();
}

void Level::GameLose() {
    isWin = false;
    if (Grid* g = grid.Get()) g->GameOver();
}

void Level::OnMove() {}

void Level::GameOver() {
    LevelDisplay* h = hud.Get();
    if (!h) return;
    if (isWin)
        h->OnGameWin(currentScore);
    else
        h->OnGameLose();
}

void Level::ShowScore() {
    if (LevelDisplay* h = hud.Get()) h->SetScore(currentScore);
}

void Level::ShowRemaining(int remaining) {
    if (LevelDisplay* h = hud.Get()) h->SetRemaining(remaining);
}

void Level::ShowLevelType() {
    if (LevelDisplay* h = hud.Get()) h->SetLevelType(type);
}

void Level::CompleteWithBonus(int numMoves, int movesUsed) {
    // With 20 moves and 15 used this adds 5 * 1000 = 5000 points. The bonus goes in before
    // GameWin, so the score is complete whenever the board reports the result.
    AddScore((static_cast<std::int64_t>(numMoves) - movesUsed) * kBonusPerMoveLeft);
    ShowScore();
    GameWin();
}
