#include "levels/Level.h"

#include "board/GamePiece.h"
#include "board/Grid.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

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
    currentScore += piece->score;
    ShowScore();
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
    currentScore += (numMoves - movesUsed) * kBonusPerMoveLeft;
    ShowScore();
    GameWin();
}
