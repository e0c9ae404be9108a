/*
 * Checks how the level manager turns a stored level id and a catalogue into a running goal: it
 * finds the record, attaches the goal component of that kind, copies the numbers, and the board
 * and HUD end up sharing the result. Unusable ids and records are covered as well. The fixture
 * does the opening, so the records and stored id passed to its constructor decide which case runs.
 * The last test opens the shipped levels one by one and compares the settled board with the cells
 * LevelValidator expects to be filled.
 */
#include "LevelScreenFixture.h"

#include "levels/LevelBubble.h"
#include "levels/LevelMoves.h"
#include "levels/LevelObstacles.h"
#include "levels/LevelSeashells.h"
#include "levels/LevelTimer.h"
#include "platform/core/AssetPaths.h"
#include "model/LevelValidator.h"
#include "platform/core/Random.h"

#include <gtest/gtest.h>

namespace {

// Every goal number set, and different, so a copy from the wrong field shows.
LevelModel FullRecord(int id, LevelType type) {
    // Four text rows go with a yDim of 3 in the board check below: the last row is not counted as
    // a board row.
    LevelModel record = MakeRecord(type, {"SS", "B.", "..", "EE"});
    record.levelId = id;
    record.score1Star = 11;
    record.score2Star = 22;
    record.score3Star = 33;
    record.numMoves = 7;
    record.targetScore = 444;
    record.timeInSeconds = 55;
    record.obstacleTypes = {PieceType::BUBBLE};
    record.seashellCount = {{SeashellType::Scallop, 2}};
    record.bubbleCount = {{ColorType::Green, 3}};
    record.colorCount = 4;
    return record;
}

TEST(LevelManagerTest, AttachesTheGoalOfTheKindAndCopiesItsNumbers) {
    for (LevelType type : {LevelType::TIMER, LevelType::OBSTACLE, LevelType::MOVES, LevelType::SEASHELL,
                           LevelType::BUBBLE}) {
        SCOPED_TRACE(ToString(type));
        LevelScreenFixture screen({FullRecord(1, type)});
        Level* goal = screen.manager->GetLevel();
        ASSERT_NE(goal, nullptr);
        EXPECT_EQ(goal->GetGameObject()->tag, "Level");
        EXPECT_EQ(goal->score1Star, 11);
        EXPECT_EQ(goal->score2Star, 22);
        EXPECT_EQ(goal->score3Star, 33);
        // Each case reads its fields through the concrete class. ASSERT_NE comes first so that a
        // goal of another class ends the test before a null pointer is used.
        switch (type) {
        case LevelType::TIMER: {
            auto* timer = screen.GoalAs<LevelTimer>();
            ASSERT_NE(timer, nullptr);
            EXPECT_EQ(timer->timeInSeconds, 55);
            EXPECT_EQ(timer->targetScore, 444);
            break;
        }
        case LevelType::OBSTACLE: {
            auto* obstacles = screen.GoalAs<LevelObstacles>();
            ASSERT_NE(obstacles, nullptr);
            EXPECT_EQ(obstacles->numMoves, 7);
            EXPECT_EQ(obstacles->obstacleTypes, std::vector<PieceType>{PieceType::BUBBLE});
            break;
        }
        case LevelType::MOVES: {
            auto* moves = screen.GoalAs<LevelMoves>();
            ASSERT_NE(moves, nullptr);
            EXPECT_EQ(moves->numMoves, 7);
            EXPECT_EQ(moves->targetScore, 444);
            break;
        }
        case LevelType::SEASHELL: {
            auto* shells = screen.GoalAs<LevelSeashells>();
            ASSERT_NE(shells, nullptr);
            EXPECT_EQ(shells->numMoves, 7);
            EXPECT_EQ(shells->seashellCount, (std::vector<SeashellCount>{{SeashellType::Scallop, 2}}));
            break;
        }
        case LevelType::BUBBLE: {
            auto* glasses = screen.GoalAs<LevelBubble>();
            ASSERT_NE(glasses, nullptr);
            EXPECT_EQ(glasses->numMoves, 7);
            EXPECT_EQ(glasses->bubbleCount, (std::vector<BubbleCount>{{ColorType::Green, 3}}));
            break;
        }
        }

        // The board and the HUD share the goal and the record's layout.
        const LevelModel& record = screen.db->levels.front();
        EXPECT_EQ(screen.hud->level.Get(), goal);
        EXPECT_EQ(screen.grid->level.Get(), goal);
        EXPECT_EQ(screen.grid->initialPieces, &record.initialPieces);
        EXPECT_EQ(screen.grid->xDim, 2);
        EXPECT_EQ(screen.grid->yDim, 3);
        EXPECT_EQ(screen.grid->colorCount, 4);
        EXPECT_EQ(screen.grid->GetPiecesOfType(PieceType::BUBBLE).size(), 1u) << "board built from the layout";

        // Each kind names itself in its first frame; until then the kind reads 0.
        EXPECT_EQ(goal->Type(), LevelType::TIMER);
        screen.Frames();
        EXPECT_EQ(goal->Type(), type);
    }
}

TEST(LevelManagerTest, OpensTheStoredLevelOrLevelOne) {
    struct Case {
        const char* name;
        int stored;  // -1: nothing stored
        int opened;
        bool warns;
    };
    const Case cases[] = {
        {"nothing stored", -1, 1, false},
        {"stored level", 2, 2, false},
        {"level the catalogue lacks", 99, 1, true},
        {"level zero", 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelScreenFixture screen({FullRecord(1, LevelType::MOVES), FullRecord(2, LevelType::BUBBLE)}, c.stored);
        ASSERT_NE(screen.manager->Record(), nullptr);
        EXPECT_EQ(screen.manager->Record()->levelId, c.opened);
        EXPECT_NE(screen.manager->GetLevel(), nullptr);
        EXPECT_EQ(screen.log.Contains("is not in the catalogue; opening level 1"), c.warns);
        // The fallback writes 1 over an id it cannot use. With nothing stored level 1 opens too,
        // but the store stays empty and no warning is logged.
        EXPECT_EQ(screen.Stored(Const::PREFS_CURRENT_LEVEL_ID), c.warns ? 1 : c.stored);
    }
}

TEST(LevelManagerTest, LookupsTakeTheFirstRecordOfAnId) {
    LevelDatabase db;
    db.levels = {FullRecord(1, LevelType::MOVES), FullRecord(2, LevelType::TIMER), FullRecord(2, LevelType::BUBBLE)};
    ASSERT_NE(db.Find(2), nullptr);
    // Compared by address, because two records share id 2 and the one at index 1 has to be found.
    EXPECT_EQ(db.Find(2), &db.levels[1]);
    EXPECT_EQ(db.Find(3), nullptr);
}

TEST(LevelManagerTest, WithoutAUsableRecordNoGoalIsAttached) {
    LevelModel unknownKind = FullRecord(1, LevelType::MOVES);
    // The cast makes a kind that matches none of the goals.
    unknownKind.type = static_cast<LevelType>(9);
    struct Case {
        const char* name;
        std::vector<LevelModel> levels;
        const char* logged;
    };
    const std::vector<Case> cases{
        {"empty catalogue", {}, "LevelManager: no level catalogue to load from"},
        {"unknown kind", {unknownKind}, "LevelManager: level 1 has unknown goal kind 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelScreenFixture screen(c.levels);
        EXPECT_EQ(screen.manager->GetLevel(), nullptr);
        // The lookup uses the base class, so a goal of whatever kind left on the manager's object
        // would be found.
        EXPECT_EQ(screen.manager->GetGameObject()->GetComponent<Level>(), nullptr);
        EXPECT_TRUE(screen.log.Contains(c.logged));
        screen.Frames(5);  // the rest of the screen copes without a goal
    }
}

}  // namespace

namespace {

// Each shipped level opens on the level screen, and its first fill fills the cells the
// catalogue check expects spawners to reach while the ice balls still stand, and no
// cell it expects no spawner ever to reach.
TEST(ShippedLevelsTest, EveryLevelOpensAndItsFirstFillReachesTheExpectedCells) {
    LevelDatabase shipped;
    ASSERT_TRUE(LevelDatabase::Load(AssetPaths::LevelCatalogue(), shipped).Ok());
    // Seeded before the first level opens, so that a failing fill can be repeated with the same
    // random draws.
    Random::Seed(7);
    for (const LevelModel& record : shipped.levels) {
        SCOPED_TRACE("level " + std::to_string(record.levelId));
        // The id is passed as the stored level, so each record is opened through the manager's own
        // lookup in the full catalogue.
        LevelScreenFixture screen(shipped.levels, record.levelId);
        Engine::Get().Instantiate(PieceTemplates::InventoryObject());
        ASSERT_NE(screen.manager->GetLevel(), nullptr);
        screen.Settle();
        // A board still refilling would have cells that are empty only for the moment. A failed
        // ASSERT ends the whole test, so later levels are then not looked at.
        ASSERT_FALSE(screen.grid->needsRefill);
        EXPECT_EQ(screen.manager->GetLevel()->Type(), record.type);
        EXPECT_FALSE(screen.grid->gameOver);

        // The change is made on a copy because record is needed as it is for the second map. With
        // the ice balls turned into SPACE, now holds the cells spawners reach around them.
        LevelModel iceAsWalls = record;
        for (auto& row : iceAsWalls.initialPieces)
            for (PieceType& cell : row.row)
                if (cell == PieceType::BUBBLE) cell = PieceType::SPACE;
        const auto now = LevelValidator::ReachableCells(iceAsWalls);
        const auto ever = LevelValidator::ReachableCells(record);
        for (int x = 0; x < record.xDim; ++x)
            for (int y = 0; y < record.yDim; ++y) {
                // Only cells the layout leaves EMPTY say something about the fill; others start
                // out with content of their own.
                if (record.CellAt(x, y) != PieceType::EMPTY) continue;
                GamePiece* piece = screen.grid->PieceAt(x, y);
                ASSERT_NE(piece, nullptr);
                // An empty cell still holds a GamePiece, of type EMPTY, so being filled is read
                // from the type and not from a null pointer.
                const bool filled = piece->Type() != PieceType::EMPTY;
                const auto cx = static_cast<std::size_t>(x), cy = static_cast<std::size_t>(y);
                if (now[cx][cy]) {
                    EXPECT_TRUE(filled) << "(" << x << "," << y << ") stayed empty";
                }
                // Cells that are in ever but not in now go unchecked, since reaching them depends
                // on ice balls being cleared first.
                if (!ever[cx][cy]) {
                    EXPECT_FALSE(filled) << "(" << x << "," << y << ") was filled";
                }
            }
    }
}

}  // namespace
