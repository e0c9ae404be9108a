/*
 * Drives the level goals through a level screen fixture and checks when they decide, what they
 * score and what the screen shows. A record goes into the fixture, the first frames start the
 * goal, and the tests then call OnMove and OnPieceCleared by hand, so results depend on the order
 * of these calls and not on real swaps. A decision sets gameOver on the grid at once; isGameOver
 * and the stored score follow after the board has settled. In that gap a late cascade can still
 * add points and, for the collection goals, turn a loss into a win.
 */
#include "LevelScreenFixture.h"

#include "levels/LevelBubble.h"
#include "levels/LevelMoves.h"
#include "levels/LevelObstacles.h"
#include "levels/LevelSeashells.h"
#include "levels/LevelTimer.h"
#include "board/Inventory.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Normal pieces score 10 each.
void ClearNormals(Level& goal, LevelScreenFixture& screen, int count, ColorType color = ColorType::Yellow) {
    // Calls the goal directly, so points arrive without a swap and without using up a move.
    for (int i = 0; i < count; ++i) goal.OnPieceCleared(screen.Colored(color));
}

LevelModel MovesRecord(int numMoves, int targetScore) {
    LevelModel record = MakeRecord(LevelType::MOVES);
    record.numMoves = numMoves;
    record.targetScore = targetScore;
    return record;
}

TEST(LevelMovesTest, DecidesOnlyAtTheLastMoveAgainstTheTarget) {
    struct Case {
        int points;
        bool wins;
    };
    // 100 points meet the target exactly and win, so the comparison includes the target; 90 is one
    // piece short.
    for (Case c : {Case{100, true}, Case{90, false}}) {
        SCOPED_TRACE(c.points);
        LevelScreenFixture screen({MovesRecord(3, 100)});
        auto* goal = screen.GoalAs<LevelMoves>();
        ASSERT_NE(goal, nullptr);
        screen.Frames();
        EXPECT_EQ(screen.remaining->text, "3");
        EXPECT_EQ(screen.caption->text, "Remaining Moves");

        // The points come before the first move: reaching the target early ends nothing.
        ClearNormals(*goal, screen, c.points / 10);
        EXPECT_EQ(screen.scoreLabel->text, std::to_string(c.points));
        goal->OnMove();
        goal->OnMove();
        EXPECT_FALSE(screen.grid->gameOver);
        EXPECT_EQ(screen.remaining->text, "1");
        goal->OnMove();
        EXPECT_TRUE(screen.grid->gameOver);
        EXPECT_EQ(goal->IsWin(), c.wins);
        EXPECT_EQ(screen.remaining->text, "0");

        // The last move's cascade adds to the score but cannot change the decision.
        ClearNormals(*goal, screen, 2);
        // In the losing case 90 + 20 = 110 passes the target of 100, yet the loss stands.
        EXPECT_EQ(goal->IsWin(), c.wins);
        screen.Settle();
        EXPECT_TRUE(screen.grid->isGameOver);
        // A win stores the final score with the cascade included, 100 + 20 = 120. After a loss
        // nothing is stored, which reads as -1.
        EXPECT_EQ(screen.StoredScore(), c.wins ? c.points + 20 : -1);
    }
}

// The default layout holds two ice balls, the B cells, so two cleared balls complete the goal.
// Tests that pass only a move count rely on this number.
LevelModel ObstacleRecord(int numMoves, std::vector<std::string> rows = {"...", "B.B"}) {
    LevelModel record = MakeRecord(LevelType::OBSTACLE, std::move(rows));
    record.numMoves = numMoves;
    record.obstacleTypes = {PieceType::BUBBLE};
    return record;
}

TEST(LevelObstaclesTest, CountsTheBoardsObstaclesOncePerListedKind) {
    LevelModel record = ObstacleRecord(20, {"....", "B..B", ".B.."});
    // Listing BUBBLE twice counts the three balls on the board twice, 3 x 2 = 6: the count is a
    // sum over the list entries, not over distinct kinds.
    record.obstacleTypes = {PieceType::BUBBLE, PieceType::BUBBLE};
    LevelScreenFixture screen({record});
    screen.Frames();
    EXPECT_EQ(screen.GoalAs<LevelObstacles>()->NumObstaclesLeft(), 6);
    EXPECT_EQ(screen.remaining->text, "20");
    EXPECT_EQ(screen.caption->text, "Remaining Moves");
}

TEST(LevelObstaclesTest, MoveBonusCountsTheCurrentSwapAsUnusedOnlyInItsOwnClears) {
    struct Case {
        bool inSwapsOwnClears;
        int bonus;
    };
    // The bonus is 1000 for each unused move out of 20. If the last ball goes in the fifth swap's
    // own clears, only 4 moves are counted so far: 16 x 1000. If it goes after OnMove, 5 are
    // counted: 15 x 1000.
    for (Case c : {Case{true, 16000}, Case{false, 15000}}) {
        SCOPED_TRACE(c.bonus);
        LevelScreenFixture screen({ObstacleRecord(20)});
        auto* goal = screen.GoalAs<LevelObstacles>();
        screen.Frames();
        goal->OnPieceCleared(screen.Piece(PieceType::BUBBLE));  // 20 points
        for (int i = 0; i < 4; ++i) goal->OnMove();
        EXPECT_FALSE(screen.grid->gameOver);

        if (c.inSwapsOwnClears) goal->OnPieceCleared(screen.Piece(PieceType::BUBBLE));
        goal->OnMove();  // the 5th swap is reported after its own clears
        if (!c.inSwapsOwnClears) goal->OnPieceCleared(screen.Piece(PieceType::BUBBLE));

        EXPECT_TRUE(screen.grid->gameOver);
        EXPECT_TRUE(goal->IsWin());
        // The 40 is two balls at 20 points each, in both cases.
        EXPECT_EQ(goal->CurrentScore(), 40 + c.bonus);

        // Further ice balls only score: no second win, no second bonus.
        goal->OnPieceCleared(screen.Piece(PieceType::BUBBLE));
        EXPECT_EQ(goal->CurrentScore(), 60 + c.bonus);
        screen.Settle();
        // The score is stored once the board has settled, so the third ball's 20 points are part
        // of it.
        EXPECT_EQ(screen.StoredScore(), 60 + c.bonus);
    }
}

TEST(LevelObstaclesTest, NonObstaclePiecesOnlyScore) {
    LevelScreenFixture screen({ObstacleRecord(2)});
    auto* goal = screen.GoalAs<LevelObstacles>();
    screen.Frames();
    ClearNormals(*goal, screen, 3);
    // A null piece is accepted and changes neither the count nor the score: the 30 points come
    // from the three normal pieces.
    goal->OnPieceCleared(nullptr);
    EXPECT_EQ(goal->NumObstaclesLeft(), 2);
    EXPECT_EQ(goal->CurrentScore(), 30);
    goal->OnMove();
    goal->OnMove();
    // Both moves are used with two balls left, so the goal is lost.
    EXPECT_TRUE(screen.grid->gameOver);
    EXPECT_FALSE(goal->IsWin());
}

// Every collection kind: the loss taken at the last move is overturned when the cascade
// after it completes the goal, with no move bonus, and the HUD gets the win.
TEST(CollectionGoalsTest, CompletionInTheLastCascadeTurnsTheLossIntoAWin) {
    struct Case {
        const char* name;
        LevelModel record;
        int goalPoints;  // what completing the goal scores
    };
    // The three records allow two moves and need a single piece, so one late call is enough to
    // complete each goal.
    LevelModel glass = MakeRecord(LevelType::BUBBLE);
    glass.numMoves = 2;
    glass.bubbleCount = {{ColorType::Blue, 1}};
    LevelModel shells = MakeRecord(LevelType::SEASHELL);
    shells.numMoves = 2;
    shells.seashellCount = {{SeashellType::Conch, 1}};
    const std::vector<Case> cases{
        {"obstacle", ObstacleRecord(2, {"..", "B."}), 20},
        {"glass", glass, 10},
        {"seashell", shells, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelScreenFixture screen({c.record});
        // The inventory carries the seashell pictures, so it is created before Settle runs the
        // first frames.
        Engine::Get().Instantiate(PieceTemplates::InventoryObject());
        Level* goal = screen.manager->GetLevel();
        screen.Settle();
        goal->OnMove();
        goal->OnMove();
        EXPECT_TRUE(screen.grid->gameOver);
        EXPECT_FALSE(goal->IsWin());

        // The board is still refilling after the last swap.
        screen.grid->needsRefill = true;
        if (c.record.type == LevelType::OBSTACLE) goal->OnPieceCleared(screen.Piece(PieceType::BUBBLE));
        if (c.record.type == LevelType::BUBBLE) goal->OnPieceCleared(screen.Colored(ColorType::Blue));
        if (c.record.type == LevelType::SEASHELL) goal->OnPieceCleared(screen.Seashell(SeashellType::Conch));
        EXPECT_TRUE(goal->IsWin());
        EXPECT_EQ(goal->CurrentScore(), c.goalPoints);

        // With needsRefill held true the report must wait, even though IsWin already says the
        // level is won.
        screen.Frames();
        EXPECT_FALSE(screen.grid->isGameOver) << "reported before the board settled";
        screen.grid->needsRefill = false;
        screen.Settle();
        EXPECT_TRUE(screen.grid->isGameOver);
        // Only the seashell's 50 points reach the first star. The wins with 20 and 10 points leave
        // the stored score at -1.
        EXPECT_EQ(screen.StoredScore(), c.goalPoints < 50 ? -1 : c.goalPoints);  // one star needs 50
    }
}

LevelModel GlassRecord(std::vector<BubbleCount> glasses, int numMoves = 20) {
    LevelModel record = MakeRecord(LevelType::BUBBLE);
    record.numMoves = numMoves;
    record.bubbleCount = std::move(glasses);
    return record;
}

TEST(LevelBubbleTest, TargetListFollowsThePiecesStillNeeded) {
    using C = ColorType;
    // The list is compared before the clears (first) and after them (after). Entries of one colour
    // merge at the place of the first one: Pink 2, Blue 1, Pink 1 becomes Pink 3, Blue 1, and one
    // Pink cleared leaves Pink 2, Blue 1. A colour that reaches zero drops out.
    struct Case {
        const char* name;
        std::vector<BubbleCount> glasses;
        std::vector<BubbleCount> first;
        std::vector<C> cleared;
        std::vector<BubbleCount> after;
    };
    const std::vector<Case> cases{
        {"pink then blue", {{C::Pink, 3}, {C::Blue, 2}}, {{C::Pink, 3}, {C::Blue, 2}}, {C::Blue, C::Blue}, {{C::Pink, 3}}},
        {"blue then pink", {{C::Blue, 2}, {C::Pink, 3}}, {{C::Blue, 2}, {C::Pink, 3}}, {C::Blue, C::Pink, C::Blue},
         {{C::Pink, 2}}},
        {"one colour twice", {{C::Pink, 2}, {C::Blue, 1}, {C::Pink, 1}}, {{C::Pink, 3}, {C::Blue, 1}}, {C::Pink},
         {{C::Pink, 2}, {C::Blue, 1}}},
        {"unneeded colours only score", {{C::Green, 2}}, {{C::Green, 2}}, {C::Yellow, C::Purple}, {{C::Green, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelScreenFixture screen({GlassRecord(c.glasses)});
        auto* goal = screen.GoalAs<LevelBubble>();
        screen.Frames();
        EXPECT_EQ(goal->getTargetList(), c.first);
        for (C color : c.cleared) goal->OnPieceCleared(screen.Colored(color));
        EXPECT_EQ(goal->getTargetList(), c.after);
        // Unneeded colours count here too: 10 points per piece, whatever the goal asks for.
        EXPECT_EQ(goal->CurrentScore(), 10 * static_cast<int>(c.cleared.size()));
        int left = 0;
        for (const BubbleCount& entry : c.after) left += entry.count;
        EXPECT_EQ(goal->NumBubbleLeft(), left);
        // bubbleListCopy has one element per piece still needed and shrinks with the clears, so
        // its size must agree with NumBubbleLeft.
        EXPECT_EQ(goal->bubbleListCopy.size(), static_cast<std::size_t>(left));
        EXPECT_FALSE(screen.grid->gameOver);
    }
}

TEST(LevelBubbleTest, ListsEveryNeededPieceAndWinsOnceOnTheLast) {
    LevelScreenFixture screen({GlassRecord({{ColorType::Pink, 3}, {ColorType::Blue, 2}})});
    auto* goal = screen.GoalAs<LevelBubble>();
    screen.Frames();
    using C = ColorType;
    // The counts are spread into one element per piece, in goal order.
    EXPECT_EQ(goal->bubbleList, (std::vector<C>{C::Pink, C::Pink, C::Pink, C::Blue, C::Blue}));
    EXPECT_EQ(goal->NumBubbleLeft(), 5);
    goal->OnMove();

    // A row clear takes the last three needed pieces at once.
    for (C color : {C::Blue, C::Blue, C::Pink, C::Pink}) goal->OnPieceCleared(screen.Colored(color));
    EXPECT_FALSE(screen.grid->gameOver);
    // The fifth needed piece decides. One of 20 moves is used, so the bonus is 19 x 1000 on top of
    // 5 x 10 points.
    goal->OnPieceCleared(screen.Colored(C::Pink));
    EXPECT_TRUE(goal->IsWin());
    EXPECT_EQ(goal->CurrentScore(), 50 + 19 * 1000);
    goal->OnPieceCleared(screen.Colored(C::Pink));
    EXPECT_EQ(goal->CurrentScore(), 60 + 19 * 1000);
    EXPECT_EQ(goal->bubbleList.size(), 5u) << "the full list never changes";
}

// The level check caps numMoves; a goal handed more still never wraps its score.
TEST(LevelBubbleTest, TheMoveBonusSaturatesInsteadOfWrapping) {
    LevelModel record = GlassRecord({{ColorType::Pink, 1}});
    // INT_MAX moves at 1000 points each do not fit an int, and signed overflow is undefined in
    // C++. The total, with the piece's own 10 points, has to stop at INT_MAX.
    record.numMoves = INT_MAX;
    LevelScreenFixture screen({record});
    auto* goal = screen.GoalAs<LevelBubble>();
    screen.Frames();
    goal->OnPieceCleared(screen.Colored(ColorType::Pink));
    EXPECT_TRUE(goal->IsWin());
    EXPECT_EQ(goal->CurrentScore(), INT_MAX);
}

LevelModel SeashellRecord(std::vector<SeashellCount> goalList) {
    LevelModel record = MakeRecord(LevelType::SEASHELL);
    record.numMoves = 20;
    record.seashellCount = std::move(goalList);
    return record;
}

Sprite ShellPicture(SeashellType kind) {
    // Takes the first entry of a kind, the same rule the goal follows, and falls through to a
    // default Sprite when the kind is not listed.
    for (const SeashellSprite& entry : PieceTemplates::SeashellSprites()->list)
        if (entry.seashell == kind) return entry.sprite;
    return {};
}

TEST(LevelSeashellsTest, TargetListGroupsByPictureAndShrinksAsShellsLeave) {
    LevelScreenFixture screen({SeashellRecord({{SeashellType::StarFish, 2}, {SeashellType::Conch, 1}})});
    Engine::Get().Instantiate(PieceTemplates::InventoryObject());
    auto* goal = screen.GoalAs<LevelSeashells>();
    screen.Frames();
    using S = SeashellType;
    const Sprite star = ShellPicture(S::StarFish), conch = ShellPicture(S::Conch);
    // Equal pictures would merge into one entry and make the expected lists below wrong. Two
    // failed lookups would be caught here as well.
    ASSERT_FALSE(star == conch);
    EXPECT_EQ(goal->seashellList, (std::vector<S>{S::StarFish, S::StarFish, S::Conch}));
    EXPECT_EQ(goal->getTargetList(), (std::vector<TargetItemModel>{{star, 2}, {conch, 1}}));

    goal->OnPieceCleared(screen.Colored(ColorType::Blue));  // not a seashell: only scores
    EXPECT_EQ(goal->NumSeashellsLeft(), 3);
    goal->OnPieceCleared(screen.Seashell(S::Conch));
    EXPECT_EQ(goal->getTargetList(), (std::vector<TargetItemModel>{{star, 2}}));
    // The Blue piece gives 10 points and the Conch 50.
    EXPECT_EQ(goal->CurrentScore(), 60);
    EXPECT_FALSE(screen.grid->gameOver);
}

// The last move sends the last seashell through the exit; the fill ends while it is still
// flying, and the level must be reported as won once it lands, not as lost before.
TEST(LevelSeashellsTest, ASeashellReleasedByTheLastMoveWinsWhenItLands) {
    // The seashell, H, sits directly above the exit cell E in the same column, and the single move
    // is used up right after the first frames.
    LevelModel record = MakeRecord(LevelType::SEASHELL, {"..", "H.", "E."});
    record.numMoves = 1;
    record.seashellCount = {{SeashellType::StarFish, 1}};
    LevelScreenFixture screen({record});
    Engine::Get().Instantiate(PieceTemplates::InventoryObject());
    auto* goal = screen.GoalAs<LevelSeashells>();
    screen.Frames();
    goal->OnMove();
    ASSERT_TRUE(screen.grid->gameOver);
    EXPECT_FALSE(goal->IsWin()) << "a seashell is still on the board at the last move";

    screen.Settle();
    // The board can be at rest before the flight is over, so these extra frames give the seashell
    // time to land.
    screen.Frames(120);
    EXPECT_TRUE(screen.grid->isGameOver);
    EXPECT_TRUE(goal->IsWin());
    EXPECT_NE(screen.StoredScore(), -1) << "the win is stored";
}

TEST(LevelSeashellsTest, KindsSharingAPictureShareAnEntry) {
    auto shared = std::make_shared<SeashellDatabase>();
    const Sprite shell{"shell", {1, 1}}, conch{"conch", {1, 1}};
    // The first entry of a kind wins.
    shared->list = {{SeashellType::StarFish, shell}, {SeashellType::Scallop, shell},
                    {SeashellType::Conch, conch}, {SeashellType::StarFish, conch}};
    LevelScreenFixture screen(
        {SeashellRecord({{SeashellType::StarFish, 1}, {SeashellType::Conch, 1}, {SeashellType::Scallop, 2}})});
    GameObject* inventoryObject = Engine::Get().CreateObject("Inventory");
    Engine::Get().BeginConstruction();
    // The database is assigned before EndConstruction, so the component already has it when
    // construction ends.
    inventoryObject->AddComponent<Inventory>()->seashellDatabase = shared;
    Engine::Get().EndConstruction();
    auto* goal = screen.GoalAs<LevelSeashells>();
    screen.Frames();
    // StarFish 1 and Scallop 2 share the shell picture and add up to 3, at the place where
    // StarFish stood. If the later StarFish entry were used instead, the list would hold conch 2
    // and shell 2.
    EXPECT_EQ(goal->getTargetList(), (std::vector<TargetItemModel>{{shell, 3}, {conch, 1}}));
}

LevelModel TimerRecord(int seconds, int targetScore = 100) {
    LevelModel record = MakeRecord(LevelType::TIMER);
    record.timeInSeconds = seconds;
    record.targetScore = targetScore;
    return record;
}

TEST(LevelTimerTest, ShowsMinutesAndSecondsLeftNeverBelowZero) {
    struct Case {
        int limit;
        int frames;
        float dt;
        const char* shown;
    };
    // What remains is the limit minus frames x dt: 60 - 2 x 0.25 = 59.5, shown as 0:59 because the
    // fraction is dropped, not rounded. A dt of 0 shows the limit itself. The last row runs 5 s
    // against a limit of 1 s.
    const Case cases[] = {
        {90, 1, 0.0f, "1:30"}, {600, 1, 0.0f, "10:00"}, {45, 1, 0.0f, "0:45"},
        {60, 2, 0.25f, "0:59"},  // 59.5 s left
        {1, 3, 0.2f, "0:00"},    // 0.4 s left
        {1, 20, 0.25f, "0:00"},  // past the limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.limit) + " s, " + c.shown);
        LevelScreenFixture screen({TimerRecord(c.limit)});
        screen.Frames(c.frames, c.dt);
        EXPECT_EQ(screen.remaining->text, c.shown);
        EXPECT_EQ(screen.caption->text, "Remaining Time");
    }
    EXPECT_EQ(LevelTimer::FormatRemaining(-3.5f), "0:00");
    // 61.9 drops to 61, one minute and one second; the seconds keep two digits.
    EXPECT_EQ(LevelTimer::FormatRemaining(61.9f), "1:01");
}

TEST(LevelTimerTest, DecidesOnceAtTheLimitAndPauseFreezesTheClock) {
    struct Case {
        int points;
        bool wins;
    };
    for (Case c : {Case{100, true}, Case{90, false}}) {
        SCOPED_TRACE(c.points);
        LevelScreenFixture screen({TimerRecord(2, 100)});
        auto* goal = screen.GoalAs<LevelTimer>();
        // Three frames use 0.75 s of the 2 s. Steps of 0.25 are exact in binary, so the sums in
        // this test meet the limit without rounding.
        screen.Frames(3, 0.25f);
        ClearNormals(*goal, screen, c.points / 10);
        for (int i = 0; i < 10; ++i) goal->OnMove();  // moves never end a timed level

        Engine::Get().SetTimeScale(0);
        // Unpaused, these frames would add 25 s. The clock must still have 1.25 s left, shown as
        // 0:01.
        screen.Frames(100, 0.25f);
        EXPECT_EQ(screen.remaining->text, "0:01");
        EXPECT_FALSE(screen.grid->gameOver);
        Engine::Get().SetTimeScale(1);

        screen.Frames(4, 0.25f);  // 1.75 s
        EXPECT_FALSE(goal->TimeOut());
        screen.grid->needsRefill = true;  // pieces still falling do not delay the decision
        // This frame brings the clock to exactly 2 s, so reaching the limit already counts as time
        // out.
        screen.Frames(1, 0.25f);
        EXPECT_TRUE(goal->TimeOut());
        EXPECT_TRUE(screen.grid->gameOver);
        EXPECT_EQ(goal->IsWin(), c.wins);
        EXPECT_EQ(screen.remaining->text, "0:00");

        // Decided once: a later frame calls neither GameWin nor GameLose again.
        screen.grid->gameOver = false;
        screen.Frames(4, 0.25f);
        EXPECT_FALSE(screen.grid->gameOver);
    }
}

}  // namespace
