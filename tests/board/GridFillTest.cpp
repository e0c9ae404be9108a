// Gravity, diagonal slides, seashell exits, spawning with colour cycles, the fill
// sequence's timing, game-over timing and pausing.

#include "BoardFixture.h"

#include "levels/LevelSeashells.h"
#include "board/ColorPiece.h"
#include "board/SeashellPiece.h"
#include "platform/core/Camera.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using Rows_ = std::vector<std::string>;

// Drives the fill either directly, one FillStep at a time, to check single moves, or through
// frames when timing matters.
class GridFillTest : public BoardTest {
protected:
    // Empties a cell the way clearing does, whatever stands there.
    void Vacate(int x, int y) {
        // ClearPiece refuses some pieces, seashells among them. For those the object is destroyed
        // and an EMPTY piece is spawned at once, so the cell does not stay without a live piece
        // and the next step sees a gap.
        if (!grid->ClearPiece(x, y)) {
            engine.Destroy(At(x, y)->GetGameObject());
            grid->SpawnNewPiece(x, y, PieceType::EMPTY);
        }
    }
};

TEST_F(GridFillTest, AGapOfHCellsClosesInHSteps) {
    // Three free cells lie between the pair and the bubble, so three steps close the gap. Both
    // pieces move down together in each step, keeping their order.
    Build({"b", "p", ".", ".", ".", "O"});
    const std::vector<Rows_> expected = {
        {".", "b", "p", ".", ".", "O"},
        {".", ".", "b", "p", ".", "O"},
        {".", ".", ".", "b", "p", "O"},
    };
    for (const Rows_& rows : expected) {
        EXPECT_TRUE(grid->FillStep());
        EXPECT_EQ(Rows(), rows);
        EXPECT_TRUE(BoardIsConsistent(*grid));
    }
    // A fourth step finds nothing to move and says so by returning false.
    EXPECT_FALSE(grid->FillStep());
}

TEST_F(GridFillTest, DiagonalSlidesNeedAShieldAboveTheFreeCell) {
    struct Case {
        const char* name;
        Rows_ board;
        // Chooses which side is tried when both are open: true goes right, false goes left, as the
        // first two cases show on the same board.
        bool inverse;
        Rows_ after;
    };
    // A piece that cannot fall may slide into a free cell beside the one below it only if
    // something that cannot fall, such as a bubble or a hole, stands above that free cell. In the
    // case with nothing above, the blue piece stays where it is.
    const std::vector<Case> cases = {
        {"inverse slides right", {"O b O", ". O ."}, true, {"O . O", ". O b"}},
        {"forward slides left", {"O b O", ". O ."}, false, {"O . O", "b O ."}},
        {"only the left is shielded", {"O b .", ". O ."}, true, {"O . .", "b O ."}},
        {"a hole shields too", {"# b #", "# O ."}, true, {"# . #", "# O b"}},
        {"a movable piece above falls instead", {"# b p", "# O ."}, false, {"# b .", "# O p"}},
        {"a movable piece above falls instead (inverse)", {"# b p", "# O ."}, true, {"# b .", "# O p"}},
        {"nothing above the free cell", {"# b .", "# O ."}, true, {"# b .", "# O ."}},
        {"a piece below that is movable still lets it slide", {"# O b O", "# . p ."}, true, {"# O . O", "# . p b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.board);
        // A new grid starts with inverse set, so it is overwritten here, before the single step
        // under test.
        grid->inverse = c.inverse;
        // The result is left unchecked because one of the cases expects the board to stay as it
        // was.
        grid->FillStep();
        EXPECT_EQ(Rows(), c.after);
        EXPECT_TRUE(BoardIsConsistent(*grid));
        // Each case needs a board of its own, so the old one goes before the next Build.
        Teardown();
    }
}

TEST_F(GridFillTest, TheFirstStepRunsInverseAndTheDirectionAlternates) {
    Build({"O b O", ". O ."});
    EXPECT_TRUE(grid->inverse);
    // Five frames fall just short of that delay, and the two more below carry the board past it.
    Frames(5);  // the first step comes one fillTime after creation
    EXPECT_EQ(TypeAt(1, 0), PieceType::NORMAL);
    Frames(2);
    EXPECT_EQ(Rows(), (Rows_{"O . O", ". O b"}));
    EXPECT_FALSE(grid->inverse);
    EXPECT_TRUE(Settle());
    EXPECT_FALSE(grid->inverse);  // the step that found nothing to move did not flip it
}

TEST_F(GridFillTest, SeashellAboveAnExitLeavesAndThePieceAboveFollowsInTheSameStep) {
    LogCapture log;
    Build({"b", "H", "E"});
    GamePiece* shell = At(0, 1);
    // The shell leaves the array in this step while its object goes on flying, so the test follows
    // the object and not the cell.
    const Ref<GameObject> shellObject = shell->GetGameObject();
    EXPECT_TRUE(grid->FillStep());
    EXPECT_EQ(Rows(), (Rows_{".", "b", "E"}));
    EXPECT_TRUE(shellObject.alive());  // still flying
    EXPECT_TRUE(log.Contains("no seashell end marker"));
    // The flight outlasts 0.6 s and is over by 0.8 s. The seashell is counted as cleared on
    // arrival, not when it leaves its cell.
    Seconds(0.6f);
    EXPECT_TRUE(shellObject.alive());
    EXPECT_TRUE(std::count(recorder->cleared.begin(), recorder->cleared.end(), PieceType::SEASHELLS) == 0);
    Seconds(0.2f);
    EXPECT_FALSE(shellObject.alive());
    EXPECT_EQ(std::count(recorder->cleared.begin(), recorder->cleared.end(), PieceType::SEASHELLS), 1);
}

TEST_F(GridFillTest, ExitingSeashellsFlyToTheMarkerSeenThroughTheCamera) {
    Camera::SetScreenSize(1080, 1920);
    GameObject* cameraObject = engine.CreateObject("Main Camera");
    cameraObject->AddComponent<Camera>()->orthographicSize = 5;
    GameObject* marker = engine.CreateObject("SeashellEnd");
    // The marker's position is in screen pixels; the target below is the same point turned into
    // world space by the camera.
    marker->GetTransform().SetPosition({1080, 1920, 0});  // top-right corner of the screen
    Build({"H", "E"});
    grid->seashelEndPos = marker;
    const Vector3 target = Camera::Main()->ScreenToWorldPoint({1080, 1920, 0});
    GamePiece* shell = At(0, 0);
    const Vector3 start = shell->GetTransform().Position();
    grid->FillStep();
    // This is about half of the flight, so the shell should have covered about half of the
    // distance.
    Seconds(0.35f);
    const Vector3 now = shell->GetTransform().Position();
    const float share = (now.x - start.x) / (target.x - start.x);
    EXPECT_NEAR(share, 0.5f, 0.05f);
    // An equal share of the way in x and y means that the shell flies in a straight line.
    EXPECT_NEAR((now.y - start.y) / (target.y - start.y), share, 0.01f);
}

TEST_F(GridFillTest, SpawnersDealColoursInCycles) {
    for (const int count : {1, 3, 5}) {
        SCOPED_TRACE(count);
        colorCount = count;
        Build({"."}, "S");
        std::vector<ColorType> dealt;
        // Four full cycles are dealt, and the cell is emptied after each deal so that the next
        // step has to spawn again.
        for (int i = 0; i < 4 * count; ++i) {
            ASSERT_TRUE(grid->FillStep());
            ASSERT_EQ(TypeAt(0, 0), PieceType::NORMAL);
            dealt.push_back(ColorAt(0, 0));
            EXPECT_EQ(LevelAt(0, 0), 20);
            Vacate(0, 0);
        }
        // Each run of count deals must hold every colour once. With count 3, deals 0 to 2, 3 to 5,
        // 6 to 8 and 9 to 11 each hold the values 0, 1 and 2; a full-sized set with lowest 0 and
        // highest count - 1 allows nothing else.
        for (int block = 0; block < 4; ++block) {
            std::set<int> colours;
            for (int i = 0; i < count; ++i) colours.insert(static_cast<int>(dealt[static_cast<std::size_t>(block * count + i)]));
            EXPECT_EQ(colours.size(), static_cast<std::size_t>(count)) << "block " << block;
            EXPECT_EQ(*colours.begin(), 0);
            EXPECT_EQ(*colours.rbegin(), count - 1);
        }
        // Only pieces dealt by the spawner are counted; the clears between them add nothing.
        EXPECT_EQ(grid->spawnCount, 4 * count);
        Teardown();
    }
}

// A refill sets the spawner cell's placeholder aside, hidden, and the next clear puts
// that same object back: a busy board makes no placeholder per piece.
TEST_F(GridFillTest, ClearsReuseThePlaceholdersRefillsSetAside) {
    Build({"."}, "S");
    const Ref<GamePiece> placeholder(At(0, 0));
    // Goes through LiveObjects because a placeholder set aside is inactive, and FindObjectsOfType
    // would pass over it.
    auto placeholders = [&] {
        int n = 0;
        for (GameObject* o : engine.LiveObjects())
            if (o->GetComponent<GamePiece>() && o->GetComponent<GamePiece>()->Type() == PieceType::EMPTY) ++n;
        return n;
    };
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(grid->FillStep());
        ASSERT_EQ(TypeAt(0, 0), PieceType::NORMAL);
        // The object must have survived the refill before it is dereferenced below.
        ASSERT_TRUE(placeholder);
        EXPECT_FALSE(placeholder->GetGameObject()->ActiveSelf()) << "set aside, out of every search";
        const auto found = engine.FindObjectsOfType<GamePiece>();
        EXPECT_EQ(std::count(found.begin(), found.end(), placeholder.Get()), 0);
        Vacate(0, 0);
        EXPECT_EQ(At(0, 0), placeholder.Get());
        EXPECT_TRUE(placeholder->GetGameObject()->ActiveSelf());
        EXPECT_EQ(placeholder->GetTransform().Position(), Vector3(grid->GetWorldPosition(0, 0)));
        // One placeholder in every round shows that the clear brought the old object back and did
        // not make another.
        EXPECT_EQ(placeholders(), 1);
        EXPECT_TRUE(BoardIsConsistent(*grid));
    }
}

TEST_F(GridFillTest, ColourCountsOutsideTheFiveColoursAreClamped) {
    LogCapture log;
    colorCount = 0;
    Build({"."}, "S");
    // With the count clamped to one colour the cycle has a single entry, so this deal and the next
    // give the same colour.
    ASSERT_TRUE(grid->FillStep());
    EXPECT_EQ(ColorAt(0, 0), ColorType::Yellow);
    Vacate(0, 0);
    ASSERT_TRUE(grid->FillStep());
    EXPECT_EQ(ColorAt(0, 0), ColorType::Yellow);
    EXPECT_TRUE(log.Contains("colorCount 0 is outside 1..5"));
}

TEST_F(GridFillTest, NewPiecesStartOneCellAboveAndGlideIn) {
    // A marker row spawner feeds row 0 from row -1; a spawner on the board feeds the cell
    // below it. The rainbow gives the hint search a move, so nothing is reshuffled.
    Build({". S # #", "# . W b"}, "S . . .");
    ASSERT_TRUE(grid->FillStep());
    // (0,0) is fed from the marker row and (1,1) by the spawner at (1,0). Both pieces already know
    // their final cell while their transforms are still one row higher; for (0,0) that is row -1,
    // above the board.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {1, 1}}) {
        GamePiece* p = At(x, y);
        ASSERT_EQ(p->Type(), PieceType::NORMAL);
        EXPECT_EQ(p->X(), x);
        EXPECT_EQ(p->Y(), y);
        EXPECT_FLOAT_EQ(p->GetTransform().Position().y, grid->GetWorldPosition(x, y - 1).y);
    }
    // Eight frames are longer than one fillTime, so both glides have ended.
    Frames(8);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {1, 1}})
        EXPECT_FLOAT_EQ(At(x, y)->GetTransform().Position().y, grid->GetWorldPosition(x, y).y);
}

TEST_F(GridFillTest, ASpawnerWithNoCellBelowAndAnUnfedCellStayQuiet) {
    // The spawner in the bottom row has no cell to feed; the left column has no spawner.
    Build({". #", "# S"});
    EXPECT_FALSE(grid->FillStep());
    EXPECT_EQ(grid->spawnCount, 0);
    // Half a second is time for several fill steps, so a late spawn would show up here.
    Frames(30);
    EXPECT_EQ(grid->spawnCount, 0);
    EXPECT_EQ(TypeAt(0, 0), PieceType::EMPTY);
}

class SeashellSpawnLevel : public LevelSeashells {};

TEST_F(GridFillTest, EveryThirtiethSpawnFromTheTwentyNinthIsASeashell) {
    engine.BeginConstruction();
    auto* shells = engine.CreateObject("Level")->AddComponent<SeashellSpawnLevel>();
    shells->numMoves = 99;
    // One of each kind gives the list two entries, fewer than the three seashell turns that 90
    // spawns contain.
    shells->seashellCount = {{SeashellType::Scallop, 1}, {SeashellType::Conch, 1}};
    engine.EndConstruction();
    Build({"."}, "S", shells);
    Frame();  // the goal's first frame fills its list
    ASSERT_EQ(shells->seashellList.size(), 2u);

    std::vector<int> shellSpawns;
    std::multiset<SeashellType> kinds;
    // i is the number of the spawn, counted from 1, because each step fills the one cell and
    // Vacate empties it again.
    for (int i = 1; i <= 90; ++i) {
        ASSERT_TRUE(grid->FillStep());
        if (TypeAt(0, 0) == PieceType::SEASHELLS) {
            shellSpawns.push_back(i);
            kinds.insert(At(0, 0)->SeashellComponent()->Color());
        }
        Vacate(0, 0);
    }
    EXPECT_EQ(shellSpawns, (std::vector<int>{29, 59}));  // the list is empty by spawn 89
    // A multiset ignores the order in which the two kinds come and still catches one that is dealt
    // twice.
    EXPECT_EQ(kinds, (std::multiset<SeashellType>{SeashellType::Scallop, SeashellType::Conch}));
    EXPECT_TRUE(shells->seashellList.empty());
}

TEST_F(GridFillTest, TheFillMergesWhatFallsIntoLineAndRepeatsUntilStable) {
    // The blue piece falls between two blues; the merge leaves one blue at 60.
    Build({". b .", "b . b", "O O O"});
    EXPECT_TRUE(Settle());
    int blues = 0;
    // Any of the three columns may keep the merged piece, so the row is counted instead of
    // checking one cell. The level of 60 is three times the 20 of a freshly spawned piece.
    for (int x = 0; x < 3; ++x)
        if (TypeAt(x, 1) == PieceType::NORMAL) {
            ++blues;
            EXPECT_EQ(LevelAt(x, 1), 60);
        }
    EXPECT_EQ(blues, 1);
    EXPECT_EQ(TypeAt(1, 0), PieceType::EMPTY);
    EXPECT_TRUE(recorder->cleared.empty());  // merging scores nothing
}

TEST_F(GridFillTest, ADecisionDuringAFillIsHandledOnceWhenTheFillEnds) {
    // The three gaps keep the fill running for several steps after the decision is made.
    Build({"b", ".", ".", ".", "O"});
    grid->GameOver();
    // gameOver records the decision at once; isGameOver turns true only when the decision is
    // handled.
    EXPECT_TRUE(grid->gameOver);
    int frames = 0;
    // The limit of 200 frames keeps a fill that never ends from hanging the test, and the ASSERT
    // after the loop tells the two exits apart.
    while (grid->needsRefill && frames < 200) {
        EXPECT_FALSE(grid->isGameOver) << "handled before the fill ended";
        Frame();
        ++frames;
    }
    ASSERT_FALSE(grid->needsRefill);
    // Set by the end of the fill itself, within the frame in which it ended.
    EXPECT_TRUE(grid->isGameOver);
}

TEST_F(GridFillTest, ADecisionOnASettledBoardIsHandledInTheNextFrame) {
    Build({"b p"});
    ASSERT_TRUE(Settle());
    grid->GameOver();
    EXPECT_FALSE(grid->isGameOver);
    Frame();
    EXPECT_TRUE(grid->isGameOver);
}

TEST_F(GridFillTest, PauseFreezesTheFill) {
    Build({"b", ".", ".", "O"});
    // Seven frames are enough for the first step but not for the second, so the pause falls in the
    // middle of the fill.
    Frames(7);
    ASSERT_EQ(Rows(), (Rows_{".", "b", ".", "O"}));
    // The drawn height is kept as well as the rows, because a glide can go on while the array
    // stays the same.
    const float y = At(0, 1)->GetTransform().Position().y;
    engine.SetTimeScale(0);
    // Two seconds of frames would finish this fill many times over if the time scale did not hold
    // it.
    Frames(120);
    EXPECT_EQ(Rows(), (Rows_{".", "b", ".", "O"}));
    EXPECT_FLOAT_EQ(At(0, 1)->GetTransform().Position().y, y);
    EXPECT_TRUE(grid->needsRefill);
    engine.SetTimeScale(1);
    EXPECT_TRUE(Settle());
    EXPECT_EQ(Rows(), (Rows_{".", ".", "b", "O"}));
    EXPECT_FLOAT_EQ(At(0, 2)->GetTransform().Position().y, grid->GetWorldPosition(0, 2).y);
}

}  // namespace
