/*
 * Builds the level screen's object tree: camera, audio and inventory, then the level loader, the
 * board and a canvas with the HUD, goal panel, bottom bar, overlays and selection dialog. Helpers
 * create one part each and hand back what other parts must be wired to; Build joins them up.
 * Object names matter, because animation clips and the lookups near the end of Build find parts by
 * path. Many positions given here are only starting values, since the ScreenFit callback lets
 * LevelScreenLayout place those parts again.
 */
#include "scenes/LevelScreenScene.h"

#include "board/Grid.h"
#include "front_end/LevelSelectionDialog.h"
#include "level_ui/GameOver.h"
#include "level_ui/GamePause.h"
#include "level_ui/HUD.h"
#include "level_ui/LevelScreenUIManager.h"
#include "level_ui/Target.h"
#include "level_ui/TargetGlass.h"
#include "model/LevelDatabase.h"
#include "levels/LevelManager.h"
#include "platform/core/Animator.h"
#include "platform/core/Button.h"
#include "platform/core/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HorizontalLayoutGroup.h"
#include "platform/core/Image.h"
#include "platform/core/RectMask2D.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/Text.h"
#include "scenes/LevelScreenFeedback.h"
#include "scenes/LevelScreenLayout.h"
#include "scenes/PieceTemplates.h"
#include "scenes/BackNavigation.h"
#include "scenes/ScreenFit.h"
#include "scenes/SelectionDialogLayout.h"
#include "scenes/SharedObjects.h"
#include "scenes/UiFactory.h"

#include <string>

namespace {
using UI = UiFactory;

constexpr Color kLight = Color::Rgb(255, 255, 255);
constexpr Color kInk = Color::Rgb(40, 64, 110);
// These sizes repeat the portrait ones in LevelScreenLayout, which sets the bars' sizes again when
// it runs, so a change belongs in both places.
constexpr float kWidth = 1080;
constexpr float kHudHeight = 300;
// One width serves the score box, the frame, the fill and the fill's starting offset, so an empty
// bar lies exactly one width to the left.
constexpr float kProgressWidth = 560;
constexpr float kProgressHeight = 80;
constexpr float kBottomBarHeight = 170;
// The board's place in the world (in its own units: the grid scales its position by the
// cell spacing); the screen's layout points the camera at it, wherever it is.
constexpr float kGridY = -0.5f;
// Covers the 5.12 view of a 3:4 screen; the HUD scales it by 1.25 for the 6.4 view.
constexpr float kBackgroundWidth = 7.68f;
constexpr float kBackgroundHeight = 10.24f;

// Both the end-of-level overlay and the pause dialog register their opening clip under this one
// name.
constexpr const char* kOpenState = "GameOver";
constexpr const char* kCloseState = "CloseDialog";

// Depth 5 and the sprite's size are also assumed by LevelScreenLayout::FitBoard, which rescales
// and recentres this object to cover the view. The negative sorting order puts it behind sprites
// drawn with order 0 or higher.
GameObject* WorldBackground() {
    GameObject* object = Engine::Get().CreateObject("Background");
    object->GetTransform().localPosition = Vector3(0, 0, 5);
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->sprite = Sprite{"bg_level", {kBackgroundWidth, kBackgroundHeight}};
    renderer->sortingOrder = -10;
    return object;
}

// Fills the HUD object that Build already made and stores the labels, bar and stars in the HUD
// component. The pause dialog has to exist first, since the pause button's action is bound to it.
void BuildHudBar(HUD& hud, GamePause& pause) {
    GameObject* bar = &hud.Object();
    Transform& b = bar->GetTransform();
    UI::AddImage(*bar, "panel_hud", Color::White(), true);

    GameObject* moves = UI::Node(b, "MovesBox", UI::kTopLeft, {240, 240}, {30, -30});
    UI::AddImage(*moves, "panel_box");
    Transform& m = moves->GetTransform();
    hud.remainingText = UI::MakeText(m, "RemainingText", "0", 96, UI::kTop, {220, 130}, {0, -25}, kInk,
                                     TextAnchor::MiddleCenter, true);
    hud.remainingSubtext = UI::MakeText(m, "RemainingSubtext", "Remaining Moves", 26, UI::kBottom, {212, 70},
                                        {0, 20}, kInk);

    GameObject* score = UI::Node(b, "ScoreBox", UI::kTopLeft, {kProgressWidth, 260}, {300, -20});
    Transform& s = score->GetTransform();
    UI::MakeText(s, "ScoreCaption", "Score", 40, UI::kTop, {kProgressWidth, 50}, {}, kLight);
    hud.scoreText = UI::MakeText(s, "ScoreText", "0", 84, UI::kTop, {kProgressWidth, 100}, {0, -50}, kLight,
                                 TextAnchor::MiddleCenter, true);

    GameObject* frame = UI::Node(s, "ProgressFrame", UI::kBottom, {kProgressWidth, kProgressHeight}, {0, 20});
    UI::AddImage(*frame, "progress_frame");
    GameObject* mask = UI::Fill(frame->GetTransform(), "ProgressMask");
    // The mask hides whatever part of the fill still lies left of the frame: at x = -280 the
    // 560-unit fill shows 280 units, half the bar.
    mask->AddComponent<RectMask2D>();
    // Slides in from the left: shifted by its whole width when empty, at x = 0 when full.
    GameObject* fill = UI::Node(mask->GetTransform(), "Progress", UI::kBottomLeft, {kProgressWidth, 40},
                                {-kProgressWidth, 20});
    hud.progress = UI::AddImage(*fill, "progress_fill");
    for (int i = 0; i < 3; ++i) {
        Image* star = UI::MakeImage(frame->GetTransform(), "Star" + std::to_string(i + 1), "star", UI::kTopLeft,
                                    {72, 72}, {0, -45});
        // With the pivot in the middle, a star's x marks its centre on the bar. All three start at
        // x = 0, the frame's left edge.
        UI::RectOf(star->Object())->pivot = UI::kCenter;
        hud.stars.emplace_back(star);
    }

    UI::MakeButton(b, "PauseButton", "btn_pause", UI::kTopRight, {150, 150}, {-30, -75},
                   UI::Bind(&pause, &GamePause::OnPauseClick, "GamePause.OnPauseClick"));
}

// The goal panel; returns the marker exiting seashells fly to.
GameObject* BuildGoalPanel(Transform& canvas) {
    GameObject* panel = UI::Node(canvas, "GoalPanel", UI::kBottom, {1000, 170}, {0, kBottomBarHeight + 10});
    UI::AddImage(*panel, "panel_target");
    Transform& p = panel->GetTransform();

    GameObject* shells = UI::Fill(p, "TargetPanel");
    auto* target = shells->AddComponent<Target>();
    GameObject* shellRow = UI::Fill(shells->GetTransform(), "TargetContainer", 20, 10, 20, 10);
    auto* shellLayout = shellRow->AddComponent<HorizontalLayoutGroup>();
    shellLayout->spacing = 24;
    shellLayout->childAlignment = TextAnchor::MiddleCenter;
    target->container = shellRow;
    target->targetItemPrefab = LevelScreenScene::TargetItem();

    // Covers the same area as TargetPanel instead of sitting beside it; each has its own row and
    // item prefab.
    GameObject* glasses = UI::Fill(p, "GlassPanel");
    auto* glass = glasses->AddComponent<TargetGlass>();
    GameObject* glassRow = UI::Fill(glasses->GetTransform(), "GlassContainer", 20, 0, 20, 0);
    auto* glassLayout = glassRow->AddComponent<HorizontalLayoutGroup>();
    glassLayout->spacing = 10;
    glassLayout->childAlignment = TextAnchor::MiddleCenter;
    glass->container = glassRow;
    glass->targetItemPrefab = LevelScreenScene::GlassItem();

    // A child of the panel, so the flight's end point moves and scales with it when the layout
    // puts the panel elsewhere.
    return UI::Node(p, "SeashellEnd", UI::kCenter, {10, 10});
}

// The manager lives on the bar itself and is created first, because both buttons bind their
// actions to it.
void BuildBottomBar(Transform& canvas) {
    GameObject* bar = UI::Node(canvas, "BottomBar", UI::kBottom, {kWidth, kBottomBarHeight});
    auto* manager = bar->AddComponent<LevelScreenUIManager>();
    Transform& b = bar->GetTransform();
    UI::MakeButton(b, "HomeButton", "btn_home", UI::kBottomLeft, {140, 140}, {40, 15},
                   UI::Bind(manager, &LevelScreenUIManager::HomeClick, "LevelScreenUIManager.HomeClick"));
    Button* sound = UI::MakeButton(b, "SoundButton", "btn_sound_on", UI::kBottomRight, {140, 140}, {-40, 15},
                                   UI::Bind(manager, &LevelScreenUIManager::SoundClick, "LevelScreenUIManager.SoundClick"));
    manager->soundButton = sound->Object().GetComponent<Image>();
    manager->soundOn = Sprite{"btn_sound_on", {140, 140}};
    manager->soundOff = Sprite{"btn_sound_off", {140, 140}};
}

// Fixes the size and the bottom anchor that the overlay's three buttons share, so callers differ
// only in name, picture, position and action.
Button* LabelledButton(Transform& parent, const std::string& name, const std::string& sprite, Vector2 position,
                       UI::Action action) {
    return UI::MakeButton(parent, name, sprite, UI::kBottom, {190, 190}, position, std::move(action));
}

GameOver* BuildGameOver(Transform& canvas) {
    GameObject* holder = UI::Fill(canvas, "GameOverOverlay");
    auto* overlay = holder->AddComponent<GameOver>();
    auto* animator = holder->AddComponent<Animator>();
    // Clip paths start at the holder, where the animator sits, so renaming GameOverScreen or Box
    // means changing them here too.
    animator->clips = {ShareClip(SharedObjects::IdleClip()),
                       ShareClip(SharedObjects::OpenClip(kOpenState, "GameOverScreen", "GameOverScreen/Box"))};

    GameObject* root = UI::Fill(holder->GetTransform(), "GameOverScreen");
    UI::MakeShade(root->GetTransform(), "Shade");
    // The box's top lies 530 + 40 = 570 units above the centre and the ribbon rises 40 more. Twice
    // 610 gives the 1220 that LevelScreenLayout uses as this dialog's height, so keep the two in
    // step.
    GameObject* box = UI::Node(root->GetTransform(), "Box", UI::kCenter, {860, 1060}, {0, 40});
    UI::AddImage(*box, "panel_dialog", Color::White(), true);
    Transform& b = box->GetTransform();

    GameObject* scoreArea = UI::Node(b, "ScoreParent", UI::kTop, {800, 640}, {0, -40});
    Transform& s = scoreArea->GetTransform();
    UI::MakeImage(s, "Ribbon", "ribbon", UI::kTop, {760, 170}, {0, 80});
    UI::MakeText(s, "Title", "Level Complete!", 64, UI::kTop, {700, 120}, {0, 60}, kLight, TextAnchor::MiddleCenter,
                 true);
    const float xs[3] = {-210, 0, 210};
    const float ys[3] = {-190, -150, -190};
    for (int i = 0; i < 3; ++i) {
        // The middle star is larger and 40 units higher. It spans -110 to 110 and its neighbours
        // begin 120 from the centre, leaving a gap of 10.
        const float size = i == 1 ? 220.0f : 180.0f;
        overlay->stars.emplace_back(
            UI::MakeImage(s, "Star" + std::to_string(i + 1), "star", UI::kTop, {size, size}, {xs[i], ys[i]}));
    }
    UI::MakeText(s, "ScoreCaption", "Score", 48, UI::kTop, {600, 70}, {0, -420}, kInk);
    overlay->scoreText = UI::MakeText(s, "ScoreText", "0", 96, UI::kTop, {700, 120}, {0, -490}, kInk,
                                      TextAnchor::MiddleCenter, true);

    // Overlaps ScoreParent in the same box, so showing both at once would pile their texts on each
    // other.
    GameObject* looseArea = UI::Node(b, "LooseTextParent", UI::kTop, {800, 500}, {0, -80});
    Transform& l = looseArea->GetTransform();
    UI::MakeText(l, "Title", "Level Failed", 72, UI::kTop, {700, 120}, {0, 0}, kInk, TextAnchor::MiddleCenter, true);
    // LevelScreenFeedback later hangs its detail line from this text, and adds none if looseText
    // is unset.
    overlay->looseText = UI::MakeText(l, "LooseText", "Out of moves", 64, UI::kCenter, {740, 160}, {}, kInk);

    // These x positions suit a row of three; the layout recentres the row when Next is hidden.
    LabelledButton(b, "ReplayButton", "btn_replay", {-230, 60}, UI::Bind(overlay, &GameOver::OnReplayClick, "GameOver.OnReplayClick"));
    LabelledButton(b, "DoneButton", "btn_done", {0, 60}, UI::Bind(overlay, &GameOver::OnDoneClick, "GameOver.OnDoneClick"));
    Button* next = LabelledButton(b, "NextButton", "btn_next", {230, 60}, UI::Bind(overlay, &GameOver::OnNextClick, "GameOver.OnNextClick"));

    overlay->screenParent = root;
    overlay->scoreParent = scoreArea;
    overlay->looseTextParent = looseArea;
    overlay->nextButton = next->GetGameObject();
    // Only the screen is hidden, not the holder, so the overlay component and its animator stay
    // active and can open it.
    root->SetActive(false);
    return overlay;
}

// Built like the game-over overlay, with an active holder around a hidden screen, but with a
// closing clip as well. The returned component is needed by the HUD's pause button and by the back
// key.
GamePause* BuildPauseDialog(Transform& canvas) {
    GameObject* holder = UI::Fill(canvas, "PauseDialog");
    auto* pause = holder->AddComponent<GamePause>();
    auto* animator = holder->AddComponent<Animator>();
    animator->clips = {ShareClip(SharedObjects::IdleClip()),
                       ShareClip(SharedObjects::OpenClip(kOpenState, "PauseScreen", "PauseScreen/Box")),
                       ShareClip(SharedObjects::CloseClip(kCloseState, "PauseScreen", "PauseScreen/Box"))};

    GameObject* root = UI::Fill(holder->GetTransform(), "PauseScreen");
    UI::MakeShade(root->GetTransform(), "Shade");
    GameObject* box = UI::Node(root->GetTransform(), "Box", UI::kCenter, {760, 760});
    UI::AddImage(*box, "panel_dialog", Color::White(), true);
    Transform& b = box->GetTransform();
    UI::MakeImage(b, "Ribbon", "ribbon", UI::kTop, {700, 160}, {0, 40});
    UI::MakeText(b, "Title", "Paused", 72, UI::kTop, {600, 120}, {0, 20}, kLight, TextAnchor::MiddleCenter, true);

    UI::MakeButton(b, "ResumeButton", "btn_play", UI::kCenter, {260, 260}, {0, 40},
                   UI::Bind(pause, &GamePause::OnPlayClick, "GamePause.OnPlayClick"));
    Button* sound = UI::MakeButton(b, "SoundButton", "btn_sound_on", UI::kBottom, {170, 170}, {-150, 70},
                                   UI::Bind(pause, &GamePause::OnSoundClick, "GamePause.OnSoundClick"));
    UI::MakeButton(b, "HomeButton", "btn_home", UI::kBottom, {170, 170}, {150, 70},
                   UI::Bind(pause, &GamePause::OnHomeClick, "GamePause.OnHomeClick"));

    pause->screenParent = root;
    pause->soundButton = sound->Object().GetComponent<Image>();
    pause->soundOn = Sprite{"btn_sound_on", {170, 170}};
    pause->soundOff = Sprite{"btn_sound_off", {170, 170}};
    root->SetActive(false);
    return pause;
}
}  // namespace

Prefab LevelScreenScene::TargetItem() {
    // The recipe runs on whatever root object it is given, so each item gets its own picture and
    // labels, and its script points only at those.
    return Prefab{"TargetItem", [](GameObject& root) {
                      root.AddComponent<RectTransform>()->sizeDelta = {150, 150};
                      auto* item = root.AddComponent<TargetItemScript>();
                      item->targetItemImage = UI::MakeImage(root.GetTransform(), "Image", "seashell_starfish",
                                                            UI::kCenter, {110, 110}, {-10, 10});
                      item->targetItemText = UI::MakeText(root.GetTransform(), "Count", "0", 48, UI::kBottomRight,
                                                          {80, 60}, {0, 0}, kInk, TextAnchor::MiddleRight, true);
                      item->progressText = LevelScreenFeedback::ProgressLabel(root.GetTransform());
                  }};
}

Prefab LevelScreenScene::GlassItem() {
    return Prefab{"GlassItem", [](GameObject& root) {
                      // The height is the 170-unit glass plus the 60-unit percentage below it; the
                      // progress label hangs lower still.
                      root.AddComponent<RectTransform>()->sizeDelta = {170, 230};
                      auto* glass = root.AddComponent<TargetGlassScript>();
                      glass->targetItemImage = UI::MakeImage(root.GetTransform(), "Glass", "glass_yellow_0", UI::kTop,
                                                             {140, 170});
                      glass->perCompText = UI::MakeText(root.GetTransform(), "Percent", "0%", 48, UI::kBottom,
                                                        {170, 60}, {}, kInk, TextAnchor::MiddleCenter, true);
                      glass->countText = LevelScreenFeedback::ProgressLabel(root.GetTransform());
                  }};
}

void LevelScreenScene::Build(Engine&) {
    SharedObjects::MainCamera();
    SharedObjects::AudioObject();
    Engine::Get().Instantiate(PieceTemplates::InventoryObject());
    GameObject* background = WorldBackground();
    // One database is shared by the level loader, the HUD and the selection dialog, so they all
    // work from the same levels.
    const LevelDatabasePtr db = LevelDatabase::Shared();

    // The level loader comes before the board: its creation step sets the board's size
    // and layout, which the board's own creation step builds from.
    GameObject* levelObject = Engine::Get().CreateObject("Level");
    levelObject->tag = "Level";
    levelObject->AddComponent<LevelManager>()->db = db;

    GameObject* gridObject = Engine::Get().CreateObject("Grid");
    gridObject->tag = "Grid";
    gridObject->GetTransform().localPosition = Vector3(0, kGridY, 0);
    auto* grid = gridObject->AddComponent<Grid>();
    grid->fillTime = 0.1f;
    grid->piecePrefabs = PieceTemplates::BoardPrefabs();
    grid->backgroundPrefab = PieceTemplates::Background();
    grid->clearColorParticalePrefab = PieceTemplates::ClearColorParticle();

    GameObject* canvas = UI::MakeCanvas("Canvas");
    Transform& c = canvas->GetTransform();

    GameObject* hudObject = UI::Node(c, "HUD", UI::kTop, {kWidth, kHudHeight});
    hudObject->tag = "HUD";
    auto* hud = hudObject->AddComponent<HUD>();
    hud->levelDatabase = db;
    hud->background = background;

    grid->seashelEndPos = BuildGoalPanel(c);
    // Looked up by name because BuildGoalPanel returns only the marker; if the panel isn't found,
    // hud->goalPanel is left unset.
    if (Transform* panel = c.Find("GoalPanel")) hud->goalPanel = panel->GetGameObject();
    BuildBottomBar(c);
    hud->gameOver = BuildGameOver(c);
    GamePause* pause = BuildPauseDialog(c);
    BuildHudBar(*hud, *pause);

    // Comes after the HUD bar and the overlay, whose texts it uses, and before the lookups below,
    // which expect GoalCounter and FirstLevelGuide under the HUD.
    LevelScreenFeedback::Add(*gridObject, *grid, *hud);

    SelectionDialogLayout::Parts dialog = SelectionDialogLayout::Build(c, db);
    UI::Attach(*dialog.playButton->GetComponent<Button>(), UI::Bind(dialog.dialog, &LevelSelectionDialog::PlayClick, "LevelSelectionDialog.PlayClick"));

    // Paths repeat the names given while building, so a renamed or moved object needs its path
    // changed here. Some targets, such as GameOverScreen and PauseScreen, are already inactive at
    // this point.
    auto child = [canvas](const std::string& path) { return canvas->FindChild(path); };
    LevelScreenLayout::Parts parts;
    parts.canvas = canvas->GetComponent<Canvas>();
    parts.hud = hudObject;
    parts.movesBox = child("HUD/MovesBox");
    parts.scoreBox = child("HUD/ScoreBox");
    parts.pauseButton = child("HUD/PauseButton");
    parts.goalPanel = child("GoalPanel");
    parts.bottomBar = child("BottomBar");
    parts.gameOverRoot = child("GameOverOverlay/GameOverScreen");
    parts.pauseRoot = child("PauseDialog/PauseScreen");
    parts.dialogRoot = dialog.root;
    parts.replayButton = child("GameOverOverlay/GameOverScreen/Box/ReplayButton");
    parts.doneButton = child("GameOverOverlay/GameOverScreen/Box/DoneButton");
    parts.nextButton = child("GameOverOverlay/GameOverScreen/Box/NextButton");
    parts.grid = grid;
    parts.background = background;
    parts.goalCounter = child("HUD/GoalCounter");
    parts.guide = child("HUD/FirstLevelGuide");
    auto* fit = canvas->AddComponent<ScreenFit>();
    fit->canvas = parts.canvas;
    // Both callbacks capture parts by value, because the local is gone once Build returns and they
    // may run long after.
    fit->layout = [parts](const ScreenFit::Shape& shape) { LevelScreenLayout::Fit(parts, shape); };
    fit->state = [parts] { return LevelScreenLayout::State(parts); };
    // The first step that applies ends the search, so order is the rule: selection dialog, end of
    // level, pause, and last the unconditional step, which would block anything placed after it.
    // With the pause screen up, back acts as its play button; with nothing up, it acts as the
    // pause button.
    canvas->AddComponent<BackNavigation>()->steps = {
        {dialog.root, false, UI::Bind(dialog.dialog, &LevelSelectionDialog::CloseClick, "").run},
        {parts.gameOverRoot, false, UI::Bind(hud->gameOver.Get(), &GameOver::OnDoneClick, "").run},
        {parts.pauseRoot, false, UI::Bind(pause, &GamePause::OnPlayClick, "").run},
        {{}, true, UI::Bind(pause, &GamePause::OnPauseClick, "").run}};
}
