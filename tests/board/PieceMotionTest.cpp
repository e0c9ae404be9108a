/*
 * Drives pieces across a 7 by 7 board frame by frame and checks where they are, which cell they
 * claim and when they disappear. Each test starts from one blue piece at (1, 1), calls a motion
 * method, advances the engine, then compares the object's position with the cell centre or target.
 * The recording level shows whether an arrival was reported and scored. Frame counts are chosen
 * around the duration, just short of it and just past it, so a change of the default step length
 * would upset most expectations.
 */
#include "PieceTestFixture.h"

#include "board/AnimCurveTest.h"
#include "board/MovablePiece.h"
#include "platform/core/Time.h"
#include "scenes/PieceTemplates.h"

#include <cmath>

namespace {

// Tolerance for float rounding only; the midpoint checks use a looser 1e-3.
constexpr float kEps = 1e-4f;

void ExpectAt(const GameObject* object, Vector3 expected, const char* what = "") {
    const Vector3 p = object->GetTransform().Position();
    EXPECT_NEAR(p.x, expected.x, kEps) << what;
    EXPECT_NEAR(p.y, expected.y, kEps) << what;
    EXPECT_NEAR(p.z, expected.z, kEps) << what;
}

// Distance of p from the segment a-b, in the plane.
float OffSegment(Vector3 p, Vector3 a, Vector3 b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    // The cross product divided by the length of a-b gives the perpendicular distance. With a =
    // (0, 0), b = (4, 0) and p = (2, 1) it is |2 * 0 - 1 * 4| / 4 = 1. The points a and b must
    // differ, or the division is by zero.
    return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / std::sqrt(dx * dx + dy * dy);
}

class PieceMotionTest : public PieceBoardFixture {
protected:
    void SetUp() override {
        // The board comes first, since the level and the piece are set up on it. A failed fatal
        // check in SetUp keeps the test body from running, so the tests may use movable without a
        // null check.
        MakeBoard(7, 7);
        level = MakeLevel<PieceRecordingLevel>();
        piece = SpawnColored(1, 1, PieceType::NORMAL, ColorType::Blue);
        object = piece->GetGameObject();
        movable = piece->MovableComponent();
        ASSERT_NE(movable, nullptr);
    }
    PieceRecordingLevel* level = nullptr;
    GamePiece* piece = nullptr;
    GameObject* object = nullptr;
    MovablePiece* movable = nullptr;
};

TEST_F(PieceMotionTest, GlideChangesCellAtOnceAndEndsExactlyOnTarget) {
    ExpectAt(object, Cell(1, 1));
    movable->Move(4, 3, 0.1f);
    // The cell is the target's before any frame has passed; the object has not moved yet.
    EXPECT_EQ(piece->X(), 4);
    EXPECT_EQ(piece->Y(), 3);
    ExpectAt(object, Cell(1, 1));

    // Three frames of 1/60 s are 0.05 s, half of the 0.1 s glide, so the piece should be midway
    // between the two cells.
    Step(3);  // halfway
    const Vector3 mid = object->GetTransform().Position();
    EXPECT_NEAR(mid.x, (Cell(1, 1).x + Cell(4, 3).x) / 2, 1e-3f);
    EXPECT_NEAR(mid.y, (Cell(1, 1).y + Cell(4, 3).y) / 2, 1e-3f);

    Step(4);  // 7 frames of 1/60 s: past 0.1 s
    ExpectAt(object, Cell(4, 3), "after the glide");
    EXPECT_FALSE(movable->moveCoroutine.Running());
    Step(10);
    ExpectAt(object, Cell(4, 3), "stays");
}

TEST_F(PieceMotionTest, UnevenFramesStillLandExactly) {
    movable->Move(6, 6, 0.25f);
    // The first eight frames add up to 0.224 s and the ninth brings 0.254 s. The last one
    // overshoots 0.25 s, and the piece must still stop on the cell rather than run past it.
    const float frames[] = {0.013f, 0.031f, 0.007f, 0.05f, 0.029f, 0.041f, 0.033f, 0.02f, 0.03f};
    for (float dt : frames) engine.Step(dt);
    ExpectAt(object, Cell(6, 6));
}

TEST_F(PieceMotionTest, InterruptedGlideContinuesFromWhereThePieceIs) {
    movable->Move(5, 1, 0.5f);
    // Twelve frames are 0.2 s of 0.5 s, roughly 1.6 of the 4 cells. The two checks below make sure
    // the interruption happens well away from either end.
    Step(12);
    const Vector3 between = object->GetTransform().Position();
    ASSERT_GT(between.x, Cell(1, 1).x + 0.1f);
    ASSERT_LT(between.x, Cell(5, 1).x - 0.1f);

    // A shorter second glide: the first one, were it still running, would pull the
    // piece on towards (5, 1) once the second has ended.
    movable->Move(3, 5, 0.1f);
    EXPECT_EQ(piece->X(), 3);
    EXPECT_EQ(piece->Y(), 5);
    ExpectAt(object, between, "new glide starts where the old one was");
    for (int i = 0; i < 7; ++i) {
        Step();
        EXPECT_LT(OffSegment(object->GetTransform().Position(), between, Cell(3, 5)), 1e-3f) << "frame " << i;
    }
    ExpectAt(object, Cell(3, 5));
    // The first glide had about 0.3 s left when it was replaced; half a second more would expose
    // any remainder of it.
    Step(30);
    ExpectAt(object, Cell(3, 5), "the first glide no longer moves it");
}

// The fill moves a falling piece on every 0.1 s, a frame before its glide of 0.1 s has
// ended: the glide is aimed at the next cell from where the piece is, so a fall of many
// cells runs one sequence.
TEST_F(PieceMotionTest, AFallCellByCellIsOneGlide) {
    movable->Move(1, 2, 0.1f);
    // The id identifies the running sequence. If it stays equal through the later moves, the glide
    // was aimed anew instead of being stopped and restarted.
    const std::uint64_t glide = movable->moveCoroutine.Id();
    Step(6);
    for (int row = 3; row <= 5; ++row) {
        ASSERT_TRUE(movable->moveCoroutine.Running()) << "still on its way at the next step";
        const Vector3 from = object->GetTransform().Position();
        movable->Move(1, row, 0.1f);
        EXPECT_EQ(movable->moveCoroutine.Id(), glide);
        ExpectAt(object, from, "aimed on from where it is");
        Step(3);
        // Each new aim starts its 0.1 s from the current position, so three frames later the piece
        // is halfway between that position and the new cell.
        ExpectAt(object, (from + Cell(1, row)) * 0.5f, "halfway");
        EXPECT_EQ(engine.Sequences().ActiveCount(), 1u);
        Step(3);
    }
    // The last glide was aimed six frames ago; one more frame takes it past 0.1 s, and the
    // sequence must then be gone from the engine.
    Step(1);
    ExpectAt(object, Cell(1, 5));
    EXPECT_FALSE(movable->moveCoroutine.Running());
    EXPECT_EQ(engine.Sequences().ActiveCount(), 0u);
}

TEST_F(PieceMotionTest, NegativeDurationPlacesAtOnce) {
    // No step follows, so the piece has to be in place when Move returns.
    movable->Move(2, 4, -1);
    ExpectAt(object, Cell(2, 4));
    EXPECT_EQ(piece->X(), 2);

    GamePiece* other = SpawnColored(0, 0, PieceType::NORMAL, ColorType::Pink);
    // The reference turns false once its object is destroyed, so it can be tested after the
    // removal, when a plain pointer would dangle.
    Ref<GameObject> otherObject(other->GetGameObject());
    other->MovableComponent()->MoveDestory(3, 3, -1);
    EXPECT_FALSE(otherObject) << "a glide-and-clear of negative duration clears at once";
    EXPECT_TRUE(level->reports.empty());
}

TEST_F(PieceMotionTest, PausedGameFreezesMotion) {
    movable->Move(5, 5, 0.1f);
    Step(2);
    const Vector3 before = object->GetTransform().Position();
    Time::SetTimeScale(0);
    Step(30);
    ExpectAt(object, before, "paused");
    // The time scale is static state shared beyond this test, so it must be back at 1 before the
    // end. The 2 frames before the pause and the 5 after it make 7, just past 0.1 s; the 30 paused
    // ones count for nothing.
    Time::SetTimeScale(1);
    Step(5);
    ExpectAt(object, Cell(5, 5), "resumed and finished");
}

TEST_F(PieceMotionTest, GlideAndClearRemovesSilentlyAndIsNotStoppedByMove) {
    Ref<GameObject> ref(object);
    movable->MoveDestory(3, 1, 0.1f);
    EXPECT_EQ(piece->X(), 3);
    // The later Move changes the cell and starts its own glide, but the clearing glide runs on and
    // removes the object at its seventh frame.
    movable->Move(1, 2, 0.5f);  // stops only the recorded glide
    Step(6);
    EXPECT_TRUE(ref);
    Step();
    EXPECT_FALSE(ref) << "removed when its glide ended";
    EXPECT_TRUE(level->reports.empty()) << "nothing reported or scored";
    EXPECT_EQ(level->CurrentScore(), 0);
}

TEST_F(PieceMotionTest, GlassFlightShrinksAndVanishesAfterItsTime) {
    Ref<GameObject> ref(object);
    const Vector3 glass{3.0f, 4.0f, 0};
    Step();  // a frame has passed, as in play
    movable->MoveToGlass(glass, 0.8f);
    EXPECT_EQ(piece->X(), 1) << "the cell is not changed";
    Step(40);
    ASSERT_TRUE(ref) << "still flying at 0.68 s";
    Step(6);
    ASSERT_TRUE(ref);
    // After 46 frames, about 0.77 s of the 0.8 s flight, the scale is expected to be close to one
    // half.
    EXPECT_NEAR(object->GetTransform().localScale.x, 0.5f, 0.05f);
    Step(4);  // 0.83 s
    EXPECT_FALSE(ref);
    EXPECT_TRUE(level->reports.empty()) << "the clearing that sent it already reported it";
}

TEST_F(PieceMotionTest, GlassFlightReachesTheGlassOnItsLastDrawnStep) {
    Ref<GameObject> ref(object);
    const Vector3 glass{-2.0f, 3.5f, 0};
    movable->MoveToGlass(glass, 0.8f);
    Vector3 last = object->GetTransform().Position();
    while (ref) {
        // The position is read before each step, because the step that ends the flight also
        // destroys the object. When the loop ends, last holds the final position the piece had
        // while it existed.
        last = object->GetTransform().Position();
        Step();
    }
    EXPECT_NEAR(last.x, glass.x, kEps);
    EXPECT_NEAR(last.y, glass.y, kEps);
}

TEST_F(PieceMotionTest, SeashellReportsOnceOnArrival) {
    GamePiece* shell = Spawn(2, 2, PieceType::SEASHELLS);
    Ref<GameObject> ref(shell->GetGameObject());
    const Vector3 marker{0.5f, 6.0f, 0};
    shell->MovableComponent()->MoveSeashell(marker, 0.7f);
    // Forty frames are 0.67 s, just short of the 0.7 s flight; the ten that follow take it past
    // the end.
    Step(40);
    EXPECT_TRUE(level->reports.empty()) << "not before arrival";
    EXPECT_EQ(shell->X(), 2) << "the cell is not changed";
    Step(10);
    ASSERT_FALSE(ref);
    ASSERT_EQ(level->reports.size(), 1u);
    EXPECT_EQ(level->reports[0].type, PieceType::SEASHELLS);
    EXPECT_EQ(level->CurrentScore(), PieceTemplates::kSeashellScore);
    // Further frames after arrival must not add a second report.
    Step(30);
    EXPECT_EQ(level->reports.size(), 1u);
}

TEST_F(PieceMotionTest, MotionOfAPieceOffTheBoardStaysSafe) {
    // A piece whose board has gone: glides stay where they are, the seashell is not reported.
    GamePiece* shell = Spawn(3, 3, PieceType::SEASHELLS);
    Ref<GameObject> shellRef(shell->GetGameObject());
    // Both pieces are detached before the board is destroyed, so that they outlive it and can
    // still be asked to move.
    shell->GetTransform().SetParent(nullptr);
    piece->GetTransform().SetParent(nullptr);
    engine.Destroy(board);
    LogCapture log;
    const Vector3 before = object->GetTransform().Position();
    movable->Move(0, 0, 0.1f);
    shell->MovableComponent()->MoveSeashell({0, 5, 0}, 0.1f);
    Step(10);
    ExpectAt(object, before);
    // The seashell is removed at the end of its flight even without a board.
    EXPECT_FALSE(shellRef);
    EXPECT_FALSE(log.lines.empty());
}

TEST_F(PieceMotionTest, CurveTesterFliesItsPathAndStays) {
    GameObject* tester = engine.CreateObject("CurveTest");
    engine.BeginConstruction();
    auto* curve = tester->AddComponent<AnimCurveTest>();
    // The fields are filled in between the start and end of construction, so the flight seen after
    // the first step already uses these points and curves.
    curve->startPosition = {0, 0, 1};
    curve->endPosition = {2, -1, 1};
    curve->animationTime = 0.5f;
    curve->animationCurve = PieceTemplates::GlassFlightCurve();
    curve->xCurve = PieceTemplates::GlassFlightXCurve();
    engine.EndConstruction();
    Step();
    EXPECT_TRUE(curve->isAnimationRunning);
    EXPECT_FLOAT_EQ(curve->side, 2.0f);
    // Forty frames are 0.67 s, past the 0.5 s animation. The tester object stays at the end point,
    // whereas a piece flown to a glass is destroyed there.
    Step(40);
    EXPECT_FALSE(curve->isAnimationRunning);
    const Vector3 p = tester->GetTransform().localPosition;
    EXPECT_NEAR(p.x, 2.0f, kEps);
    EXPECT_NEAR(p.y, -1.0f, kEps);
    EXPECT_FLOAT_EQ(tester->GetTransform().localScale.x, 1.0f);
}

}  // namespace
