/*
 * Checks how coloured pieces and seashells choose the picture they show, how they behave when art,
 * an animator or a database is absent, and how colour and kind names turn into values and back.
 * Most cases build a piece from a small hand-made database, call its setters, and read the sprite
 * name from a child object, so each expected string names both the entry and the stage that was
 * picked. Later cases turn to the real templates, which must hold art for each colour in the range
 * dealt, and to the inventory's shared instance. Log captures separate calls that should report
 * something from calls that should stay quiet.
 */
#include "PieceTestFixture.h"

#include "board/ColorPiece.h"
#include "model/ColorType.h"
#include "board/Inventory.h"
#include "board/SeashellPiece.h"
#include "model/SeashellType.h"
#include "platform/core/Animator.h"
#include "platform/core/Log.h"
#include "scenes/PieceTemplates.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Each sprite name is the tag plus its slot, so Entry(ColorType::Blue, "blue") yields "blue_20",
// "blue_60", "blue_100", "blue_row" and "blue_col". One string comparison then tells which entry
// and which slot was used.
ColorSprite Entry(ColorType c, const std::string& tag) {
    return ColorSprite{c, {tag + "_20"}, {tag + "_60"}, {tag + "_100"}, {tag + "_row"}, {tag + "_col"}};
}

// A bare coloured piece over a hand-made database, showing "template" until told otherwise.
Prefab ColoredPrefab(PieceColorDatabasePtr db, bool withAnimator) {
    // The lambda captures by value because the builder runs after this function has returned; its
    // shared pointer copy keeps the database alive until then.
    return Prefab{"TestColored", [db, withAnimator](GameObject& root) {
                      root.AddComponent<ColorPiece>()->colorSpriteDatabase = db;
                      if (withAnimator) {
                          auto* animator = root.AddComponent<Animator>();
                          animator->clips = {PieceTemplates::NormalClip(), PieceTemplates::HintClip()};
                      }
                      // The child's name matters: the animation tests find the picture with
                      // FindChild("piece").
                      GameObject* child = Engine::Get().CreateObject("piece", &root.GetTransform());
                      child->AddComponent<SpriteRenderer>()->sprite = Sprite{"template"};
                  }};
}

// The list is chosen for its edge cases: Blue appears twice with different tags, Yellow once, and
// Green and Pink not at all. Adding or reordering entries changes what the duplicate and no-entry
// tests prove.
PieceColorDatabasePtr YellowBlueDatabase() {
    auto db = std::make_shared<PieceColorDatabase>();
    db->SpriteRainbow = Sprite{"rainbow"};
    db->spriteList = {Entry(ColorType::Blue, "blue"), Entry(ColorType::Yellow, "yellow"), Entry(ColorType::Blue, "blue2")};
    return db;
}

class PieceColorTest : public PieceTestFixture {
protected:
    // Each call overwrites object with the newest piece. Anything needed from an earlier piece has
    // to be fetched before the next call.
    ColorPiece* MakeColored(bool withAnimator = false) {
        object = Make(ColoredPrefab(YellowBlueDatabase(), withAnimator));
        return object->GetComponent<ColorPiece>();
    }
    GameObject* object = nullptr;
};

TEST_F(PieceColorTest, WaterLevelPicksSpriteByExactStage) {
    struct Case {
        int level;
        const char* sprite;
    };
    // Only exact stages count: 10 and 20 give the first sprite, and 30, 40, 50 and 60 the second.
    // Any other value listed falls to the third, so 25 shows "blue_100" rather than rounding to a
    // neighbour, and so do 0, -20 and 120. The level itself is stored as given, without clamping.
    const Case cases[] = {{10, "blue_20"},  {20, "blue_20"},   {30, "blue_60"},   {40, "blue_60"},
                          {50, "blue_60"},  {60, "blue_60"},   {70, "blue_100"},  {100, "blue_100"},
                          {0, "blue_100"},  {25, "blue_100"},  {65, "blue_100"},  {110, "blue_100"},
                          {120, "blue_100"}, {-20, "blue_100"}};
    ColorPiece* piece = MakeColored();
    piece->SetColor(ColorType::Blue);
    for (const Case& c : cases) {
        piece->SetWaterLevel(c.level);
        EXPECT_EQ(SpriteOf(object), c.sprite) << "level " << c.level;
        EXPECT_EQ(piece->WaterLevel(), c.level);
    }
}

TEST_F(PieceColorTest, SetColorShowsBaseSpriteAndKeepsWaterLevel) {
    ColorPiece* piece = MakeColored();
    piece->SetColor(ColorType::Blue);
    piece->SetWaterLevel(60);
    ASSERT_EQ(SpriteOf(object), "blue_60");
    // Changing colour does not reapply the stored level: the piece still reports 60 but shows
    // "yellow_20", where a level of 60 set afresh would give the "_60" sprite.
    piece->SetColor(ColorType::Yellow);
    EXPECT_EQ(SpriteOf(object), "yellow_20");
    EXPECT_EQ(piece->WaterLevel(), 60);
    EXPECT_EQ(piece->Color(), ColorType::Yellow);
}

TEST_F(PieceColorTest, RainbowKeepsItsSpriteWhateverTheWaterLevel) {
    ColorPiece* piece = MakeColored();
    // Any takes its picture from SpriteRainbow, not from the list, so no list entry is needed for
    // it and the level is merely stored.
    piece->SetColor(ColorType::Any);
    EXPECT_EQ(SpriteOf(object), "rainbow");
    piece->SetWaterLevel(80);
    EXPECT_EQ(SpriteOf(object), "rainbow");
    EXPECT_EQ(piece->WaterLevel(), 80);
}

TEST_F(PieceColorTest, NewPieceIsYellowAtZeroAndShowsTemplateSprite) {
    ColorPiece* piece = MakeColored();
    EXPECT_EQ(piece->Color(), ColorType::Yellow);
    EXPECT_EQ(piece->WaterLevel(), 0);
    // The Yellow default is only a stored value; no sprite is applied until a setter runs, so the
    // template picture stays visible.
    EXPECT_EQ(SpriteOf(object), "template");
    piece->SetWaterLevel(40);  // never coloured: the Yellow entry is used
    EXPECT_EQ(SpriteOf(object), "yellow_60");
}

TEST_F(PieceColorTest, FirstEntryOfAColourWinsAndDuplicatesCount) {
    ColorPiece* piece = MakeColored();
    // The count is of list entries, not of distinct colours: Blue, Yellow and Blue make 3.
    EXPECT_EQ(piece->NumColors(), 3);
    piece->SetColor(ColorType::Blue);
    EXPECT_EQ(SpriteOf(object), "blue_20");
    // The line-clear sprites follow the same rule of the first match: "blue_row" and "blue_col"
    // come from the first Blue entry, never from "blue2".
    piece->SetRowClear();
    EXPECT_EQ(SpriteOf(object), "blue_row");
    piece->SetColumnClear();
    EXPECT_EQ(SpriteOf(object), "blue_col");
}

TEST_F(PieceColorTest, ColourWithoutEntryKeepsSpriteStoresValueAndLogs) {
    ColorPiece* piece = MakeColored();
    piece->SetColor(ColorType::Blue);
    // Capturing starts after Blue is set, so the message looked for below can only come from the
    // calls made while the colour is Green.
    LogCapture log;
    piece->SetColor(ColorType::Green);
    EXPECT_EQ(piece->Color(), ColorType::Green);
    piece->SetWaterLevel(60);
    EXPECT_EQ(piece->WaterLevel(), 60);
    piece->SetRowClear();
    piece->SetColumnClear();
    // The level change and both line-clear calls also find no Green entry, so the picture is still
    // the one Blue left behind.
    EXPECT_EQ(SpriteOf(object), "blue_20");
    EXPECT_TRUE(log.Contains("Green"));
}

TEST_F(PieceColorTest, PieceWithoutDatabaseOrSpriteChildStaysSafe) {
    LogCapture log;
    // This piece has neither a database nor a child to draw on. The setters must still store
    // colour and level, and must log something instead of failing.
    GameObject* bare = Make(Prefab{"Bare", [](GameObject& root) { root.AddComponent<ColorPiece>(); }});
    auto* piece = bare->GetComponent<ColorPiece>();
    piece->SetColor(ColorType::Any);
    piece->SetColor(ColorType::Pink);
    piece->SetWaterLevel(20);
    piece->SetRowClear();
    EXPECT_EQ(piece->Color(), ColorType::Pink);
    EXPECT_EQ(piece->WaterLevel(), 20);
    EXPECT_FALSE(log.lines.empty());
}

TEST_F(PieceColorTest, HintAnimationSwitchesAnimatorStatesAndIsIgnoredWithoutAnimator) {
    ColorPiece* piece = MakeColored(true);
    auto* animator = object->GetComponent<Animator>();
    EXPECT_EQ(animator->CurrentState(), "New State");
    piece->SetHintAnimation();
    EXPECT_EQ(animator->CurrentState(), "PieceHint");
    // Half a second of the hint is played first, so that the scale check below covers a return
    // from a hint in progress rather than from one that never ran.
    Step(30);
    piece->SetNormalAnimation();
    EXPECT_EQ(animator->CurrentState(), "New State");
    Step();
    EXPECT_FLOAT_EQ(object->FindChild("piece")->GetTransform().localScale.x, 1.0f);

    ColorPiece* still = MakeColored(false);
    // The capture is created after the piece, so only the two animation calls are judged. A piece
    // without an animator is an accepted case and must not log.
    LogCapture log;
    still->SetHintAnimation();
    still->SetNormalAnimation();
    EXPECT_TRUE(log.lines.empty());
}

// Back to rest on a resting piece: the picture takes the resting scale at once, as a
// replay of the resting clip puts it (cutting a squash short); a resting clip that moves
// is played again from its start.
TEST_F(PieceColorTest, RestingAgainPutsThePictureBackAsAReplayWould) {
    ColorPiece* piece = MakeColored(true);
    auto* animator = object->GetComponent<Animator>();
    Transform& picture = object->FindChild("piece")->GetTransform();
    Step(3);
    // The squash is written by hand after the last step, and no step follows. The scale of 1
    // checked below must therefore come from SetNormalAnimation itself, not from a later animator
    // frame.
    picture.localScale = {1.1f, 0.9f, 1};  // a landing squash under way
    piece->SetNormalAnimation();
    EXPECT_EQ(animator->CurrentState(), "New State");
    EXPECT_EQ(picture.localScale, Vector3(1, 1, 1));

    ColorPiece* moving = MakeColored(true);
    auto* movingAnimator = object->GetComponent<Animator>();
    AnimationClip sway;
    // The clip has to carry the resting state's name, because SetNormalAnimation and the Play call
    // below address the state by that name.
    sway.name = ColorPiece::kNormalState;
    sway.length = 1.0f;
    AnimationTrack track;
    track.path = "piece";
    // The curve rises from 1 at time 0 to 2 at time 1, so this resting clip really moves. Setting
    // the scale alone would not be enough here; the state time has to go back to 0 as well, where
    // the curve gives 1.
    track.curve = AnimationCurve::Linear(0, 1, 1, 2);
    sway.tracks.push_back(track);
    movingAnimator->clips = {ShareClip(std::move(sway))};
    movingAnimator->Play(ColorPiece::kNormalState);
    Step(30);
    // Thirty frames of 1/60 s are about 0.5 s. Without this check, a clip that never advanced
    // would pass the restart test below.
    ASSERT_GT(movingAnimator->StateTime(), 0.4f);
    moving->SetNormalAnimation();
    EXPECT_EQ(movingAnimator->StateTime(), 0.0f) << "a clip that moves starts again";
    EXPECT_EQ(object->FindChild("piece")->GetTransform().localScale, Vector3(1, 1, 1));
}

TEST_F(PieceColorTest, SeashellShowsItsKindOrKeepsTemplateSprite) {
    auto db = std::make_shared<SeashellDatabase>();
    // Conch is listed twice and Scallop is left out, which covers the first match and the kind
    // without an entry in one database.
    db->list = {{SeashellType::Conch, {"conch"}}, {SeashellType::StarFish, {"star"}}, {SeashellType::Conch, {"conch2"}}};
    GameObject* shell = Make(Prefab{"Shell", [db](GameObject& root) {
        root.AddComponent<SeashellPiece>()->seashellSpriteDatabase = db;
        GameObject* child = Engine::Get().CreateObject("sprite", &root.GetTransform());
        child->AddComponent<SpriteRenderer>()->sprite = Sprite{"template"};
    }});
    auto* piece = shell->GetComponent<SeashellPiece>();
    EXPECT_EQ(piece->Color(), SeashellType::StarFish);
    EXPECT_EQ(piece->NumColors(), 3);
    EXPECT_EQ(SpriteOf(shell, "sprite"), "template");
    piece->SetColor(SeashellType::Conch);
    EXPECT_EQ(SpriteOf(shell, "sprite"), "conch");
    piece->SetColor(SeashellType::Scallop);
    // As with colours, a kind without an entry is stored while the picture stays at the last one
    // found, here "conch".
    EXPECT_EQ(piece->Color(), SeashellType::Scallop);
    EXPECT_EQ(SpriteOf(shell, "sprite"), "conch");
}

TEST_F(PieceColorTest, InventoryInstanceIsTheLatestAndClearsWhenDestroyed) {
    GameObject* first = Make(PieceTemplates::InventoryObject());
    GameObject* second = Make(PieceTemplates::InventoryObject());
    ASSERT_EQ(Inventory::Instance(), second->GetComponent<Inventory>());
    EXPECT_EQ(Inventory::Instance()->seashellDatabase->list.size(), 3u);
    engine.Destroy(second);
    // Destroying the latest inventory leaves no instance at all; it does not fall back to the
    // first one, so callers must be ready for null.
    EXPECT_EQ(Inventory::Instance(), nullptr);
    (void)first;
}

// Every colour a level can deal and every seashell kind has complete art in the templates.
TEST_F(PieceColorTest, TemplateDatabasesCoverEveryColourAndKind) {
    auto pieces = PieceTemplates::PieceColors();
    auto glasses = PieceTemplates::GlassColors();
    EXPECT_EQ(pieces->SpriteRainbow.name, "piece_rainbow");
    // The loop stops before Any, whose picture is SpriteRainbow, checked above, and not a list
    // entry.
    for (int i = 0; i < static_cast<int>(ColorType::Any); ++i) {
        const auto c = static_cast<ColorType>(i);
        const std::string name = ColorSpriteName(c);
        const ColorSprite* entry = nullptr;
        // The first match is kept, the same entry a piece would show, so a later duplicate with
        // good names cannot hide a bad first one.
        for (const auto& e : pieces->spriteList)
            if (e.color == c && !entry) entry = &e;
        ASSERT_NE(entry, nullptr) << ToString(c);
        EXPECT_EQ(entry->sprite20.name, "piece_" + name + "_1");
        EXPECT_EQ(entry->sprite60.name, "piece_" + name + "_2");
        EXPECT_EQ(entry->sprite100.name, "piece_" + name + "_3");
        EXPECT_EQ(entry->spriteRowClear.name, "piece_" + name + "_row");
        EXPECT_EQ(entry->spriteColClear.name, "piece_" + name + "_column");
        const GlassSprite* glass = nullptr;
        for (const auto& g : glasses->spriteList)
            if (g.color == c && !glass) glass = &g;
        ASSERT_NE(glass, nullptr) << ToString(c);
        // This has to be a fatal check, because front and back on an empty vector are undefined.
        ASSERT_EQ(glass->sprite.size(), 5u);
        EXPECT_EQ(glass->sprite.front().name, "glass_" + name + "_0");
        EXPECT_EQ(glass->sprite.back().name, "glass_" + name + "_4");
    }
    std::vector<std::string> shells;
    for (const auto& s : PieceTemplates::SeashellSprites()->list) shells.push_back(s.sprite.name);
    EXPECT_EQ(shells, (std::vector<std::string>{"seashell_starfish", "seashell_scallop", "seashell_conch"}));
}

TEST(PieceColorNames, RoundTripAndRejectUnknown) {
    // The bound includes Count, so that value's own name has to parse back too.
    for (int i = 0; i <= static_cast<int>(ColorType::Count); ++i) {
        ColorType parsed = ColorType::Count;
        ASSERT_TRUE(ParseColorType(ToString(static_cast<ColorType>(i)), parsed)) << i;
        EXPECT_EQ(static_cast<int>(parsed), i);
    }
    for (int i = 0; i <= static_cast<int>(SeashellType::Conch); ++i) {
        SeashellType parsed = SeashellType::Conch;
        ASSERT_TRUE(ParseSeashellType(ToString(static_cast<SeashellType>(i)), parsed)) << i;
        EXPECT_EQ(static_cast<int>(parsed), i);
    }
    ColorType c = ColorType::Pink;
    // Colours may also be given as a number in text: "3" is read as the value Green.
    EXPECT_TRUE(ParseColorType("3", c));
    EXPECT_EQ(c, ColorType::Green);
    for (const char* bad : {"", "blue", "7", "-1", "2x", "Blue "}) {
        // The value is reset before each attempt, so the check after it shows that this particular
        // rejected text left the output untouched. Matching is exact: lower case, a trailing space
        // or trailing letters are refused.
        c = ColorType::Pink;
        EXPECT_FALSE(ParseColorType(bad, c)) << bad;
        EXPECT_EQ(c, ColorType::Pink);
    }
    SeashellType s = SeashellType::Scallop;
    EXPECT_FALSE(ParseSeashellType("starfish", s));
    // Unlike the colour parser, the seashell parser refuses "3".
    EXPECT_FALSE(ParseSeashellType("3", s));
    EXPECT_EQ(s, SeashellType::Scallop);
    // A value outside the enum still gets printable text with its number, which keeps messages
    // readable for bad casts.
    EXPECT_EQ(ToString(static_cast<ColorType>(9)), "Unknown(9)");
}

}  // namespace
