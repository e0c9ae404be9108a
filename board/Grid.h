#pragma once

#include "board/BoardColors.h"
#include "board/BoardFeedback.h"
#include "board/BoardGoal.h"
#include "board/GamePiece.h"
#include "board/PiecePrefab.h"
#include "board/ToastPool.h"
#include "model/PieceType.h"
#include "model/ColorType.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

#include <array>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <cstdint>
#include <vector>

struct InitialPieceColumnModel;

// The board: a rectangle of cells, each holding exactly one piece object (free cells
// hold an EMPTY placeholder). Cell (x, y): x the column from the left, y the row from
// the top; pieces fall towards larger y.
class Grid : public Component {
public:
    // An ordered list of pieces (a match or a hint); empty means "none".
    using PieceList = std::vector<GamePiece*>;

    Grid();

    // Set by the level loader before the creation step.
    int xDim = 0;
    int yDim = 0;
    // Seconds of one fill step and of every glide between cells (scene setting).
    float fillTime = 0.1f;
    int colorCount = 5;
    // The level's goal: hears of moves, clears and the settled board.
    Ref<BoardGoal> level;
    // Sounds and effects of play; play is the same without one.
    Ref<BoardFeedback> feedback;

    // Scene settings.
    std::vector<PiecePrefab> piecePrefabs;
    Prefab backgroundPrefab;

    // The level record's layout, shared with the catalogue (not copied): yDim + 1 rows,
    // row 0 a marker row above the board, row r describing board row r - 1. The record
    // outlives the level screen, so a plain pointer is enough.
    const std::vector<InitialPieceColumnModel>* initialPieces = nullptr;

    Prefab clearColorParticalePrefab;
    // The score popups of cleared pieces, reused once their time is up.
    ToastPool scorePopups;
    // Marker on the screen overlay (screen coordinates) that exiting seashells fly to.
    Ref<GameObject> seashelEndPos;

    std::map<PieceType, Prefab> piecePrefabDict;
    // pieces[x][y]; after the creation step every cell holds a live piece.
    std::vector<std::vector<Ref<GamePiece>>> pieces;

    bool inverse = true;
    Ref<GamePiece> pressedPiece;
    Ref<GamePiece> enteredPiece;
    bool needsRefill = true;
    bool gameOver = false;
    // The last hint found; empty until a search finds one.
    std::vector<Ref<GamePiece>> hintList;
    std::vector<ColorType> uniqueColorList;
    float hintTime = kHintDelay;
    bool isShowingHideAnimation = true;
    bool isGameOver = false;
    int spawnCount = 0;
    // Seashells that left through an exit and have not reached the goal yet: the level
    // is not reported while one of them can still complete the goal.
    std::vector<Ref<GameObject>> flyingSeashells;
    bool isNextMatch = true;
    // A board that reshuffles this often in a row without finding a move has none to
    // offer: the level is lost.
    int maxReshufflesInARow = 30;
    // Read when the board wakes (or at the first hint search without that).
    static constexpr std::size_t kHintPatternCount = 20;
    std::array<std::string, kHintPatternCount> colorMatchPatterns;
    // One offset of a hint pattern: a column ("x+1") or a row ("y-2") step from the cell.
    struct HintStep {
        bool column = true;
        int delta = 0;
    };

    // Seconds without a move before the hint shows.
    static constexpr float kHintDelay = 4.0f;
    // A match of exactly kLineClearerMatch leaves a row or column clearer; one of
    // kRainbowMatch or more leaves a rainbow.
    static constexpr std::size_t kLineClearerMatch = 4;
    static constexpr std::size_t kRainbowMatch = 5;
    static constexpr float kCellSpacing = 0.75f;
    static constexpr float kSeashellFlightTime = 0.7f;
    static constexpr float kParticleFlightTime = 0.2f;
    // Every this many spawns (at remainder kSeashellSpawnSlot) a seashell comes instead.
    static constexpr int kSeashellSpawnPeriod = 30;
    static constexpr int kSeashellSpawnSlot = 29;
    // A fill that keeps making matches this many rounds never settles: the level is lost.
    static constexpr int kMaxCascadeRounds = 100;

    // Board model.
    Vector2 GetWorldPosition(int x, int y) const;
    GamePiece* SpawnNewPiece(int x, int y, PieceType type);
    bool OnBoard(int x, int y) const { return x >= 0 && y >= 0 && x < xDim && y < yDim; }
    // The live piece in a cell; nullptr off the board.
    // Inline: the fill, the match scans and the bot read cells millions of times a run.
    GamePiece* PieceAt(int x, int y) const {
        if (!OnBoard(x, y)) return nullptr;
        const auto ux = static_cast<std::size_t>(x);
        const auto uy = static_cast<std::size_t>(y);
        if (ux >= pieces.size() || uy >= pieces[ux].size()) return nullptr;
        return pieces[ux][uy].Get();
    }
    // True while a player may press and enter pieces.
    bool InputAccepted() const { return isNextMatch && !needsRefill; }
    // Nothing moves pieces between cells: no fill, no valid swap being resolved, no
    // refused swap whose pieces are still out of their cells.
    bool Settled() const { return InputAccepted() && !refusedSwapOut; }

    void Awake() override;
    void Update() override;
    double UpdateDue() const override;

    // Gravity and refill.
    Sequence Fill();
    bool FillStep();
    void GameOver();

    // Matches.
    PieceList GetMatch(GamePiece* piece, int newX, int newY) const;
    // GetMatch into a list the caller keeps: a search over many swaps allocates once.
    void FindMatch(GamePiece* piece, int newX, int newY, PieceList& match) const;
    bool ClearAllValidMatches();

    // Swap and input.
    bool IsAdjacent(GamePiece* piece1, GamePiece* piece2) const;
    Sequence SwapPieces(Ref<GamePiece> piece1, Ref<GamePiece> piece2);
    void PressPiece(GamePiece* piece);
    void EnterPiece(GamePiece* piece);
    void ReleasePiece();

    // Clearing.
    bool ClearPiece(int x, int y);
    void ClearObstacles(int x, int y);
    void ClearRow(int row);
    void ClearColumn(int column);
    void ClearColor(GamePiece* fromPiece, ColorType color, PieceType type);
    void ClearColorPartic(GamePiece* fromLocation, GamePiece* toLocation);
    void ClearTwoLineClear(GamePiece* piece1, GamePiece* piece2);
    PieceList GetPiecesOfType(PieceType type) const;
    PieceType GetNeighbourPieceType(int X, int Y) const;

    // Hints and reshuffle.
    Sequence CheckHint();
    PieceList GetHintMatch(int newX, int newY) const;
    PieceList GetHint(int x, int y) const;
    void RearrangePieces();
    void ShowHintAnimation();
    void HideHintAnimation();

private:
    void StorePiece(int x, int y, GamePiece* piece);
    GamePiece* CreatePiece(Vector2 position, PieceType type);
    void DestroyPieceObject(GamePiece* piece);
    // An EMPTY placeholder leaving the board waits, hidden, for the next cell to empty:
    // refills and clears would otherwise make and destroy one for nearly every piece.
    void SetAsideEmpty(GamePiece* empty);
    GamePiece* TakeSpareEmpty();
    // The EMPTY placeholder a piece fell into takes the cell the piece left: a fall by
    // one cell then makes and destroys no object.
    void MoveEmptyTo(int x, int y, GamePiece* empty);
    // Lent, not copied: a copy of a template's builder allocates and counts its clips.
    const Prefab& TemplateFor(PieceType type);
    std::map<PieceType, Prefab> missingTemplates;  // the bare stand-ins TemplateFor lends
    PieceType LayoutAt(int row, int x);
    void BuildBackground();
    // Logs a configuration problem once per board.
    void Reported(const std::string& key, const std::string& line);

    bool ShieldedFromAbove(int column, int fromRow) const;
    // The columns of a row whose cell is EMPTY or an EXIT, one bit each (all bits on a
    // board wider than the mask): the cells a piece in the row above can move into.
    std::uint64_t RowIntake(int row) const;
    GamePiece* CreateAboveAndDrop(int x, int a, PieceType type);
    // Cells (x, row) that a spawner just above feeds.
    const std::vector<std::pair<int, int>>& SpawnerFedCells();
    int DealtColorCount();
    ColorType DealColor();
    Vector3 SeashellExitPoint(int x);
    void NotifyGameOver();
    bool SeashellsInFlight();
    void ReportGameOverIfDue();
    // Ends a level the board cannot go on with (logged); a decided level stays decided.
    void GiveUp(const std::string& why);

    // The piece in the cell when it counts towards a match of `color`, else nullptr.
    GamePiece* MatchingPiece(int x, int y, ColorType color) const;
    void ScanLine(int x, int y, int dx, int dy, ColorType color, PieceList& out) const;
    // Both ways from (x, y) along (dx, dy), the nearer pieces first on each side.
    void ScanAcross(int x, int y, int dx, int dy, ColorType color, PieceList& out) const;
    PieceType SpecialKindFor(std::size_t matchSize) const;
    void ResolveMatch(const PieceList& match);
    void MergeAway(GamePiece* piece, int x, int y);

    bool StandsOnBoard(GamePiece* piece) const;
    void ExchangeCells(GamePiece* piece1, GamePiece* piece2);
    void GlideIntoEachOther(GamePiece* piece1, GamePiece* piece2);
    bool IsValidSwap(GamePiece* piece1, GamePiece* piece2) const;
    void ResolveSwap(GamePiece* piece1, GamePiece* piece2);
    void FireRainbow(GamePiece* rainbow, GamePiece* partner);

    // The hint search reads the board over many frames: it runs only on a settled board.
    void RestartHintSearch();
    void StopHintSearch();
    void ReadHintPatterns() const;

    std::set<std::string> reported;
    SequenceHandle hintSearch;
    std::vector<Ref<GamePiece>> spareEmpties;
    std::vector<std::pair<int, int>> spawnerFedCells;
    bool spawnersFound = false;
    int reshufflesInARow = 0;
    // A refused swap holds its pieces in each other's cells until it swaps them back; a
    // swap entered meanwhile waits for that, or it would be judged on a board about to change.
    bool refusedSwapOut = false;
    // Reused by the searches so that they allocate only for what they return.
    mutable PieceList matchLine;
    mutable PieceList matchCrossing;
    mutable PieceList hintCells;
    BoardColors settledColors;
    mutable std::array<std::vector<HintStep>, kHintPatternCount> hintPatterns;
    mutable bool hintPatternsRead = false;
};
