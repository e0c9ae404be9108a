#pragma once

// Builds a board from rows of cell tokens and steps it frame by frame, checking the
// board's ownership rule after every frame.
//
// Cell tokens (separated by spaces):
//   .  EMPTY       #  SPACE      S  SPAWN      E  EXIT      O  BUBBLE (ice ball)
//   H  SEASHELLS   W  RAINBOW
//   y p b g u      NORMAL of colour Yellow, Pink, Blue, Green, Purple; a number after
//                  the letter sets the water level (default 20): "b60"
//   Rb, Cb         ROW_CLEAR / COLUMN_CLEAR of that colour
// The spawn row is the layout's marker row above the board: "S" for a spawner, "." else.

#include "BoardInvariants.h"

#include "board/GamePiece.h"
#include "board/Grid.h"
#include "model/InitialPieceColumnModel.h"
#include "levels/Level.h"
#include "board/ClearablePiece.h"
#include "board/ColorPiece.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "scenes/PieceTemplates.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// A goal that records what the board tells it.
class RecordingLevel : public Level {
public:
    int moves = 0;
    // Input state seen at each move report.
    std::vector<bool> inputOpenAtMove;
    std::vector<PieceType> cleared;
    // Colour of each cleared piece (Count when it has none) and its cell.
    std::vector<ColorType> clearedColors;
    std::vector<std::pair<int, int>> clearedCells;

    void SetType(LevelType t) { type = t; }
    void OnMove() override {
        ++moves;
        if (Grid* g = grid.Get()) inputOpenAtMove.push_back(g->isNextMatch && !g->needsRefill);
        Level::OnMove();
    }
    void OnPieceCleared(GamePiece* piece) override {
        if (piece) {
            cleared.push_back(piece->Type());
            clearedColors.push_back(piece->ColorComponent() ? piece->ColorComponent()->Color() : ColorType::Count);
            clearedCells.emplace_back(piece->X(), piece->Y());
        }
        Level::OnPieceCleared(piece);
    }
};

struct CellSetup {
    PieceType type = PieceType::EMPTY;
    ColorType color = ColorType::Yellow;
    int waterLevel = 20;
    bool colored = false;
};

inline bool ColourFromLetter(char c, ColorType& out) {
    switch (c) {
        case 'y': out = ColorType::Yellow; return true;
        case 'p': out = ColorType::Pink; return true;
        case 'b': out = ColorType::Blue; return true;
        case 'g': out = ColorType::Green; return true;
        case 'u': out = ColorType::Purple; return true;
        default: return false;
    }
}

inline char LetterOf(ColorType c) {
    switch (c) {
        case ColorType::Yellow: return 'y';
        case ColorType::Pink: return 'p';
        case ColorType::Blue: return 'b';
        case ColorType::Green: return 'g';
        case ColorType::Purple: return 'u';
        default: return '*';
    }
}

inline CellSetup ParseCell(const std::string& token) {
    CellSetup cell;
    ColorType colour;
    if (token.empty()) return cell;
    if (ColourFromLetter(token[0], colour)) {
        cell.type = PieceType::NORMAL;
        cell.color = colour;
        cell.colored = true;
        if (token.size() > 1) cell.waterLevel = std::stoi(token.substr(1));
        return cell;
    }
    if ((token[0] == 'R' || token[0] == 'C') && token.size() == 2 && ColourFromLetter(token[1], colour)) {
        cell.type = token[0] == 'R' ? PieceType::ROW_CLEAR : PieceType::COLUMN_CLEAR;
        cell.color = colour;
        cell.colored = true;
        return cell;
    }
    switch (token[0]) {
        case '#': cell.type = PieceType::SPACE; break;
        case 'S': cell.type = PieceType::SPAWN; break;
        case 'E': cell.type = PieceType::EXIT; break;
        case 'O': cell.type = PieceType::BUBBLE; break;
        case 'H': cell.type = PieceType::SEASHELLS; break;
        case 'W': cell.type = PieceType::RAINBOW; cell.color = ColorType::Any; cell.colored = true; break;
        default: cell.type = PieceType::EMPTY; break;
    }
    return cell;
}

inline std::vector<std::string> Tokens(const std::string& row) {
    std::istringstream in(row);
    std::vector<std::string> out;
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

class BoardTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    Engine engine;
    // Keeps the board's debug lines out of the test output.
    LogCapture quiet;
    std::vector<InitialPieceColumnModel> layout;
    Grid* grid = nullptr;
    Level* goal = nullptr;
    RecordingLevel* recorder = nullptr;
    bool inconsistencyReported = false;

    float fillTime = 0.1f;
    int colorCount = 5;
    std::vector<PiecePrefab> templates = PieceTemplates::BoardPrefabs();

    void SetUp() override { Random::Seed(20240611); }

    // Builds the board; `goalComponent` replaces the recording goal when given. Cells
    // are painted (colour, level) right after the creation step, before any frame.
    Grid* Build(const std::vector<std::string>& rows, const std::string& spawnRow = "",
                Level* goalComponent = nullptr) {
        std::vector<std::vector<CellSetup>> cells;
        for (const std::string& row : rows) {
            std::vector<CellSetup> line;
            for (const std::string& token : Tokens(row)) line.push_back(ParseCell(token));
            cells.push_back(line);
        }
        const int width = cells.empty() ? 0 : static_cast<int>(cells[0].size());
        const std::vector<std::string> spawnTokens = Tokens(spawnRow);

        layout.clear();
        InitialPieceColumnModel marker;
        for (int x = 0; x < width; ++x)
            marker.row.push_back(x < static_cast<int>(spawnTokens.size()) && spawnTokens[static_cast<std::size_t>(x)] == "S"
                                     ? PieceType::SPAWN
                                     : PieceType::EMPTY);
        layout.push_back(marker);
        for (const auto& line : cells) {
            InitialPieceColumnModel row;
            for (const CellSetup& c : line) row.row.push_back(c.type);
            layout.push_back(row);
        }

        engine.BeginConstruction();
        GameObject* boardObject = engine.CreateObject("Grid");
        boardObject->tag = "Grid";
        grid = boardObject->AddComponent<Grid>();
        grid->xDim = width;
        grid->yDim = static_cast<int>(cells.size());
        grid->fillTime = fillTime;
        grid->colorCount = colorCount;
        grid->piecePrefabs = templates;
        grid->backgroundPrefab = PieceTemplates::Background();
        grid->clearColorParticalePrefab = PieceTemplates::ClearColorParticle();
        grid->initialPieces = &layout;
        if (goalComponent) {
            goal = goalComponent;
        } else {
            recorder = engine.CreateObject("Level")->AddComponent<RecordingLevel>();
            goal = recorder;
        }
        grid->level = goal;
        engine.EndConstruction();

        for (int y = 0; y < static_cast<int>(cells.size()); ++y)
            for (int x = 0; x < width && x < static_cast<int>(cells[static_cast<std::size_t>(y)].size()); ++x)
                Paint(x, y, cells[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
        return grid;
    }

    // Removes the board and its goal so a table of cases can build the next one.
    void Teardown() {
        if (grid) engine.Destroy(grid->GetGameObject());
        if (goal) engine.Destroy(goal->GetGameObject());
        grid = nullptr;
        goal = nullptr;
        recorder = nullptr;
        engine.Step(kFrame);
    }

    void Paint(int x, int y, const CellSetup& cell) {
        if (!cell.colored) return;
        ColorPiece* colour = At(x, y)->ColorComponent();
        ASSERT_NE(colour, nullptr) << "cell (" << x << "," << y << ") has no colour component";
        colour->SetColor(cell.color);
        if (cell.type != PieceType::RAINBOW) colour->SetWaterLevel(cell.waterLevel);
    }

    GamePiece* At(int x, int y) const { return grid->PieceAt(x, y); }
    PieceType TypeAt(int x, int y) const { return At(x, y)->Type(); }
    ColorType ColorAt(int x, int y) const { return At(x, y)->ColorComponent()->Color(); }
    int LevelAt(int x, int y) const { return At(x, y)->ColorComponent()->WaterLevel(); }

    // The board as tokens, one string per row.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (int y = 0; y < grid->yDim; ++y) {
            std::string row;
            for (int x = 0; x < grid->xDim; ++x) {
                if (x) row += ' ';
                row += TokenOf(At(x, y));
            }
            rows.push_back(row);
        }
        return rows;
    }

    static std::string TokenOf(const GamePiece* p) {
        if (!p) return "!";
        const ColorPiece* colour = p->ColorComponent();
        switch (p->Type()) {
            case PieceType::EMPTY: return ".";
            case PieceType::SPACE: return "#";
            case PieceType::SPAWN: return "S";
            case PieceType::EXIT: return "E";
            case PieceType::BUBBLE: return "O";
            case PieceType::SEASHELLS: return "H";
            case PieceType::RAINBOW: return "W";
            case PieceType::ROW_CLEAR: return std::string("R") + LetterOf(colour->Color());
            case PieceType::COLUMN_CLEAR: return std::string("C") + LetterOf(colour->Color());
            case PieceType::NORMAL: {
                std::string t(1, LetterOf(colour->Color()));
                if (colour->WaterLevel() != 20) t += std::to_string(colour->WaterLevel());
                return t;
            }
            default: return "?";
        }
    }

    void Frame(float dt = kFrame) {
        engine.Step(dt);
        if (grid && !inconsistencyReported) {
            const ::testing::AssertionResult ok = BoardIsConsistent(*grid);
            if (!ok) {
                inconsistencyReported = true;
                ADD_FAILURE() << "after frame " << engine.FrameCount() << ": " << ok.message();
            }
        }
    }
    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
    // Steps until the board takes input again; false when it never does.
    bool Settle(int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (grid->InputAccepted()) return true;
            Frame();
        }
        return grid->InputAccepted();
    }
    // Settles and lets the hint search find its hint, so that no search still running
    // over the board can reshuffle it under a test. False when either never happens.
    bool SettleQuietly(int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (grid->InputAccepted() && !grid->hintList.empty()) return true;
            Frame();
        }
        return false;
    }
    // Frames until `seconds` of game time have passed at the default frame length.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.999f)); }

    // Press one piece, enter another (the pointer handlers the input layer calls).
    void Drag(int x1, int y1, int x2, int y2) {
        At(x1, y1)->OnPointerPressed();
        At(x2, y2)->OnPointerEntered();
    }
};
