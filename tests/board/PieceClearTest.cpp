/*
 * Checks what happens when a piece is cleared: which cells the goal hears of and in what order,
 * which effect objects appear, and when the piece and its effects go away. The first group of
 * tests uses a goal that records each report together with the state at that moment. The second
 * group has a real colour goal, a camera and a panel of glasses, so pieces of a goal colour fly to
 * a screen point instead of clearing in place. Effects are found by name among the engine's live
 * objects, and lifetimes are measured by stepping frames of a sixtieth of a second.
 */
#include "PieceTestFixture.h"

#include "model/Audio.h"
#include "level_ui/TargetGlass.h"
#include "board/Toast.h"
#include "levels/LevelBubble.h"
#include "board/ClearColorPiece.h"
#include "board/ClearLinePiece.h"
#include "board/ClearablePiece.h"
#include "board/ColorPiece.h"
#include "board/LineClearAnim.h"
#include "board/MovablePiece.h"
#include "board/SelfDestroy.h"
#include "platform/core/Animator.h"
#include "platform/core/AudioSource.h"
#include "platform/core/Camera.h"
#include "platform/core/TextMesh.h"
#include "scenes/PieceTemplates.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// Keeps only the names of one-shot clips, in the order they were played. Music, volume and pausing
// are ignored, as the tests here only count sounds.
class OneShotRecorder : public AudioOutput {
public:
    void PlayMusic(const AudioClip&, bool, float) override {}
    void StopMusic() override {}
    void PlayOneShot(const AudioClip& clip, float) override { shots.push_back(clip.name); }
    void SetPaused(bool) override {}
    int Count(const std::string& name) const {
        int n = 0;
        // The comparison yields a bool, which adds 1 for each equal name and 0 otherwise.
        for (const auto& s : shots) n += s == name;
        return n;
    }
    std::vector<std::string> shots;
};

// Hidden objects count as long as they live. A popup that the board keeps for later use is
// therefore still in the result, and the size tells how many exist, not how many can be seen.
std::vector<GameObject*> Named(const Engine& engine, const std::string& name) {
    std::vector<GameObject*> found;
    for (GameObject* o : engine.LiveObjects())
        if (o->name == name) found.push_back(o);
    return found;
}

class PieceClearTest : public PieceBoardFixture {
protected:
    void SetUp() override {
        // The output is one static pointer shared by all audio sources, and it points at a member
        // of this fixture. TearDown has to reset it, or it would outlive the recorder and dangle
        // in the next test.
        AudioSource::SetOutput(&recorder);
        MakeBoard(7, 7);
        level = MakeLevel<PieceRecordingLevel>();
    }
    void TearDown() override { AudioSource::SetOutput(nullptr); }

    // Not part of SetUp: some tests fire a line clearer without calling this, and the line has to
    // clear there too.
    void MakeAudio() {
        GameObject* object = engine.CreateObject("Audio");
        engine.BeginConstruction();
        object->AddComponent<AudioSource>();
        object->AddComponent<Audio>()->lineBombClip = AudioClip{"line_bomb", 0.5f};
        engine.EndConstruction();
    }

    // Keeps the order and any repeats of the reports, so comparing with an expected list checks
    // both the firing order and that no cell is reported twice.
    std::vector<std::pair<int, int>> ReportedCells() const {
        std::vector<std::pair<int, int>> cells;
        for (const auto& r : level->reports) cells.emplace_back(r.x, r.y);
        return cells;
    }

    OneShotRecorder recorder;
    PieceRecordingLevel* level = nullptr;
};

TEST_F(PieceClearTest, NormalPieceReportsFirstThenShowsEffectsAndGoesWithItsClip) {
    GamePiece* piece = SpawnColored(2, 3, PieceType::NORMAL, ColorType::Green);
    Ref<GameObject> ref(piece->GetGameObject());
    const Vector3 at = Cell(2, 3);
    // Taken before the clear and compared with the count that the goal saw during its report.
    // Equal numbers prove that the report came before the popup and the burst were created.
    const std::size_t objectsBefore = engine.LiveObjectCount();

    piece->ClearableComponent()->Clear();

    ASSERT_EQ(level->reports.size(), 1u);
    EXPECT_FALSE(level->reports[0].beingCleared) << "the goal hears of the piece before anything else";
    EXPECT_EQ(level->reports[0].liveObjects, objectsBefore) << "no effect exists yet when the goal is told";
    EXPECT_TRUE(piece->ClearableComponent()->IsBeingCleared());
    EXPECT_EQ(level->CurrentScore(), 10);

    auto popups = Named(engine, "ScorePoint");
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->GetComponent<Toast>()->text->text, "10");
    EXPECT_NEAR(popups[0]->GetTransform().Position().x, at.x, 1e-4f);
    EXPECT_NEAR(popups[0]->GetTransform().Position().y, at.y, 1e-4f);
    auto bursts = Named(engine, "BubbleBlast");
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_NEAR(bursts[0]->GetTransform().Position().x, at.x, 1e-4f);
    EXPECT_EQ(piece->GetGameObject()->GetComponent<Animator>()->CurrentState(), PieceTemplates::kClearState);

    Step(17);  // 0.283 s of a 0.3 s clip
    EXPECT_TRUE(ref);
    // That makes 19 frames, about 0.317 s, just past the end of the 0.3 s clip.
    Step(2);
    EXPECT_FALSE(ref) << "destroyed when the clip has ended";
}

// No frame is stepped between the call and the checks, so the piece must be gone when ClearNoScore
// returns and not only after a clip.
TEST_F(PieceClearTest, ClearNoScoreRemovesAtOnceWithoutReportOrEffects) {
    GamePiece* piece = SpawnColored(0, 0, PieceType::NORMAL, ColorType::Blue);
    Ref<GameObject> ref(piece->GetGameObject());
    piece->ClearableComponent()->ClearNoScore();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(level->reports.empty());
    EXPECT_TRUE(Named(engine, "ScorePoint").empty());
    EXPECT_TRUE(Named(engine, "BubbleBlast").empty());
}

// It is the end of the clear clip that removes a piece. With no Animator there is no clip to wait
// for, so the piece is reported and shows its effects but stays, even after 60 frames, over three
// times the clip's length.
TEST_F(PieceClearTest, PieceWithoutAnimatorReportsShowsEffectsAndStays) {
    GamePiece* piece = SpawnColored(1, 1, PieceType::NORMAL, ColorType::Blue);
    engine.Destroy(piece->GetGameObject()->GetComponent<Animator>());
    Ref<GameObject> ref(piece->GetGameObject());
    piece->ClearableComponent()->Clear();
    EXPECT_EQ(level->reports.size(), 1u);
    EXPECT_EQ(Named(engine, "ScorePoint").size(), 1u);
    EXPECT_EQ(Named(engine, "BubbleBlast").size(), 1u);
    Step(60);
    EXPECT_TRUE(ref);
}

TEST_F(PieceClearTest, TemplateScoresAreWhatTheGoalAdds) {
    const std::pair<PieceType, int> cases[] = {{PieceType::NORMAL, 10},   {PieceType::BUBBLE, 20},
                                               {PieceType::ROW_CLEAR, 20}, {PieceType::COLUMN_CLEAR, 20},
                                               {PieceType::RAINBOW, 30},   {PieceType::SEASHELLS, 50}};
    // All six types are spawned in the same cell, each taking the place of the one before.
    for (const auto& [type, score] : cases) EXPECT_EQ(Spawn(0, 0, type)->score, score) << ToString(type);
    Step();
    // A bubble's popup shows its own score.
    grid->SpawnNewPiece(4, 4, PieceType::BUBBLE)->ClearableComponent()->Clear();
    EXPECT_EQ(Named(engine, "ScorePoint").back()->GetComponent<Toast>()->text->text, "20");
}

TEST_F(PieceClearTest, RowClearerFiresItsRowInOrderWithRotatedEffectAndOneSound) {
    MakeAudio();
    for (int x = 0; x < 7; ++x)
        if (x != 3) SpawnColored(x, 4, PieceType::NORMAL, x % 2 ? ColorType::Pink : ColorType::Blue);
    SpawnColored(3, 3, PieceType::NORMAL, ColorType::Blue);  // the row above is not touched
    GamePiece* clearer = SpawnColored(3, 4, PieceType::ROW_CLEAR, ColorType::Green);
    Step();  // its first frame shows the row sprite
    EXPECT_EQ(SpriteOf(clearer->GetGameObject()), "piece_green_row");

    grid->ClearPiece(3, 4);

    // The clearer reports itself first, then its row from left to right without a second report
    // for its own cell, x = 3.
    const std::vector<std::pair<int, int>> expected = {{3, 4}, {0, 4}, {1, 4}, {2, 4}, {4, 4}, {5, 4}, {6, 4}};
    EXPECT_EQ(ReportedCells(), expected);
    auto lines = Named(engine, "LineClearEffect");
    ASSERT_EQ(lines.size(), 1u);
    // The same effect prefab serves both directions: it is turned by 90 degrees for a row and left
    // at 0 for a column, as the next test checks.
    EXPECT_FLOAT_EQ(lines[0]->GetTransform().Rotation(), 90.0f);
    EXPECT_EQ(recorder.Count("line_bomb"), 1);
    for (int x = 0; x < 7; ++x) EXPECT_EQ(grid->PieceAt(x, 4)->Type(), PieceType::EMPTY) << x;
    EXPECT_EQ(grid->PieceAt(3, 3)->Type(), PieceType::NORMAL);
}

TEST_F(PieceClearTest, ColumnClearerFiresItsColumnUnrotated) {
    MakeAudio();
    for (int y = 0; y < 7; ++y)
        if (y != 2) SpawnColored(5, y, PieceType::NORMAL, ColorType::Yellow);
    SpawnColored(5, 2, PieceType::COLUMN_CLEAR, ColorType::Yellow);
    grid->ClearPiece(5, 2);
    // The order follows the same rule as for a row: the clearer at y = 2 comes first, then the
    // column from y = 0 to y = 6 without it.
    const std::vector<std::pair<int, int>> expected = {{5, 2}, {5, 0}, {5, 1}, {5, 3}, {5, 4}, {5, 5}, {5, 6}};
    EXPECT_EQ(ReportedCells(), expected);
    auto lines = Named(engine, "LineClearEffect");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FLOAT_EQ(lines[0]->GetTransform().Rotation(), 0.0f);
}

// Clearing (1,1) reaches the second clearer at (5,1), which fires along the same row in turn. Both
// make their sound and effect, but cells already being cleared are passed over, so seven cells
// give seven reports. Without that rule the two clearers would keep setting each other off.
TEST_F(PieceClearTest, TwoRowClearersInOneRowFireTwiceAndClearEachCellOnce) {
    MakeAudio();
    for (int x = 0; x < 7; ++x) SpawnColored(x, 1, PieceType::NORMAL, ColorType::Pink);
    SpawnColored(1, 1, PieceType::ROW_CLEAR, ColorType::Pink);
    SpawnColored(5, 1, PieceType::ROW_CLEAR, ColorType::Blue);
    grid->ClearPiece(1, 1);
    EXPECT_EQ(level->reports.size(), 7u);
    EXPECT_EQ(recorder.Count("line_bomb"), 2);
    EXPECT_EQ(Named(engine, "LineClearEffect").size(), 2u);
}

TEST_F(PieceClearTest, DirectionChangeSwapsTheSpriteAndTheLine) {
    GamePiece* clearer = SpawnColored(2, 2, PieceType::ROW_CLEAR, ColorType::Purple);
    Step();
    // The sprite has to change within the call, as no frame is stepped before the check.
    clearer->ClearableComponent()->SetIsRow(false);
    EXPECT_EQ(SpriteOf(clearer->GetGameObject()), "piece_purple_column");
    // One piece stands on each line the clearer could take, (2,6) in its column and (6,2) in its
    // row. Which of them disappears shows the direction it really fired in.
    SpawnColored(2, 6, PieceType::NORMAL, ColorType::Blue);
    SpawnColored(6, 2, PieceType::NORMAL, ColorType::Blue);
    grid->ClearPiece(2, 2);
    EXPECT_EQ(grid->PieceAt(2, 6)->Type(), PieceType::EMPTY);
    EXPECT_EQ(grid->PieceAt(6, 2)->Type(), PieceType::NORMAL);

    // The base component has no direction.
    GamePiece* normal = SpawnColored(0, 0, PieceType::NORMAL, ColorType::Blue);
    // The call is accepted on a normal piece and leaves its sprite alone, so callers need not
    // check the kind of piece first.
    normal->ClearableComponent()->SetIsRow(true);
    EXPECT_EQ(SpriteOf(normal->GetGameObject()), "piece_blue_1");
}

// A clearer that is merged away must not lose its effect: it fires when it arrives, from the
// target cell. The reports therefore carry (4,5) and not the cell (2,2) it started from, and row 5
// is the one emptied.
TEST_F(PieceClearTest, MergedRowClearerFiresAtTheTargetCellAndScores) {
    MakeAudio();
    for (int x = 0; x < 7; ++x) SpawnColored(x, 5, PieceType::NORMAL, ColorType::Green);
    GamePiece* clearer = SpawnColored(2, 2, PieceType::ROW_CLEAR, ColorType::Pink);
    // The board no longer finds the clearer in any cell, so only the end of its own glide can make
    // it fire.
    grid->SpawnNewPiece(2, 2, PieceType::EMPTY);  // it left its cell, as a merge does
    clearer->MovableComponent()->MoveDestory(4, 5, 0.1f);
    EXPECT_TRUE(level->reports.empty());
    // Seven frames are about 0.117 s, enough for the glide of 0.1 s to end.
    Step(7);
    ASSERT_FALSE(level->reports.empty());
    EXPECT_EQ(level->reports[0].type, PieceType::ROW_CLEAR);
    EXPECT_EQ(level->reports[0].x, 4);
    EXPECT_EQ(level->reports[0].y, 5);
    EXPECT_EQ(recorder.Count("line_bomb"), 1);
    for (int x = 0; x < 7; ++x) EXPECT_EQ(grid->PieceAt(x, 5)->Type(), PieceType::EMPTY) << x;
}

// No swap has given this rainbow a colour, so it falls back on the yellow its clearing component
// starts with. Setting its own colour to Any changes the sprite but not the colour it clears, and
// neither does the blue of the clearer that hits it.
TEST_F(PieceClearTest, UnswappedRainbowHitByALineClearsYellow) {
    MakeAudio();
    SpawnColored(0, 0, PieceType::NORMAL, ColorType::Yellow);
    SpawnColored(6, 6, PieceType::NORMAL, ColorType::Yellow);
    SpawnColored(4, 1, PieceType::NORMAL, ColorType::Blue);
    GamePiece* rainbow = Spawn(3, 4, PieceType::RAINBOW);
    rainbow->ColorComponent()->SetColor(ColorType::Any);
    EXPECT_EQ(SpriteOf(rainbow->GetGameObject()), "piece_rainbow");
    SpawnColored(3, 0, PieceType::COLUMN_CLEAR, ColorType::Blue);
    grid->ClearPiece(3, 0);
    EXPECT_EQ(grid->PieceAt(0, 0)->Type(), PieceType::EMPTY);
    EXPECT_EQ(grid->PieceAt(6, 6)->Type(), PieceType::EMPTY);
    EXPECT_EQ(grid->PieceAt(4, 1)->Type(), PieceType::NORMAL);
    // One particle appears for each of the two yellow pieces.
    EXPECT_EQ(Named(engine, "ColorClearParticle").size(), 2u);
}

TEST_F(PieceClearTest, RainbowClearsTheColourItWasGiven) {
    SpawnColored(1, 1, PieceType::NORMAL, ColorType::Blue);
    SpawnColored(2, 5, PieceType::NORMAL, ColorType::Blue);
    SpawnColored(1, 2, PieceType::NORMAL, ColorType::Pink);
    GamePiece* rainbow = Spawn(4, 4, PieceType::RAINBOW);
    // The colour to clear belongs to the clearing component and is separate from the piece's own
    // ColorComponent. The base class has no such setting, hence the cast.
    auto* clearColor = dynamic_cast<ClearColorPiece*>(rainbow->ClearableComponent());
    ASSERT_NE(clearColor, nullptr);
    // These are the values before any swap. A swap replaces them, as the SetColor call below does
    // by hand.
    EXPECT_EQ(clearColor->Color(), ColorType::Yellow);
    EXPECT_EQ(clearColor->Type(), PieceType::EMPTY);
    clearColor->SetColor(ColorType::Blue);
    grid->ClearPiece(4, 4);
    EXPECT_EQ(grid->PieceAt(1, 1)->Type(), PieceType::EMPTY);
    EXPECT_EQ(grid->PieceAt(2, 5)->Type(), PieceType::EMPTY);
    EXPECT_EQ(grid->PieceAt(1, 2)->Type(), PieceType::NORMAL);
    EXPECT_EQ(level->reports.front().type, PieceType::RAINBOW) << "the rainbow scores before its colour";
}

TEST_F(PieceClearTest, EffectObjectsRemoveThemselvesAfterTheirTime) {
    GamePiece* piece = SpawnColored(3, 3, PieceType::ROW_CLEAR, ColorType::Blue);
    piece->ClearableComponent()->Clear();
    // The references are taken before any frame is stepped. Each turns false when its object is
    // destroyed, so a lifetime can be followed without touching a dead pointer.
    Ref<GameObject> popup(Named(engine, "ScorePoint").at(0));
    Ref<GameObject> burst(Named(engine, "BubbleBlast").at(0));
    Ref<GameObject> line(Named(engine, "LineClearEffect").at(0));
    Step(27);  // 0.45 s
    EXPECT_TRUE(burst);
    EXPECT_TRUE(line);
    // The steps add up: 27 + 6 = 33 frames are 0.55 s, and the 12 below make 45 frames, 0.75 s.
    Step(6);  // 0.55 s: burst (0.5 s) and line clip (0.5 s) are gone
    EXPECT_FALSE(burst);
    EXPECT_FALSE(line);
    EXPECT_TRUE(popup);
    Step(12);  // 0.75 s: the popup's 0.7 s are over; the board keeps it, hidden, for a later clear
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->ActiveSelf());
}

// A popup is reused only once its time is up and only above every popup still showing
// (popups draw in the order they were made); a reused one lives exactly as a new one.
TEST_F(PieceClearTest, TheBoardReusesAPopupOnlyOnceItsTimeIsUp) {
    // Clears a new piece at the cell and returns all popups alive afterwards, hidden ones
    // included. If the size does not grow from one call to the next, an existing popup was used
    // again.
    auto clear = [&](int x, int y) {
        SpawnColored(x, y, PieceType::NORMAL, ColorType::Blue)->ClearableComponent()->Clear();
        return Named(engine, "ScorePoint");
    };
    const std::vector<GameObject*> first = clear(1, 1);
    ASSERT_EQ(first.size(), 1u);
    Step(20);
    ASSERT_EQ(clear(2, 2).size(), 2u) << "the first still shows";
    // The first popup is now 50 frames old, about 0.83 s and past its 0.7 s. The second is 30
    // frames old, 0.5 s, and still on screen.
    Step(30);  // the first is over, the second still shows
    EXPECT_FALSE(first[0]->ActiveSelf());
    ASSERT_EQ(clear(3, 3).size(), 3u) << "the first lies below one still showing: a new one is made";
    // Another 50 frames outlast both the second and the third popup, so nothing is showing that a
    // reused one could end up below.
    Step(50);

    const std::vector<GameObject*> again = clear(4, 4);
    ASSERT_EQ(again.size(), 3u) << "all over: the first is shown again";
    GameObject* reused = first[0];
    ASSERT_TRUE(reused->ActiveSelf());
    // A popup made at the same moment, not through the board, to follow side by side.
    GameObject* fresh = engine.Instantiate(PieceTemplates::ScorePoint(), Cell(4, 4), 0);
    // The board writes the score into its own popup; this one has to be given the same text by
    // hand, or the comparison would fail on the first frame.
    fresh->GetComponent<Toast>()->text->text = "10";
    const Ref<GameObject> freshAlive(fresh);
    auto texts = [](GameObject* popup) {
        // The popup's own mesh comes first and those of its children follow in order, so equal
        // indexes in two lists mean matching meshes.
        std::vector<TextMesh*> meshes{popup->GetComponent<TextMesh>()};
        for (Transform* child : popup->GetTransform().Children())
            meshes.push_back(child->GetGameObject()->GetComponent<TextMesh>());
        return meshes;
    };
    // 45 frames are 0.75 s, a little more than a popup's 0.7 s, so the loop sees the whole life of
    // both, including the frame in which they end.
    for (int frame = 0; frame < 45; ++frame) {
        SCOPED_TRACE(frame);
        ASSERT_EQ(reused->ActiveSelf(), static_cast<bool>(freshAlive));
        // Both must end in the same frame, one hidden and the other destroyed. The loop has to
        // stop here because fresh no longer points at a live object.
        if (!reused->ActiveSelf()) break;
        EXPECT_EQ(reused->GetTransform().Position(), fresh->GetTransform().Position());
        EXPECT_EQ(reused->GetTransform().localScale, fresh->GetTransform().localScale);
        const auto a = texts(reused);
        const auto b = texts(fresh);
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i]->text, b[i]->text) << "mesh " << i;
            EXPECT_EQ(a[i]->color, b[i]->color) << "mesh " << i;
        }
        Step(1);
    }
    EXPECT_FALSE(reused->ActiveSelf());
}

}  // namespace

namespace {

// A glass level: goal glasses Blue (2) and Green (1) on a panel whose two entries stand
// at known screen points, and a camera that turns them into world points.
class PieceGlassClearTest : public PieceBoardFixture {
protected:
    void SetUp() override {
        Camera::SetScreenSize(1080, 1920);
        camera = engine.CreateObject("Main Camera")->AddComponent<Camera>();
        MakeBoard(7, 7);
        goal = MakeLevel<LevelBubble>();
        goal->bubbleCount = {{ColorType::Blue, 2}, {ColorType::Green, 1}};
        GameObject* panel = engine.CreateObject("TargetGlass");
        GameObject* container = engine.CreateObject("Glasses", &panel->GetTransform());
        // The entries are placed in screen points while pieces live in world space. World makes
        // the conversion for the checks, so targets are compared in the same space as the pieces.
        engine.CreateObject("BlueGlass", &container->GetTransform())->GetTransform().SetPosition(kBlueGlass);
        engine.CreateObject("GreenGlass", &container->GetTransform())->GetTransform().SetPosition(kGreenGlass);
        panel->AddComponent<TargetGlass>()->container = container;
        Step();  // first frames: the panel binds the goal, the goal builds its lists
        ASSERT_EQ(goal->Type(), LevelType::BUBBLE);
    }
    // The screen size is static and would otherwise carry over into later tests if one of these
    // changed it.
    void TearDown() override { Camera::SetScreenSize(1080, 1920); }

    Vector3 World(Vector3 screen) const { return camera->ScreenToWorldPoint(screen); }

    // Clears the piece through the board and follows it until it is gone; counts the
    // score texts and bursts that the clear created.
    Vector3 ClearAndFollow(GamePiece* piece, float& seconds) {
        Ref<GameObject> ref(piece->GetGameObject());
        const std::size_t before = Named(engine, "ScorePoint").size() + Named(engine, "BubbleBlast").size();
        grid->ClearPiece(piece->X(), piece->Y());
        // Only the difference is added, as popups and bursts from earlier clears may still be
        // alive.
        effects += Named(engine, "ScorePoint").size() + Named(engine, "BubbleBlast").size() - before;
        // A flying piece must not play the clear clip, whose end would remove it long before it
        // reached the glass.
        EXPECT_NE(piece->GetGameObject()->GetComponent<Animator>()->CurrentState(), PieceTemplates::kClearState);
        Vector3 last = piece->GetTransform().Position();
        seconds = 0;
        // The position is read before each step, so last holds the final place where the piece was
        // still alive. The limit of five seconds keeps a piece that never goes away from hanging
        // the test.
        while (ref && seconds < 5) {
            last = piece->GetTransform().Position();
            Step();
            seconds += kFrame;
        }
        return last;
    }

    static constexpr Vector3 kBlueGlass{200, 1800, 0};
    static constexpr Vector3 kGreenGlass{400, 1800, 0};
    Camera* camera = nullptr;
    LevelBubble* goal = nullptr;
    std::size_t effects = 0;
};

TEST_F(PieceGlassClearTest, GoalColourFliesToItsGlassWithoutEffectsAndStillScores) {
    GamePiece* blue = SpawnColored(2, 2, PieceType::NORMAL, ColorType::Blue);
    float seconds = 0;
    const Vector3 last = ClearAndFollow(blue, seconds);
    EXPECT_NEAR(last.x, World(kBlueGlass).x, 1e-3f);
    EXPECT_NEAR(last.y, World(kBlueGlass).y, 1e-3f);
    // The flight takes 0.8 s, which is 48 frames; the tolerance of 0.05 s allows three frames
    // either way.
    EXPECT_NEAR(seconds, 0.8f, 0.05f);
    EXPECT_EQ(effects, 0u) << "no score text or burst";
    EXPECT_EQ(goal->CurrentScore(), 10);
    EXPECT_EQ(goal->NumBubbleLeft(), 2);

    GamePiece* green = SpawnColored(4, 4, PieceType::NORMAL, ColorType::Green);
    const Vector3 greenLast = ClearAndFollow(green, seconds);
    EXPECT_NEAR(greenLast.x, World(kGreenGlass).x, 1e-3f);
}

// Three blue pieces are cleared against a goal of two. The third still flies to the glass although
// its colour is complete, and the green goal remains open.
TEST_F(PieceGlassClearTest, CompletedColourKeepsFlyingOtherColoursClearNormally) {
    float seconds = 0;
    for (int i = 0; i < 3; ++i) {
        GamePiece* blue = SpawnColored(i, 0, PieceType::NORMAL, ColorType::Blue);
        const Vector3 last = ClearAndFollow(blue, seconds);
        EXPECT_NEAR(last.x, World(kBlueGlass).x, 1e-3f) << "blue piece " << i;
    }
    EXPECT_EQ(goal->NumBubbleLeft(), 1);
    EXPECT_EQ(effects, 0u);

    GamePiece* pink = SpawnColored(5, 5, PieceType::NORMAL, ColorType::Pink);
    grid->ClearPiece(5, 5);
    EXPECT_EQ(Named(engine, "ScorePoint").size(), 1u);
    EXPECT_EQ(pink->GetGameObject()->GetComponent<Animator>()->CurrentState(), PieceTemplates::kClearState);
    // Flying pieces score like the others: three blue and one pink at 10 each make 40.
    EXPECT_EQ(goal->CurrentScore(), 40);
}

TEST_F(PieceGlassClearTest, GoalColourClearerFliesAndStillFiresItsLine) {
    SpawnColored(0, 3, PieceType::NORMAL, ColorType::Pink);
    GamePiece* clearer = SpawnColored(3, 3, PieceType::ROW_CLEAR, ColorType::Blue);
    Ref<GameObject> ref(clearer->GetGameObject());
    grid->ClearPiece(3, 3);
    // The line is fired at the start of the flight and not on arrival: the pink piece's cell is
    // empty before any frame has been stepped.
    EXPECT_EQ(grid->PieceAt(0, 3)->Type(), PieceType::EMPTY);
    EXPECT_EQ(Named(engine, "LineClearEffect").size(), 1u);
    EXPECT_EQ(Named(engine, "ScorePoint").size(), 1u) << "only the pink piece shows a score";
    // After 30 frames, 0.5 s, the clearer is still on its way. After 55 frames, about 0.92 s, the
    // flight of 0.8 s is over and it is gone.
    Step(30);
    EXPECT_TRUE(ref);
    Step(25);
    EXPECT_FALSE(ref);
}

// With no panel there is no target to fly to, so the piece falls back to the ordinary clear with
// popup and clip and still scores. Something has to be logged about it, but the wording is left
// open.
TEST_F(PieceGlassClearTest, WithoutAGlassPanelTheGoalColourClearsInPlace) {
    engine.Destroy(TargetGlass::Instance()->GetGameObject());
    LogCapture log;
    GamePiece* blue = SpawnColored(1, 1, PieceType::NORMAL, ColorType::Blue);
    grid->ClearPiece(1, 1);
    EXPECT_EQ(goal->CurrentScore(), 10);
    EXPECT_EQ(Named(engine, "ScorePoint").size(), 1u);
    EXPECT_EQ(blue->GetGameObject()->GetComponent<Animator>()->CurrentState(), PieceTemplates::kClearState);
    EXPECT_FALSE(log.lines.empty());
}

}  // namespace
