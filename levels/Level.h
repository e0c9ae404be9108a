#pragma once

#include "board/BoardGoal.h"
#include "levels/LevelDisplay.h"
#include "model/LevelType.h"
#include "platform/core/Ref.h"

#include <cstdint>

class GamePiece;
class Grid;

// Base of the goal components. Keeps the attempt's score, decides win or loss and
// reports to the level display (the HUD). The board and the pieces reach the goal
// only through BoardGoal; the goal reaches the board only through its GameOver. A decision stays open until GameOver: the cascade that follows
// GameWin/GameLose still scores and may overturn it.
// How far a collection goal has come: pieces brought in of the pieces it needs.
struct GoalProgress {
    int done = 0;
    int total = 0;
    int Left() const { return total - done; }
};

class Level : public BoardGoal {
public:
    using LevelType = ::LevelType;

    // Star thresholds, copied from the level record by the loader.
    int score1Star = 0;
    int score2Star = 0;
    int score3Star = 0;

    LevelType Type() const { return type; }
    int CurrentScore() const { return currentScore; }
    // The decision as it stands; final once GameOver has run.
    bool IsWin() const { return isWin; }
    // Collection goals answer; the score goals have nothing to count.
    virtual GoalProgress Progress() const { return {}; }

    virtual void GameWin();
    void GameLose() override;
    void OnMove() override;
    // Adds the piece's score; null is ignored.
    void OnPieceCleared(GamePiece* piece) override;
    // Called by the settled board after a decision: hands the result to the HUD.
    void GameOver() override;

    // Binds the board (tag "Grid") and the HUD (tag "HUD").
    void Awake() override;
    void Start() override;

protected:
    // Either may be empty in a bare test scene; every use checks.
    Ref<Grid> grid;
    Ref<LevelDisplay> hud;
    LevelType type = LevelType::TIMER;
    int currentScore = 0;

    // HUD calls that tolerate a missing HUD.
    void ShowScore();
    void ShowRemaining(int remaining);
    void ShowLevelType();
    // Adds the bonus for unused moves and wins; used by the collection kinds.
    void CompleteWithBonus(int numMoves, int movesUsed);
    void AddScore(std::int64_t points);

    // Points for each move left over when a collection goal is completed.
    static constexpr int kBonusPerMoveLeft = 1000;

private:
    bool isWin = false;
};
