#pragma once

#include "board/PiecePrefab.h"
#include "board/GlassColorDatabase.h"
#include "board/PieceColorDatabase.h"
#include "board/SeashellDatabase.h"
#include "platform/core/AnimationClip.h"
#include "platform/core/AnimationCurve.h"
#include "platform/core/Prefab.h"

#include <vector>

// The piece templates, their sprite databases, clips and curves: editor data in code.
//
// Scores: normal 10, bubble 20, row and column clearer 20, rainbow 30, seashell 50
// (counted when it leaves through an exit); placeholders, holes, spawners, exits and
// the colour-clear particle score 0 (none of them is ever reported).
//
// Sprite names (art under assets/art, <colour> = yellow, pink, blue, green, purple):
//   piece_<colour>_1, _2, _3      water stages low (10-20), middle (30-60), full
//   piece_<colour>_row, _column   row and column clearers
//   piece_rainbow                 rainbow piece
//   glass_<colour>_0 .. _4        goal glass, emptiest to fullest
//   seashell_starfish, seashell_scallop, seashell_conch
//   bubble, tile_background, cell_exit, particle_colour_clear, effect_burst, effect_line
//
// Each piece keeps its sprite on a child named "piece" ("sprite" for seashells); the
// animator on the piece drives that child, so glides and the glass flight may scale
// the piece itself without fighting the clips.
class PieceTemplates {
public:
    // A board cell is this many world units wide.
    static constexpr float kCellSize = 0.75f;
    static constexpr float kPieceSize = 0.7f;

    static constexpr int kNormalScore = 10;
    static constexpr int kBubbleScore = 20;
    static constexpr int kLineClearScore = 20;
    static constexpr int kRainbowScore = 30;
    static constexpr int kSeashellScore = 50;

    // Clip names double as animator state names.
    static constexpr const char* kNormalState = "New State";
    static constexpr const char* kHintState = "PieceHint";
    static constexpr const char* kClearState = "PieceClear";
    static constexpr const char* kBubbleClearState = "BubbleClear";
    static constexpr const char* kLineClearState = "LineClear";
    static constexpr const char* kBurstState = "Burst";

    static constexpr float kClearLength = 0.3f;
    static constexpr float kHintLength = 1.0f;
    static constexpr float kLineClearLength = 0.5f;
    static constexpr float kBurstLength = 0.5f;

    // One template per piece type the board creates (every type but COUNT).
    static std::vector<PiecePrefab> BoardPrefabs();

    static Prefab Empty();
    static Prefab Space();
    static Prefab Normal();
    static Prefab Bubble();
    static Prefab RowClear();
    static Prefab ColumnClear();
    static Prefab Rainbow();
    static Prefab Spawn();
    static Prefab Exit();
    static Prefab Seashells();
    // The flying particle of a colour clear (type COUNT), the board's clearColorParticalePrefab.
    static Prefab ClearColorParticle();

    static Prefab Background();
    static Prefab ScorePoint();
    static Prefab BubbleBlast();
    static Prefab LineClearEffect();
    // Scene object carrying the Inventory with the glass and seashell databases.
    static Prefab InventoryObject();

    static PieceColorDatabasePtr PieceColors();
    static GlassColorDatabasePtr GlassColors();
    static SeashellDatabasePtr SeashellSprites();

    // Glass flight: share of the way travelled (0 -> 1, easing in and out) and the
    // sideways swing (0 at both ends).
    static AnimationCurve GlassFlightCurve();
    static AnimationCurve GlassFlightXCurve();

    // Fresh clips; the templates build theirs once and share them between pieces.
    static AnimationClipPtr NormalClip();
    static AnimationClipPtr HintClip();
    static AnimationClipPtr ClearClip(const char* name);
};
