#include "scenes/PieceTemplates.h"

#include "board/GamePiece.h"
#include "level_ui/Toast.h"
#include "pieces/ClearColorPiece.h"
#include "pieces/ClearLinePiece.h"
#include "pieces/ClearablePiece.h"
#include "pieces/ColorPiece.h"
#include "pieces/ColorType.h"
#include "pieces/Inventory.h"
#include "pieces/LineClearAnim.h"
#include "pieces/MovablePiece.h"
#include "pieces/SeashellPiece.h"
#include "pieces/SeashellType.h"
#include "pieces/SelfDestroy.h"
#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/TextMesh.h"

#include <string>

namespace {

constexpr int kTileOrder = 0;
constexpr int kPieceOrder = 1;
constexpr int kEffectOrder = 5;
constexpr int kGlassPictures = 5;
constexpr float kSeashellSize = 0.6f;
constexpr float kParticleSize = 0.4f;
constexpr float kBurstSize = 1.0f;
// Long enough to cross the largest board in either direction.
constexpr float kLineLength = PieceTemplates::kCellSize * 12;
// The score popup rises most of its unit within its 0.7 s life.
constexpr float kScorePopupSpeed = 3.0f;
constexpr float kBurstLifetime = PieceTemplates::kBurstLength;

const ColorType kPieceColors[] = {ColorType::Yellow, ColorType::Pink, ColorType::Blue, ColorType::Green,
                                  ColorType::Purple};
const SeashellType kSeashellKinds[] = {SeashellType::StarFish, SeashellType::Scallop, SeashellType::Conch};

Sprite Art(const std::string& name, float width, float height) { return Sprite{name, {width, height}}; }
Sprite PieceArt(const std::string& name) { return Art(name, PieceTemplates::kPieceSize, PieceTemplates::kPieceSize); }

std::string SeashellArtName(SeashellType kind) {
    switch (kind) {
    case SeashellType::StarFish: return "seashell_starfish";
    case SeashellType::Scallop: return "seashell_scallop";
    case SeashellType::Conch: return "seashell_conch";
    }
    return "seashell_starfish";
}

SpriteRenderer* AddSpriteChild(GameObject& root, const char* childName, const Sprite& sprite, int order) {
    GameObject* child = Engine::Get().CreateObject(childName, &root.GetTransform());
    auto* renderer = child->AddComponent<SpriteRenderer>();
    renderer->sprite = sprite;
    renderer->sortingOrder = order;
    return renderer;
}

GamePiece* AddGamePiece(GameObject& root, int score) {
    auto* piece = root.AddComponent<GamePiece>();
    piece->score = score;
    return piece;
}

void AddMotion(GameObject& root) {
    auto* movable = root.AddComponent<MovablePiece>();
    movable->animationCurve = PieceTemplates::GlassFlightCurve();
    movable->xCurve = PieceTemplates::GlassFlightXCurve();
}

void AddColor(GameObject& root) { root.AddComponent<ColorPiece>()->colorSpriteDatabase = PieceTemplates::PieceColors(); }

void SetUpClearing(ClearablePiece& clearable, const char* clip, bool withEffects) {
    clearable.clearAnimation = PieceTemplates::ClearClip(clip);
    if (!withEffects) return;
    clearable.scorePoint = PieceTemplates::ScorePoint();
    clearable.bubbleBlast = PieceTemplates::BubbleBlast();
}

void AddPieceAnimator(GameObject& root, bool withHint, const char* clearClip) {
    auto* animator = root.AddComponent<Animator>();
    animator->clips.push_back(PieceTemplates::NormalClip());  // first clip: the state it starts in
    if (withHint) animator->clips.push_back(PieceTemplates::HintClip());
    animator->clips.push_back(PieceTemplates::ClearClip(clearClip));
}

// A coloured piece: motion, colour, the given clearing component, animator, sprite child.
template <class Clearing>
Clearing* BuildColoredPiece(GameObject& root, int score, const std::string& sprite) {
    AddGamePiece(root, score);
    AddMotion(root);
    AddColor(root);
    auto* clearable = root.AddComponent<Clearing>();
    SetUpClearing(*clearable, PieceTemplates::kClearState, true);
    AddPieceAnimator(root, true, PieceTemplates::kClearState);
    AddSpriteChild(root, "piece", PieceArt(sprite), kPieceOrder);
    return clearable;
}

Prefab Bare(const char* name) {
    return Prefab{name, [](GameObject& root) { AddGamePiece(root, 0); }};
}

AnimationTrack Track(AnimatedProperty property, AnimationCurve curve, const std::string& path) {
    AnimationTrack track;
    track.path = path;
    track.property = property;
    track.curve = std::move(curve);
    return track;
}

AnimationCurve Bump(float length, float from, float peak, float to) {
    return AnimationCurve({{0, from, 0, 0}, {length * 0.5f, peak, 0, 0}, {length, to, 0, 0}});
}

}  // namespace

std::vector<PiecePrefab> PieceTemplates::BoardPrefabs() {
    return {
        {PieceType::EMPTY, Empty()},          {PieceType::SPACE, Space()},
        {PieceType::NORMAL, Normal()},        {PieceType::BUBBLE, Bubble()},
        {PieceType::ROW_CLEAR, RowClear()},   {PieceType::COLUMN_CLEAR, ColumnClear()},
        {PieceType::RAINBOW, Rainbow()},      {PieceType::SPAWN, Spawn()},
        {PieceType::EXIT, Exit()},            {PieceType::SEASHELLS, Seashells()},
    };
}

Prefab PieceTemplates::Empty() { return Bare("EmptyPiece"); }
Prefab PieceTemplates::Space() { return Bare("SpacePiece"); }
Prefab PieceTemplates::Spawn() { return Bare("SpawnPiece"); }

Prefab PieceTemplates::Exit() {
    return Prefab{"ExitPiece", [](GameObject& root) {
                      AddGamePiece(root, 0);
                      AddSpriteChild(root, "piece", Art("cell_exit", kCellSize, kCellSize), kTileOrder);
                  }};
}

Prefab PieceTemplates::Normal() {
    return Prefab{"NormalPiece", [](GameObject& root) { BuildColoredPiece<ClearablePiece>(root, kNormalScore, "piece_yellow_1"); }};
}

Prefab PieceTemplates::RowClear() {
    return Prefab{"RowClearPiece", [](GameObject& root) {
                      auto* line = BuildColoredPiece<ClearLinePiece>(root, kLineClearScore, "piece_yellow_row");
                      line->isRow = true;
                      line->anim = LineClearEffect();
                  }};
}

Prefab PieceTemplates::ColumnClear() {
    return Prefab{"ColumnClearPiece", [](GameObject& root) {
                      auto* line = BuildColoredPiece<ClearLinePiece>(root, kLineClearScore, "piece_yellow_column");
                      line->isRow = false;
                      line->anim = LineClearEffect();
                  }};
}

Prefab PieceTemplates::Rainbow() {
    return Prefab{"RainbowPiece", [](GameObject& root) { BuildColoredPiece<ClearColorPiece>(root, kRainbowScore, "piece_rainbow"); }};
}

Prefab PieceTemplates::Bubble() {
    return Prefab{"BubblePiece", [](GameObject& root) {
                      AddGamePiece(root, kBubbleScore);
                      auto* clearable = root.AddComponent<ClearablePiece>();
                      SetUpClearing(*clearable, kBubbleClearState, true);
                      AddPieceAnimator(root, false, kBubbleClearState);
                      AddSpriteChild(root, "piece", PieceArt("bubble"), kPieceOrder);
                  }};
}

Prefab PieceTemplates::Seashells() {
    return Prefab{"SeashellPiece", [](GameObject& root) {
                      AddGamePiece(root, kSeashellScore);
                      AddMotion(root);
                      root.AddComponent<SeashellPiece>()->seashellSpriteDatabase = SeashellSprites();
                      AddSpriteChild(root, "sprite", Art(SeashellArtName(SeashellType::StarFish), kSeashellSize, kSeashellSize),
                                     kPieceOrder);
                  }};
}

Prefab PieceTemplates::ClearColorParticle() {
    return Prefab{"ColorClearParticle", [](GameObject& root) {
                      AddGamePiece(root, 0);
                      AddMotion(root);
                      auto* clearable = root.AddComponent<ClearablePiece>();
                      SetUpClearing(*clearable, kClearState, false);  // only ever removed silently
                      AddPieceAnimator(root, false, kClearState);
                      AddSpriteChild(root, "piece", Art("particle_colour_clear", kParticleSize, kParticleSize), kEffectOrder);
                  }};
}

Prefab PieceTemplates::Background() {
    return Prefab{"BackgroundTile", [](GameObject& root) {
                      auto* renderer = root.AddComponent<SpriteRenderer>();
                      renderer->sprite = Art("tile_background", kCellSize, kCellSize);
                      renderer->sortingOrder = kTileOrder;
                  }};
}

Prefab PieceTemplates::ScorePoint() {
    return Prefab{"ScorePoint", [](GameObject& root) {
                      auto* mesh = root.AddComponent<TextMesh>();
                      mesh->characterSize = 0.1f;
                      mesh->fontSize = 48;
                      auto* toast = root.AddComponent<Toast>();
                      toast->text = mesh;
                      toast->speed = kScorePopupSpeed;
                  }};
}

Prefab PieceTemplates::BubbleBlast() {
    return Prefab{"BubbleBlast", [](GameObject& root) {
                      auto* renderer = root.AddComponent<SpriteRenderer>();
                      renderer->sprite = Art("effect_burst", kBurstSize, kBurstSize);
                      renderer->sortingOrder = kEffectOrder;
                      AnimationClip clip;
                      clip.name = kBurstState;
                      clip.length = kBurstLength;
                      clip.tracks.push_back(Track(AnimatedProperty::ScaleUniform, AnimationCurve::EaseInOut(0, 0.4f, kBurstLength, 1.2f), ""));
                      clip.tracks.push_back(Track(AnimatedProperty::Alpha, AnimationCurve::Linear(0, 1, kBurstLength, 0), ""));
                      root.AddComponent<Animator>()->clips.push_back(clip);
                      root.AddComponent<SelfDestroy>()->time = kBurstLifetime;
                  }};
}

Prefab PieceTemplates::LineClearEffect() {
    return Prefab{"LineClearEffect", [](GameObject& root) {
                      // Drawn upright (a column); the row clearer turns it by 90 degrees.
                      auto* renderer = root.AddComponent<SpriteRenderer>();
                      renderer->sprite = Art("effect_line", kCellSize, kLineLength);
                      renderer->sortingOrder = kEffectOrder;
                      AnimationClip clip;
                      clip.name = kLineClearState;
                      clip.length = kLineClearLength;
                      clip.tracks.push_back(Track(AnimatedProperty::ScaleX, AnimationCurve::Linear(0, 1, kLineClearLength, 0.2f), ""));
                      clip.tracks.push_back(Track(AnimatedProperty::Alpha, AnimationCurve::Linear(0, 1, kLineClearLength, 0), ""));
                      root.AddComponent<Animator>()->clips.push_back(clip);
                      root.AddComponent<LineClearAnim>()->clearAnimation = clip;
                  }};
}

Prefab PieceTemplates::InventoryObject() {
    return Prefab{"Inventory", [](GameObject& root) {
                      auto* inventory = root.AddComponent<Inventory>();
                      inventory->seashellDatabase = SeashellSprites();
                      inventory->glassColorDatabase = GlassColors();
                  }};
}

PieceColorDatabasePtr PieceTemplates::PieceColors() {
    static const PieceColorDatabasePtr database = [] {
        auto db = std::make_shared<PieceColorDatabase>();
        db->SpriteRainbow = PieceArt("piece_rainbow");
        for (ColorType c : kPieceColors) {
            const std::string base = "piece_" + ColorSpriteName(c);
            db->spriteList.push_back(ColorSprite{c, PieceArt(base + "_1"), PieceArt(base + "_2"), PieceArt(base + "_3"),
                                                 PieceArt(base + "_row"), PieceArt(base + "_column")});
        }
        return PieceColorDatabasePtr(db);
    }();
    return database;
}

GlassColorDatabasePtr PieceTemplates::GlassColors() {
    static const GlassColorDatabasePtr database = [] {
        auto db = std::make_shared<GlassColorDatabase>();
        for (ColorType c : kPieceColors) {
            GlassSprite glass;
            glass.color = c;
            for (int i = 0; i < kGlassPictures; ++i)
                glass.sprite.push_back(Sprite{"glass_" + ColorSpriteName(c) + "_" + std::to_string(i), {1, 1}});
            db->spriteList.push_back(glass);
        }
        return GlassColorDatabasePtr(db);
    }();
    return database;
}

SeashellDatabasePtr PieceTemplates::SeashellSprites() {
    static const SeashellDatabasePtr database = [] {
        auto db = std::make_shared<SeashellDatabase>();
        for (SeashellType kind : kSeashellKinds)
            db->list.push_back(SeashellSprite{kind, Art(SeashellArtName(kind), kSeashellSize, kSeashellSize)});
        return SeashellDatabasePtr(db);
    }();
    return database;
}

AnimationCurve PieceTemplates::GlassFlightCurve() { return AnimationCurve::EaseInOut(0, 0, 1, 1); }

AnimationCurve PieceTemplates::GlassFlightXCurve() { return Bump(1, 0, -0.2f, 0); }

AnimationClip PieceTemplates::NormalClip() {
    AnimationClip clip;
    clip.name = kNormalState;
    clip.length = 1.0f;
    // Puts the sprite back to rest after a hint.
    clip.tracks.push_back(Track(AnimatedProperty::ScaleUniform, AnimationCurve::Constant(0, 1, 1), "piece"));
    return clip;
}

AnimationClip PieceTemplates::HintClip() {
    AnimationClip clip;
    clip.name = kHintState;
    clip.length = kHintLength;
    clip.loop = true;
    clip.tracks.push_back(Track(AnimatedProperty::ScaleUniform, Bump(kHintLength, 1, 1.15f, 1), "piece"));
    return clip;
}

AnimationClip PieceTemplates::ClearClip(const char* name) {
    AnimationClip clip;
    clip.name = name;
    clip.length = kClearLength;
    clip.tracks.push_back(Track(AnimatedProperty::ScaleUniform,
                                AnimationCurve({{0, 1, 0, 0}, {kClearLength / 3, 1.2f, 0, 0}, {kClearLength, 0, 0, 0}}), "piece"));
    clip.tracks.push_back(Track(AnimatedProperty::Alpha, AnimationCurve::Linear(0, 1, kClearLength, 0), "piece"));
    return clip;
}
