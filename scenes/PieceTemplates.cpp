/*
 * Defines the templates for the board's pieces and effects, with their sprites, curves and clips.
 * A template is a name and a function that adds components to a new object; small helpers keep the
 * common parts alike. Piece clips are made when a template function is called and captured by its
 * template, while databases, curves and the two effect clips are function statics made on first
 * use. The piece clips reach the picture through the child name "piece", so templates and tracks
 * have to agree on it.
 */
#include "scenes/PieceTemplates.h"

#include "board/GamePiece.h"
#include "board/Toast.h"
#include "board/ClearColorPiece.h"
#include "board/ClearLinePiece.h"
#include "board/ClearablePiece.h"
#include "board/ColorPiece.h"
#include "model/ColorType.h"
#include "board/Inventory.h"
#include "board/LineClearAnim.h"
#include "board/MovablePiece.h"
#include "board/SeashellPiece.h"
#include "model/SeashellType.h"
#include "board/SelfDestroy.h"
#include "board/OutlinedText.h"
#include "board/PiecePicture.h"
#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/TextMesh.h"

#include <string>

namespace {

// Draw order from back to front: tiles 0, pieces 1, effects 5, score popups 10.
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
constexpr int kScorePopupFont = 60;
constexpr int kPopupOrder = 10;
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

// Hangs a renderer on its own child object. The name is more than a label: a clip track with the
// path "piece" drives the child called that, so a different name would leave the picture still.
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

// A piece template builds its clips once; every piece it makes shares them.
struct PieceClips {
    AnimationClipPtr normal;
    AnimationClipPtr hint;  // none for pieces that never show a hint
    AnimationClipPtr clear;
};

// Besides the hint, only the clear state's name varies: bubbles use their own name for the same
// motion. Without a hint the pointer stays null, and AddPieceAnimator leaves that clip out.
PieceClips MakePieceClips(const char* clearState, bool withHint) {
    return {PieceTemplates::NormalClip(), withHint ? PieceTemplates::HintClip() : nullptr,
            PieceTemplates::ClearClip(clearState)};
}

void SetUpClearing(ClearablePiece& clearable, const PieceClips& clips, bool withEffects) {
    // The same clip object also goes into the animator's list, so the name and length known to the
    // clearing component match what is played.
    clearable.clearAnimation = clips.clear;
    if (!withEffects) return;
    clearable.scorePoint = PieceTemplates::ScorePoint();
    clearable.bubbleBlast = PieceTemplates::BubbleBlast();
}

void AddPieceAnimator(GameObject& root, const PieceClips& clips) {
    auto* animator = root.AddComponent<Animator>();
    animator->clips.reserve(3);  // every piece made: one allocation, not three
    animator->clips.push_back(clips.normal);  // first clip: the state it starts in
    if (clips.hint) animator->clips.push_back(clips.hint);
    animator->clips.push_back(clips.clear);
}

// A coloured piece: motion, colour, the given clearing component, animator, sprite child.
template <class Clearing>
Clearing* BuildColoredPiece(GameObject& root, int score, const std::string& sprite, const PieceClips& clips) {
    AddGamePiece(root, score);
    AddMotion(root);
    AddColor(root);
    auto* clearable = root.AddComponent<Clearing>();
    SetUpClearing(*clearable, clips, true);
    AddPieceAnimator(root, clips);
    AddSpriteChild(root, "piece", PieceArt(sprite), kPieceOrder);
    root.AddComponent<PiecePicture>();
    // Returned as the concrete type so that the line clearers can set isRow and anim on it; the
    // other callers ignore it.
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

// Goes from one value to a peak at half time and on to the last value, with zero slopes at all
// three keys to round it off. Bump(1, 1, 1.15f, 1) gives 1 at 0 s, 1.15 at 0.5 s and 1 again at 1
// s.
AnimationCurve Bump(float length, float from, float peak, float to) {
    return AnimationCurve({{0, from, 0, 0}, {length * 0.5f, peak, 0, 0}, {length, to, 0, 0}});
}

// The effect templates are copied into every piece that can clear, so their builders
// capture nothing (copying one allocates nothing) and take their one clip from here.
// A clip that changes one property while the picture fades out over the same time.
AnimationClipPtr FadingClip(const char* name, float length, AnimationTrack change) {
    AnimationClip clip;
    clip.name = name;
    clip.length = length;
    clip.tracks.push_back(std::move(change));
    clip.tracks.push_back(Track(AnimatedProperty::Alpha, AnimationCurve::Linear(0, 1, length, 0), ""));
    clip.eyeOnly = true;
    return ShareClip(std::move(clip));
}

// Made on the first call and shared from then on. The burst grows from 0.4 to 1.2 of its size
// while it fades: halfway, at 0.25 s, it is at 0.8 and half transparent.
const AnimationClipPtr& BurstClip() {
    static const AnimationClipPtr clip =
        FadingClip(PieceTemplates::kBurstState, PieceTemplates::kBurstLength,
                   Track(AnimatedProperty::ScaleUniform,
                         AnimationCurve::EaseInOut(0, 0.4f, PieceTemplates::kBurstLength, 1.2f), ""));
    return clip;
}

// Only the X scale changes, so the beam narrows to a fifth of its width and keeps its length.
const AnimationClipPtr& LineClip() {
    static const AnimationClipPtr clip =
        FadingClip(PieceTemplates::kLineClearState, PieceTemplates::kLineClearLength,
                   Track(AnimatedProperty::ScaleX,
                         AnimationCurve::Linear(0, 1, PieceTemplates::kLineClearLength, 0.2f), ""));
    return clip;
}

}  // namespace

// Each call builds new templates with clips of their own, so pieces share clips only when they
// come from the same list.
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
                      // Drawn at the tile order and the full cell size, so a piece passing over
                      // the exit shows in front of it.
                      AddSpriteChild(root, "piece", Art("cell_exit", kCellSize, kCellSize), kTileOrder);
                  }};
}

// The clips in the capture are made when this function is called, not when a piece is made, so all
// pieces from one template share three clips. Yellow is only the starting picture; the colour
// component holds the database with the others.
Prefab PieceTemplates::Normal() {
    return Prefab{"NormalPiece", [clips = MakePieceClips(kClearState, true)](GameObject& root) {
                      BuildColoredPiece<ClearablePiece>(root, kNormalScore, "piece_yellow_1", clips);
                  }};
}

Prefab PieceTemplates::RowClear() {
    return Prefab{"RowClearPiece", [clips = MakePieceClips(kClearState, true)](GameObject& root) {
                      auto* line = BuildColoredPiece<ClearLinePiece>(root, kLineClearScore, "piece_yellow_row", clips);
                      line->isRow = true;
                      line->anim = LineClearEffect();
                  }};
}

// Differs from RowClear in its picture and in isRow; the beam is the same template for both, drawn
// upright to suit a column.
Prefab PieceTemplates::ColumnClear() {
    return Prefab{"ColumnClearPiece", [clips = MakePieceClips(kClearState, true)](GameObject& root) {
                      auto* line = BuildColoredPiece<ClearLinePiece>(root, kLineClearScore, "piece_yellow_column", clips);
                      line->isRow = false;
                      line->anim = LineClearEffect();
                  }};
}

// Built like the coloured pieces, so it moves, hints and carries a ColorPiece too; its picture is
// not one of the five colours but the one kept as SpriteRainbow in the same database.
Prefab PieceTemplates::Rainbow() {
    return Prefab{"RainbowPiece", [clips = MakePieceClips(kClearState, true)](GameObject& root) {
                      BuildColoredPiece<ClearColorPiece>(root, kRainbowScore, "piece_rainbow", clips);
                  }};
}

// Put together by hand and not by BuildColoredPiece, because a bubble has neither motion nor
// colour. It has no hint, so its animator holds two clips.
Prefab PieceTemplates::Bubble() {
    return Prefab{"BubblePiece", [clips = MakePieceClips(kBubbleClearState, false)](GameObject& root) {
                      AddGamePiece(root, kBubbleScore);
                      auto* clearable = root.AddComponent<ClearablePiece>();
                      SetUpClearing(*clearable, clips, true);
                      AddPieceAnimator(root, clips);
                      AddSpriteChild(root, "piece", PieceArt("bubble"), kPieceOrder);
                  }};
}

// Has no clearing component and no animator. The starfish is the starting picture; SeashellPiece
// holds the database with all three kinds.
Prefab PieceTemplates::Seashells() {
    return Prefab{"SeashellPiece", [](GameObject& root) {
                      AddGamePiece(root, kSeashellScore);
                      AddMotion(root);
                      root.AddComponent<SeashellPiece>()->seashellSpriteDatabase = SeashellSprites();
                      AddSpriteChild(root, "sprite", Art(SeashellArtName(SeashellType::StarFish), kSeashellSize, kSeashellSize),
                                     kPieceOrder);
                  }};
}

// Has motion but no colour component, and is drawn at the effect order, above the pieces it flies
// across.
Prefab PieceTemplates::ClearColorParticle() {
    return Prefab{"ColorClearParticle", [clips = MakePieceClips(kClearState, false)](GameObject& root) {
                      AddGamePiece(root, 0);
                      AddMotion(root);
                      auto* clearable = root.AddComponent<ClearablePiece>();
                      SetUpClearing(*clearable, clips, false);  // only ever removed silently
                      AddPieceAnimator(root, clips);
                      AddSpriteChild(root, "piece", Art("particle_colour_clear", kParticleSize, kParticleSize), kEffectOrder);
                  }};
}

Prefab PieceTemplates::Background() {
    return Prefab{"BackgroundTile", [](GameObject& root) {
                      auto* renderer = root.AddComponent<SpriteRenderer>();
                      // As wide and high as a cell, 0.75 units, so neighbouring tiles meet without
                      // a gap, while the 0.7 unit pieces leave a thin margin.
                      renderer->sprite = Art("tile_background", kCellSize, kCellSize);
                      renderer->sortingOrder = kTileOrder;
                  }};
}

Prefab PieceTemplates::ScorePoint() {
    return Prefab{"ScorePoint", [](GameObject& root) {
                      TextMesh* mesh = OutlinedText::Add(root, 0.1f, kScorePopupFont, Color::White(), kPopupOrder);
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
                      root.AddComponent<Animator>()->clips.push_back(BurstClip());
                      // Equal to the clip's 0.5 s, so the object goes when its fade reaches zero;
                      // a shorter time would cut the burst off.
                      root.AddComponent<SelfDestroy>()->time = kBurstLifetime;
                  }};
}

Prefab PieceTemplates::LineClearEffect() {
    return Prefab{"LineClearEffect", [](GameObject& root) {
                      // Drawn upright (a column); the row clearer turns it by 90 degrees.
                      auto* renderer = root.AddComponent<SpriteRenderer>();
                      renderer->sprite = Art("effect_line", kCellSize, kLineLength);
                      renderer->sortingOrder = kEffectOrder;
                      root.AddComponent<Animator>()->clips.push_back(LineClip());
                      root.AddComponent<LineClearAnim>()->clearAnimation = LineClip();
                  }};
}

Prefab PieceTemplates::InventoryObject() {
    return Prefab{"Inventory", [](GameObject& root) {
                      auto* inventory = root.AddComponent<Inventory>();
                      inventory->seashellDatabase = SeashellSprites();
                      inventory->glassColorDatabase = GlassColors();
                  }};
}

// Built on the first call and kept from then on, so the pieces all point to one database. It is
// filled through db and handed out only once complete.
PieceColorDatabasePtr PieceTemplates::PieceColors() {
    static const PieceColorDatabasePtr database = [] {
        auto db = std::make_shared<PieceColorDatabase>();
        db->SpriteRainbow = PieceArt("piece_rainbow");
        for (ColorType c : kPieceColors) {
            const std::string base = "piece_" + ColorSpriteName(c);
            // The arguments follow the fields of ColorSprite in order: three water stages, then
            // row and column. Yellow gives piece_yellow_1 to piece_yellow_3, piece_yellow_row and
            // piece_yellow_column.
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
            // The position in the list is the fill stage: glass_yellow_0 comes first as the
            // emptiest and glass_yellow_4 last as the fullest. Five colours with five pictures
            // each make 25 sprites.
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

// Built once: every moving piece gets a copy, and copies share their keys.
AnimationCurve PieceTemplates::GlassFlightCurve() {
    static const AnimationCurve curve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    return curve;
}

// Starts and ends at 0, so the swing bends the path but does not move where the flight begins or
// lands; halfway the curve is at -0.2.
AnimationCurve PieceTemplates::GlassFlightXCurve() {
    static const AnimationCurve curve = Bump(1, 0, -0.2f, 0);
    return curve;
}

// Holds the scale at 1 with a track instead of having none: a hint cut short at 1.1 would
// otherwise leave the picture that large.
AnimationClipPtr PieceTemplates::NormalClip() {
    AnimationClip clip;
    clip.name = kNormalState;
    clip.length = 1.0f;
    // Puts the sprite back to rest after a hint.
    clip.tracks.push_back(Track(AnimatedProperty::ScaleUniform, AnimationCurve::Constant(0, 1, 1), "piece"));
    return ShareClip(std::move(clip));
}

// One pulse lasts a second, from 1 to 1.15 and back, and equal values at both ends keep the loop
// from jumping.
AnimationClipPtr PieceTemplates::HintClip() {
    AnimationClip clip;
    clip.name = kHintState;
    clip.length = kHintLength;
    clip.loop = true;
    // The pulse is decoration and slow: 12 poses a second on screen look as smooth and keep
    // an idle board mostly asleep.
    clip.poseInterval = 1.0f / 12;
    clip.tracks.push_back(Track(AnimatedProperty::ScaleUniform, Bump(kHintLength, 1, 1.15f, 1), "piece"));
    return ShareClip(std::move(clip));
}

// The picture swells before it vanishes: scale 1 at the start, 1.2 after 0.1 s, 0 at 0.3 s. Alpha
// falls evenly, so at the peak of the swell a third of it is already gone.
AnimationClipPtr PieceTemplates::ClearClip(const char* name) {
    AnimationClip clip;
    clip.name = name;
    clip.length = kClearLength;
    clip.tracks.push_back(Track(AnimatedProperty::ScaleUniform,
                                AnimationCurve({{0, 1, 0, 0}, {kClearLength / 3, 1.2f, 0, 0}, {kClearLength, 0, 0, 0}}), "piece"));
    clip.tracks.push_back(Track(AnimatedProperty::Alpha, AnimationCurve::Linear(0, 1, kClearLength, 0), "piece"));
    // A clearing piece takes no more part in play: it is destroyed when the clip ends.
    clip.eyeOnly = true;
    return ShareClip(std::move(clip));
}
