#pragma once

#include "board/GamePiece.h"
#include "board/Grid.h"
#include "model/Const.h"
#include "level_ui/HUD.h"
#include "levels/Level.h"
#include "model/LevelDatabase.h"
#include "levels/LevelManager.h"
#include "board/ColorPiece.h"
#include "board/SeashellPiece.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/Text.h"
#include "platform/headless/HeadlessBackend.h"
#include "scenes/PieceTemplates.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

// A record whose board is `rows` (header first): no spawners unless the rows hold
// some, so the board settles at once and only the test's own calls change the goal.
inline LevelModel MakeRecord(LevelType type, std::vector<std::string> rows = {"..", ".."}) {
    LevelModel record;
    record.levelId = 1;
    record.type = type;
    record.score1Star = 50;
    record.score2Star = 5000;
    record.score3Star = 20000;
    record.colorCount = 5;
    record.yDim = static_cast<int>(rows.size()) - 1;
    record.xDim = static_cast<int>(rows.front().size());
    for (const std::string& text : rows) {
        InitialPieceColumnModel row;
        for (char c : text) {
            PieceType t{};
            InitialPieceColumnModel::FromChar(c, t);
            row.row.push_back(t);
        }
        record.initialPieces.push_back(row);
    }
    return record;
}

// The parts of the level screen the goals talk to: board, HUD with its labels, and the
// loader on the object tagged "Level", built in the screen's order.
class LevelScreenFixture {
public:
    // `storedLevelId`: the current level the map stored; negative for none.
    explicit LevelScreenFixture(std::vector<LevelModel> levels, int storedLevelId = -1) {
        if (storedLevelId >= 0) backend.Store().SetInt(Const::PREFS_CURRENT_LEVEL_ID, storedLevelId);
        auto database = std::make_shared<LevelDatabase>();
        database->levels = std::move(levels);
        db = database;
        Engine& engine = backend.GetEngine();

        GameObject* hudObject = engine.CreateObject("HUD");
        hudObject->tag = "HUD";
        remaining = Label(*hudObject, "remaining");
        caption = Label(*hudObject, "caption");
        caption->text = "Scene caption";
        scoreLabel = Label(*hudObject, "score");
        hud = hudObject->AddComponent<HUD>();
        hud->levelDatabase = db;
        hud->remainingText = remaining;
        hud->remainingSubtext = caption;
        hud->scoreText = scoreLabel;

        // The loader's creation step must run before the board's, as on the level screen.
        engine.BeginConstruction();
        GameObject* levelObject = engine.CreateObject("Level");
        levelObject->tag = "Level";
        manager = levelObject->AddComponent<LevelManager>();
        manager->db = db;
        GameObject* gridObject = engine.CreateObject("Grid");
        gridObject->tag = "Grid";
        grid = gridObject->AddComponent<Grid>();
        grid->piecePrefabs = PieceTemplates::BoardPrefabs();
        grid->backgroundPrefab = PieceTemplates::Background();
        // The goals are driven by hand here, on boards too small to ever offer a move.
        grid->maxReshufflesInARow = std::numeric_limits<int>::max();
        engine.EndConstruction();
    }

    template <class Goal>
    Goal* GoalAs() const {
        return dynamic_cast<Goal*>(manager->GetLevel());
    }

    // A loose piece of the given kind, as a clearing component would report it.
    GamePiece* Piece(PieceType type) {
        const Prefab* prefab = nullptr;
        for (const PiecePrefab& entry : grid->piecePrefabs)
            if (entry.type == type) prefab = &entry.prefab;
        GameObject* object = backend.GetEngine().Instantiate(*prefab);
        GamePiece* piece = object->GetComponent<GamePiece>();
        piece->Init(0, 0, grid, type);
        return piece;
    }
    GamePiece* Colored(ColorType color) {
        GamePiece* piece = Piece(PieceType::NORMAL);
        piece->ColorComponent()->SetColor(color);
        return piece;
    }
    GamePiece* Seashell(SeashellType kind) {
        GamePiece* piece = Piece(PieceType::SEASHELLS);
        piece->SeashellComponent()->SetColor(kind);
        return piece;
    }

    void Frames(int count = 1, float dt = 1.0f / 60.0f) { backend.StepFrames(count, dt); }
    // Steps until the board has finished refilling, and one frame more for its
    // per-frame step (bounded, so a board that never settles fails the test instead).
    void Settle() {
        for (int i = 0; i < 600 && grid->needsRefill; ++i) Frames();
        Frames();
    }

    int Stored(const std::string& key) { return backend.Store().GetInt(key, -1); }
    int StoredScore() { return Stored(Const::LevelScoreKey(1)); }

    // Keeps the board's chatter out of the test output; tests may read it.
    LogCapture log;
    HeadlessBackend backend;
    LevelDatabasePtr db;
    LevelManager* manager = nullptr;
    Grid* grid = nullptr;
    HUD* hud = nullptr;
    Text* remaining = nullptr;
    Text* caption = nullptr;
    Text* scoreLabel = nullptr;

private:
    static Text* Label(GameObject& parent, const std::string& name) {
        GameObject* child = Engine::Get().CreateObject(name, &parent.GetTransform());
        return child->AddComponent<Text>();
    }
};
