/*
 * Checks that the piece templates carry the components, clips and curves that the rest of the
 * board code asks of them. Each test builds objects from the templates through the fixture and
 * inspects the result without advancing any frames. The table of types and the template list are
 * compared in both directions, so adding a piece type means changing both together.
 */
#include "PieceTestFixture.h"

#include "board/PiecePrefab.h"
#include "board/ClearColorPiece.h"
#include "board/ClearLinePiece.h"
#include "board/ClearablePiece.h"
#include "board/ColorPiece.h"
#include "board/MovablePiece.h"
#include "board/SeashellPiece.h"
#include "platform/core/Animator.h"
#include "scenes/PieceTemplates.h"

#include <set>

namespace {

class PieceTemplatesTest : public PieceTestFixture {};

// The component combinations the board logic relies on, per piece type.
TEST_F(PieceTemplatesTest, EveryTemplateCarriesTheComponentsItsTypeNeeds) {
    struct Case {
        PieceType type;
        bool movable, colored, clearable, seashell;
    };
    // The ten rows state what a piece of each type can do. A bubble can only be cleared, while a
    // seashell can move but is neither coloured nor clearable.
    const Case cases[] = {
        {PieceType::EMPTY, false, false, false, false},       {PieceType::SPACE, false, false, false, false},
        {PieceType::SPAWN, false, false, false, false},       {PieceType::EXIT, false, false, false, false},
        {PieceType::BUBBLE, false, false, true, false},       {PieceType::NORMAL, true, true, true, false},
        {PieceType::ROW_CLEAR, true, true, true, false},      {PieceType::COLUMN_CLEAR, true, true, true, false},
        {PieceType::RAINBOW, true, true, true, false},        {PieceType::SEASHELLS, true, false, false, true},
    };
    std::set<PieceType> seen;
    for (const PiecePrefab& entry : PieceTemplates::BoardPrefabs()) {
        // Inserting a type already in the set returns false in second, which turns a duplicate
        // template into a failure.
        EXPECT_TRUE(seen.insert(entry.type).second) << "one template per type: " << ToString(entry.type);
        const Case* c = nullptr;
        for (const Case& candidate : cases)
            if (candidate.type == entry.type) c = &candidate;
        // A null here means the template list has a type that the table does not know; the fatal
        // check also protects the reads of c below.
        ASSERT_NE(c, nullptr) << ToString(entry.type);
        auto* piece = Make(entry.prefab)->GetComponent<GamePiece>();
        ASSERT_NE(piece, nullptr) << ToString(entry.type);
        EXPECT_EQ(piece->IsMovable(), c->movable) << ToString(entry.type);
        EXPECT_EQ(piece->IsColored(), c->colored) << ToString(entry.type);
        EXPECT_EQ(piece->IsClearable(), c->clearable) << ToString(entry.type);
        EXPECT_EQ(piece->isSeashell(), c->seashell) << ToString(entry.type);
    }
    // With duplicates and unknown types ruled out above, equal sizes mean that no type in the
    // table lacks a template.
    EXPECT_EQ(seen.size(), std::size(cases));

    auto* particle = Make(PieceTemplates::ClearColorParticle())->GetComponent<GamePiece>();
    EXPECT_TRUE(particle->IsMovable());
    EXPECT_TRUE(particle->IsClearable());
    EXPECT_EQ(particle->score, 0);
}

TEST_F(PieceTemplatesTest, SpecialPiecesCarryTheirClearingKind) {
    // The component is looked up by its base type, as code that clears any piece can do, and the
    // cast then shows which kind of clearing the template really holds.
    auto* row = dynamic_cast<ClearLinePiece*>(Make(PieceTemplates::RowClear())->GetComponent<ClearablePiece>());
    auto* column = dynamic_cast<ClearLinePiece*>(Make(PieceTemplates::ColumnClear())->GetComponent<ClearablePiece>());
    ASSERT_NE(row, nullptr);
    ASSERT_NE(column, nullptr);
    EXPECT_TRUE(row->isRow);
    EXPECT_FALSE(column->isRow);
    EXPECT_TRUE(row->anim);
    EXPECT_NE(dynamic_cast<ClearColorPiece*>(Make(PieceTemplates::Rainbow())->GetComponent<ClearablePiece>()), nullptr);
    auto* normal = Make(PieceTemplates::Normal())->GetComponent<ClearablePiece>();
    // An ordinary piece must hold the plain clearing; a line or colour clearing here would make it
    // act as a special piece.
    EXPECT_EQ(dynamic_cast<ClearLinePiece*>(normal), nullptr);
    EXPECT_EQ(dynamic_cast<ClearColorPiece*>(normal), nullptr);
}

// Every clearable template can play its clearing clip, and coloured pieces their hint.
TEST_F(PieceTemplatesTest, AnimatorsHoldTheStatesThePiecesPlay) {
    const Prefab prefabs[] = {PieceTemplates::Normal(), PieceTemplates::RowClear(), PieceTemplates::ColumnClear(),
                              PieceTemplates::Rainbow(), PieceTemplates::Bubble(), PieceTemplates::ClearColorParticle()};
    for (const Prefab& prefab : prefabs) {
        GameObject* object = Make(prefab);
        auto* clearable = object->GetComponent<ClearablePiece>();
        auto* animator = object->GetComponent<Animator>();
        ASSERT_NE(animator, nullptr) << prefab.name;
        EXPECT_EQ(animator->CurrentState(), "New State") << prefab.name;
        ASSERT_NE(clearable->clearAnimation, nullptr) << prefab.name;
        // The clip is looked up by the name the clearing holds, so the two names must agree.
        const AnimationClip* clip = animator->FindClip(clearable->clearAnimation->name);
        ASSERT_NE(clip, nullptr) << prefab.name;
        EXPECT_GT(clip->length, 0.0f) << prefab.name;
        // One clip, held by the animator, the clearing and every other piece of the template.
        EXPECT_EQ(clip, clearable->clearAnimation.get()) << prefab.name;
        // A second object made from the same template must return the very same clip address.
        // Clips are shared, so changing one through a single piece would change it for the others.
        EXPECT_EQ(Make(prefab)->GetComponent<Animator>()->FindClip(clip->name), clip) << prefab.name;
        // Bubbles, for example, have no colour component, so the hint clip and the two flags are
        // asked only of templates that have one.
        if (object->GetComponent<ColorPiece>()) {
            EXPECT_NE(animator->FindClip("PieceHint"), nullptr) << prefab.name;
            EXPECT_TRUE(clearable->scorePoint) << prefab.name;
            EXPECT_TRUE(clearable->bubbleBlast) << prefab.name;
        }
    }
}

TEST_F(PieceTemplatesTest, GlassFlightCurvesStartAtThePieceAndEndOnTheGlass) {
    // The first curve is the progress from start to target and runs from 0 to 1. The second is 0
    // at both ends, so whatever it adds in between, it does not shift the start or the arrival.
    const AnimationCurve way = PieceTemplates::GlassFlightCurve();
    const AnimationCurve side = PieceTemplates::GlassFlightXCurve();
    EXPECT_FLOAT_EQ(way.Evaluate(0), 0);
    EXPECT_FLOAT_EQ(way.Evaluate(1), 1);
    EXPECT_FLOAT_EQ(side.Evaluate(0), 0);
    EXPECT_FLOAT_EQ(side.Evaluate(1), 0);
    // The curves must also reach the component: the piece built from the template has to hold a
    // path that ends at 1 and a sideways curve that has keys.
    auto* movable = Make(PieceTemplates::Normal())->GetComponent<MovablePiece>();
    EXPECT_FLOAT_EQ(movable->animationCurve.Evaluate(1), 1);
    EXPECT_FALSE(movable->xCurve.Keys().empty());
}

}  // namespace
