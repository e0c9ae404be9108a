/*
 * Runs the whole level screen through the shared fixture and checks what the player is told and
 * shown: goal counter, dialog text, loss message, warning beeps, glass progress, refused swaps and
 * particle effects. A test opens a level, lets the board settle where it touches pieces, acts
 * through the HUD or the grid, then steps frames and looks again. Sounds are counted with Heard,
 * and pooled effects are read from the backend's draw list because they have no object of their
 * own to find.
 */
#include "LevelScreenSceneFixture.h"

#include "front_end/LevelSelectionDialog.h"
#include "level_ui/TargetGlass.h"
#include "model/LevelGoalText.h"
#include "levels/LevelBubble.h"
#include "model/LevelDatabase.h"
#include "board/ColorPiece.h"
#include "platform/core/Random.h"
#include "platform/core/Text.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using GoalFeedbackTest = LevelScreenTest;

const std::string kCounter = "Canvas/HUD/GoalCounter/GoalCounterText";
const std::string kMissing =
    std::string(LevelScreenTest::kOverlayBox) + "/LooseTextParent/LooseText/MissingText";

// The first level of every goal kind: what the HUD counts, what the dialog says, the
// tip it adds, and what the loss screen says is missing.
TEST_F(GoalFeedbackTest, EveryGoalKindIsCountedDescribedAndExplainedOnLoss) {
    // The three texts are regular expressions. A plain one such as "Goal: 450 points" works as it
    // stands, while \d+ leaves room for counts that come from the catalogue.
    const struct {
        int level;
        const char* counter;
        const char* dialogGoal;
        const char* missing;
    } cases[] = {
        {1, "Goal: 450 points", "Score 450 points in 12 moves", R"(\d+ points short of 450)"},
        {6, R"(Ice balls left: \d+)", R"(Break \d+ ice balls in \d+ moves)", R"(\d+ ice balls? left \(0 of \d+ done\))"},
        {11, R"(Drops: 0 / \d+)", R"(Pour \d+ drops into the glasses in \d+ moves)", R"(\d+ glass drops? left .*)"},
        {16, R"(Seashells: \d / \d+)", R"(Collect \d+ seashells? in \d+ moves)", R"(\d+ seashells? left .*)"},
        {21, "Goal: 1450 points", "Score 1450 points in 1:00", R"(\d+ points short of 1450)"},
    };
    const LevelDatabasePtr db = LevelDatabase::Shared();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        OpenLevel(c.level);
        Frames(2);
        // regex_match must match the whole text, so an extra word before or after the expected one
        // fails too.
        EXPECT_TRUE(std::regex_match(TextOf(kCounter), std::regex(c.counter))) << TextOf(kCounter);

        const LevelModel* record = db->Find(c.level);
        ASSERT_NE(record, nullptr);
        EXPECT_TRUE(std::regex_match(LevelGoalText::DialogGoal(*record), std::regex(c.dialogGoal)))
            << LevelGoalText::DialogGoal(*record);
        EXPECT_FALSE(LevelGoalText::Tip(*record, *db).empty()) << "each of these introduces its kind";
        // The result of Find is dereferenced directly, so the catalogue has to hold levels 2, 7,
        // 12, 17 and 22 as well as the five in the table.
        EXPECT_TRUE(LevelGoalText::Tip(*db->Find(c.level + 1), *db).empty()) << "the next level repeats a kind";

        // A HUD whose score is below the first threshold has white stars already, so without this
        // line the colour check below would pass even if a loss left the stars alone.
        Hud()->SetScore(Goal()->score3Star);  // every star lit before the loss
        Hud()->OnGameLose();
        EXPECT_TRUE(std::regex_match(TextOf(kMissing), std::regex(c.missing))) << TextOf(kMissing);
        for (const Ref<Image>& star : Hud()->stars) EXPECT_EQ(star->color, Color::White()) << "a lost level lights no star";
    }
}

TEST_F(GoalFeedbackTest, DialogKeepsItsTextsAndAddsTheGoalLine) {
    OpenLevel(6);
    LevelSelectionDialog* dialog = LevelSelectionDialog::Instance();
    ASSERT_NE(dialog, nullptr);
    dialog->BindiDialog(6);
    // Expected numbers are taken from the same record the dialog describes, so rebalancing the
    // moves or the score of level 6 does not break the test. It must stay the level that
    // introduces ice balls, or the tip goes away.
    const LevelModel& record = *LevelDatabase::Shared()->Find(6);
    EXPECT_EQ(dialog->targetText->text, "Target : " + std::to_string(record.score1Star));
    EXPECT_EQ(dialog->targetDescriptionText->text, "Clear all the ice ball to complete the level!");
    EXPECT_EQ(dialog->goalText->text, "Break " + std::to_string(LevelGoalText::ObstacleCount(record)) + " ice balls in " +
                                          std::to_string(record.numMoves) + " moves");
    EXPECT_EQ(dialog->tipText->text, "Tip: pop a piece next to an ice ball to break it");
}

TEST_F(GoalFeedbackTest, LowMovesTurnTheCounterRedWithABeepEachMove) {
    OpenLevel(1);
    Frames(2);
    Text* counter = Hud()->remainingText.Get();
    const Color normal = counter->color;
    const int before = Heard("sfx_warning");
    // Four is the last value outside the warning range: the colour and the beep count must both
    // stay as they were.
    Hud()->SetRemaining(4);
    EXPECT_EQ(counter->color, normal);
    EXPECT_EQ(Heard("sfx_warning"), before);
    for (int left : {3, 2, 1}) {
        Hud()->SetRemaining(left);
        EXPECT_NE(counter->color, normal);
        // Exactly one beep per call: 3 left gives before + 1, 2 left gives before + 2 and 1 left
        // gives before + 3.
        EXPECT_EQ(Heard("sfx_warning"), before + 4 - left) << left;
    }
    Frames(60);
    EXPECT_EQ(counter->Object().GetTransform().localScale, Vector3(1, 1, 1)) << "the throb ends: a resting screen rests";
}

TEST_F(GoalFeedbackTest, GlassShowsAPieceOnlyWhenItLands) {
    OpenLevel(11);
    Settle();
    Level* goal = Goal();
    ASSERT_NE(goal, nullptr);
    // Needs level 11 to be a LevelBubble goal with at least one glass, since neither is checked
    // first. Taking the colour of the first glass makes sure that the piece cleared below counts
    // towards it.
    const ColorType colour = dynamic_cast<LevelBubble*>(goal)->bubbleCount.front().colorType;
    GamePiece* piece = nullptr;
    // The loop runs on after a hit, so the last matching piece is used; which one it is does not
    // matter. The type is tested before ColorComponent is dereferenced.
    for (GamePiece* p : engine().FindObjectsOfType<GamePiece>())
        if (p->Type() == PieceType::NORMAL && p->ColorComponent()->Color() == colour) piece = p;
    ASSERT_NE(piece, nullptr);
    const std::string count = "Canvas/GoalPanel/GlassPanel/GlassContainer/GlassItem/Progress";
    const std::string shown = TextOf(count);
    const int glassSounds = Heard("sfx_glass");
    // Clearing one piece directly, instead of making a match, keeps the expected progress at
    // exactly 1.
    grid()->ClearPiece(piece->X(), piece->Y());
    EXPECT_EQ(goal->Progress().done, 1) << "the goal counts at once";
    // Two frames are too few for the piece to reach its glass, so the text must still be the old
    // one although the goal has counted it. The 60 frames further down are enough for the landing,
    // which changes the text and plays one sound.
    Frames(2);
    EXPECT_EQ(TextOf(count), shown) << "the glass waits for the piece";
    Frames(60);
    EXPECT_NE(TextOf(count), shown);
    EXPECT_EQ(Heard("sfx_glass"), glassSounds + 1);
}

}  // namespace

namespace {

// Two neighbours whose swap makes no match either way.
std::pair<GamePiece*, GamePiece*> RefusedPair(Grid& grid) {
    // Looks at horizontal neighbours, column by column, and takes the first pair that fits. The
    // bound x + 1 < xDim keeps the right-hand piece on the board.
    for (int x = 0; x + 1 < grid.xDim; ++x)
        for (int y = 0; y < grid.yDim; ++y) {
            GamePiece* a = grid.PieceAt(x, y);
            GamePiece* b = grid.PieceAt(x + 1, y);
            if (!a || !b || a->Type() != PieceType::NORMAL || b->Type() != PieceType::NORMAL) continue;
            // Each piece is tried in the other's cell. With a at (2,3) and b at (3,3), a is tested
            // at (3,3) and b at (2,3). Both results must be empty, because a match for either one
            // would let the swap stand.
            if (grid.GetMatch(a, b->X(), b->Y()).empty() && grid.GetMatch(b, a->X(), a->Y()).empty()) return {a, b};
        }
    // Tells the caller that no such pair exists; both tests that use it stop at their ASSERT_NE on
    // the first piece.
    return {nullptr, nullptr};
}

TEST_F(GoalFeedbackTest, ARefusedSwapShakesBothPicturesAndSoundsAfterTheSwapWithoutTouchingTheGame) {
    OpenLevel(1);
    Settle();
    auto [a, b] = RefusedPair(*grid());
    ASSERT_NE(a, nullptr);
    const Vector3 homeA = a->GetTransform().Position();
    // A copy of the whole engine state, not a reference. A single number drawn in between would
    // make the comparison at the end fail.
    const std::mt19937_64 randomBefore = Random::Generator();
    // Press on one piece and enter the neighbour, as a drag would. The swap sound is expected at
    // once, before a frame has run.
    grid()->PressPiece(a);
    grid()->EnterPiece(b);
    EXPECT_EQ(Heard("sfx_swap"), 1);
    EXPECT_EQ(Heard("sfx_swap_refused"), 0) << "the swap sound comes first";
    // The shake swings out and returns to zero, so its peak has to be sampled frame by frame. The
    // offset is read on the child "piece", whose local position is not affected by the glide of
    // its parent between the cells.
    float widest = 0;
    for (int frame = 0; frame < 40; ++frame) {
        Frames(1);
        widest = std::max(widest, std::abs(a->GetTransform().Find("piece")->localPosition.x));
    }
    EXPECT_EQ(Heard("sfx_swap_refused"), 1);
    EXPECT_GT(widest, 0.02f) << "the picture shook";
    EXPECT_EQ(a->GetTransform().Position(), homeA) << "the piece itself is back in its cell";
    EXPECT_EQ(a->GetTransform().Find("piece")->localPosition, Vector3(0, 0, 0));
    EXPECT_TRUE(Random::Generator() == randomBefore) << "effects draw nothing from the game's generator";
}

}  // namespace

namespace {

// Everything a frame draws, as text: where, how big, how opaque.
std::vector<std::string> Picture(const std::vector<DrawItem>& items) {
    // One string for each item, in drawing order, so an item that appears, vanishes or changes
    // place in the order also counts as a difference. std::to_string keeps six decimals, and
    // smaller drift goes unnoticed.
    std::vector<std::string> out;
    for (const DrawItem& d : items)
        out.push_back(d.objectName + " " + d.sprite + d.text + " " + std::to_string(d.worldPosition.x) + "," +
                      std::to_string(d.worldPosition.y) + " " + std::to_string(d.worldSize.x) + " " +
                      std::to_string(d.screenRect.x) + "," + std::to_string(d.screenRect.y) + " " +
                      std::to_string(d.color.a));
    return out;
}

TEST_F(GoalFeedbackTest, AfterAMoveEveryEffectEndsAndTheRestingBoardStandsStill) {
    // Stored before OpenLevel so that the value is already there when level 1 is built.
    backend.Store().SetInt("first_level_guide_done", 1);
    OpenLevel(1);
    Settle();
    auto [a, b] = RefusedPair(*grid());
    ASSERT_NE(a, nullptr);
    grid()->PressPiece(a);
    grid()->EnterPiece(b);
    Frames(90);  // the swap, the glide back, the shake and every effect are over
    // 90 frames are 1.5 s at 60 frames a second, so this picture and the next are taken about 1.5
    // s and 3 s after the swap.
    const std::vector<std::string> still = Picture(backend.Drawn());
    Frames(90);  // still short of the hint's 4 s
    EXPECT_EQ(Picture(backend.Drawn()), still);
}

}  // namespace

namespace {

using PieceEffectsTest = LevelScreenTest;

// World positions of the pooled effects drawn with the given sprite in the latest frame. An empty
// result means that none is on screen.
std::vector<Vector3> DrawnAt(const HeadlessBackend& backend, const std::string& sprite) {
    std::vector<Vector3> at;
    for (const DrawItem& item : backend.Drawn())
        if (item.objectName == "Effect" && item.sprite == sprite) at.push_back(item.worldPosition);
    return at;
}

// On the level screen a colour clear's particles and the cleared pieces' bursts come
// from the board effects' pool: no object per particle or burst, one flight to every
// piece taken, each ending in its cell after the flight time.
TEST_F(PieceEffectsTest, AColourClearFliesPooledParticlesAndBursts) {
    OpenLevel(1);
    Settle();
    Grid* board = grid();
    ASSERT_NE(board, nullptr);
    // The corner piece plays the part of the rainbow whatever it really is, and is left out of the
    // targets. Its neighbour at (1,0) must have a colour; as it has the colour chosen, there is at
    // least one target.
    GamePiece* rainbow = board->PieceAt(0, 0);
    const ColorType colour = board->PieceAt(1, 0)->ColorComponent()->Color();
    // Collected before the clear, while the pieces to be taken can still be found in the grid.
    std::vector<Vector3> targets;
    for (int x = 0; x < board->xDim; ++x)
        for (int y = 0; y < board->yDim; ++y)
            if (GamePiece* p = board->PieceAt(x, y); p != rainbow && p->ColorComponent() && p->ColorComponent()->Color() == colour)
                targets.push_back(Vector3(board->GetWorldPosition(x, y)));
    ASSERT_FALSE(targets.empty());

    board->ClearColor(rainbow, colour, PieceType::RAINBOW);
    Frames(1);
    for (GameObject* o : engine().LiveObjects()) {
        EXPECT_NE(o->name, "ColorClearParticle");
        EXPECT_NE(o->name, "BubbleBlast");
    }
    // Particles must match the targets exactly, while more bursts than targets are accepted.
    EXPECT_EQ(DrawnAt(backend, "particle_colour_clear").size(), targets.size());
    EXPECT_GE(DrawnAt(backend, "effect_burst").size(), targets.size()) << "a burst for every piece taken";

    // Keeps the last non-empty list, because nothing is left to measure once the flights are over.
    // The limit of 30 frames stops the loop if they never end, and the check after it then fails.
    std::vector<Vector3> last;
    for (int frame = 0; frame < 30; ++frame) {
        const std::vector<Vector3> now = DrawnAt(backend, "particle_colour_clear");
        if (now.empty()) break;
        last = now;
        Frames(1);
    }
    EXPECT_TRUE(DrawnAt(backend, "particle_colour_clear").empty()) << "the flights have ended";
    // Holds only if all flights finish in the same frame; a particle that ended early would be
    // absent from the last list.
    ASSERT_EQ(last.size(), targets.size());
    // The last frame drawn is at most one frame's travel (a twelfth of the flight) short of its cell.
    const Vector3 from(board->GetWorldPosition(0, 0));
    // The tolerance grows with the length of the flight: a target 6 units from the corner allows 6
    // / 12 + 0.001 = 0.501 units. An end point may match any of the targets, so this does not pair
    // particles with cells one to one.
    for (const Vector3& end : last) {
        bool nearACell = false;
        for (const Vector3& t : targets)
            nearACell = nearACell || Vector3::Distance(end, t) <= Vector3::Distance(from, t) / 12 + 1e-3f;
        EXPECT_TRUE(nearACell) << "a particle ends on a cleared cell";
    }
}

}  // namespace
