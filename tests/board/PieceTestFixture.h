#pragma once

#include "board/GamePiece.h"
#include "board/Grid.h"
#include "model/PieceType.h"
#include "model/InitialPieceColumnModel.h"
#include "levels/Level.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/Settings.h"
#include "platform/core/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// An engine, a settings store in a fresh temp folder, and helpers to make templates
// and step frames.
class PieceTestFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    PieceTestFixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tw-pieces-XXXXXX").string();
        if (::mkdtemp(pattern.data())) folder = pattern;
        settings = std::make_unique<Settings>(folder);
        Settings::SetCurrent(settings.get());
    }

    ~PieceTestFixture() override {
        Settings::SetCurrent(nullptr);
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }

    GameObject* Make(const Prefab& prefab, Vector3 position = {}) { return engine.Instantiate(prefab, position); }

    void Step(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) engine.Step(dt);
    }

    // The sprite shown by the renderer of `object`'s direct child `child`.
    static std::string SpriteOf(const GameObject* object, const char* child = "piece") {
        Transform* t = object->GetTransform().Find(child);
        if (!t) return "<no child>";
        auto* renderer = t->GetGameObject()->GetComponent<SpriteRenderer>();
        return renderer ? renderer->sprite.name : "<no renderer>";
    }

    Engine engine;
    std::string folder;
    std::unique_ptr<Settings> settings;
};

// Records every piece reported to the goal, in order.
class PieceRecordingLevel : public Level {
public:
    struct Report {
        PieceType type;
        int x;
        int y;
        bool beingCleared;      // the piece's clearing flag at the moment of the report
        std::size_t liveObjects;  // scene objects alive at the moment of the report
    };
    std::vector<Report> reports;

    void OnPieceCleared(GamePiece* piece) override;
};

// A passive board: built from the real templates with every cell EMPTY, its fill and
// hint timer stopped, so a test places exactly the pieces it needs.
class PieceBoardFixture : public PieceTestFixture {
protected:
    void MakeBoard(int width, int height, Vector3 position = {});
    // Makes the level of the board (tagged "Level", as the loader does).
    template <class L>
    L* MakeLevel() {
        GameObject* object = engine.CreateObject("Level");
        object->tag = "Level";
        auto* level = object->AddComponent<L>();
        grid->level = level;
        return level;
    }
    GamePiece* Spawn(int x, int y, PieceType type);
    GamePiece* SpawnColored(int x, int y, PieceType type, ColorType color, int waterLevel = 20);
    Vector3 Cell(int x, int y) const;

    std::vector<InitialPieceColumnModel> layout;
    GameObject* board = nullptr;
    Grid* grid = nullptr;
};
