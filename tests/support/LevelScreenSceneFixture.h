#pragma once

#include "ScreenFixture.h"

#include "board/Grid.h"
#include "level_ui/GameOver.h"
#include "level_ui/HUD.h"
#include "levels/LevelManager.h"
#include "platform/core/Animator.h"
#include "platform/core/Button.h"
#include "platform/core/Canvas.h"
#include "platform/core/PointerInput.h"
#include "platform/core/RectTransform.h"
#include "scenes/PieceTemplates.h"

// The real level screen of the shipped catalogue, opened on a chosen level.
class LevelScreenTest : public ScreenTest {
public:
    static constexpr const char* kOverlay = "Canvas/GameOverOverlay/GameOverScreen";
    static constexpr const char* kOverlayBox = "Canvas/GameOverOverlay/GameOverScreen/Box";
    static constexpr const char* kPause = "Canvas/PauseDialog/PauseScreen";
    static constexpr const char* kDialog = "Canvas/LevelSelection/LevelSelectionRoot";
    static constexpr const char* kDialogBox = "Canvas/LevelSelection/LevelSelectionRoot/Box";

protected:

    void OpenLevel(int id) {
        backend.Store().SetInt(Const::PREFS_CURRENT_LEVEL_ID, id);
        Open(Const::SCENE_LEVEL);
        ASSERT_NE(Manager(), nullptr);
        ASSERT_NE(Manager()->Record(), nullptr);
    }
    // Steps until that scene is active (background loads take a frame or two).
    bool WaitForScene(const std::string& name, int maxFrames = 10) {
        for (int i = 0; i < maxFrames && engine().Scenes().ActiveName() != name; ++i) Frames(1);
        return engine().Scenes().ActiveName() == name;
    }
    // Steps until the board has settled.
    void Settle() {
        for (int i = 0; i < 1200 && grid() && grid()->needsRefill; ++i) Frames(1);
        Frames(1);
    }

    // Whether a press at the button's centre would reach it (nothing covers it).
    bool Reaches(const std::string& path) {
        GameObject* o = Find(path);
        if (!o) return false;
        Canvas::ForceUpdateCanvases();
        const Vector2 centre = o->GetComponent<RectTransform>()->ScreenRect().Center();
        return PointerInput::ButtonAt(centre) == o->GetComponent<Button>();
    }
    std::vector<Vector3> PiecePositions() {
        std::vector<Vector3> at;
        for (GamePiece* p : engine().FindObjectsOfType<GamePiece>()) at.push_back(p->GetTransform().Position());
        return at;
    }

    LevelManager* Manager() { return engine().FindObjectOfType<LevelManager>(); }
    Level* Goal() { return Manager() ? Manager()->GetLevel() : nullptr; }
    // The record the level screen plays, or null when no screen or record is there.
    const LevelModel* Record() { return Manager() ? Manager()->Record() : nullptr; }
    // Its level id, or -1: a test compares it without dereferencing a missing record.
    int PlayedLevelId() { return Record() ? Record()->levelId : -1; }
    HUD* Hud() { return engine().FindObjectOfType<HUD>(); }
    Grid* grid() { return engine().FindObjectOfType<Grid>(); }
    GameOver* Overlay() { return engine().FindObjectOfType<GameOver>(); }
    Color StarColor(int i) {
        Image* image = Get<Image>(std::string(kOverlayBox) + "/ScoreParent/Star" + std::to_string(i));
        return image ? image->color : Color::Clear();
    }
};
