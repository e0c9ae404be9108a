/*
 * Checks how a scene becomes a list of draw commands in window pixels, and how two such lists are
 * compared to find what must be drawn again. The first tests build objects on a HeadlessBackend,
 * collect them into a DrawList and turn that into an SdlFrame, whose positions, sizes, clips and
 * order they check. The later ones build frames by hand and ask ChangedSince, which matches all
 * commands, or ChangedAt, which is told the indices to look at. Both return a list of rectangles,
 * where an empty list means nothing to draw, or no list at all when the whole frame must be drawn.
 */
#include "platform/sdl/SdlFrame.h"

#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/DrawList.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Image.h"
#include "platform/core/RectMask2D.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/Text.h"
#include "platform/core/TextMesh.h"
#include "platform/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

constexpr int kW = 540;
constexpr int kH = 960;

// A 540 x 960 screen: the camera shows 12.8 world units top to bottom (75 pixels a
// unit) and the canvas is scaled by 0.5 from its 1080 x 1920 layout.
class SdlFrameTest : public ::testing::Test {
protected:
    SdlFrameTest() : backend(kW, kH) {
        Engine& engine = backend.GetEngine();
        camera = engine.CreateObject("Main Camera")->AddComponent<Camera>();
        // This is half the visible height, so 6.4 gives 12.8 units and 960 / 12.8 = 75 pixels a
        // unit.
        camera->orthographicSize = 6.4f;
        canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }

    SpriteRenderer* Sprite(const std::string& name, Vector3 at) {
        GameObject* o = backend.GetEngine().CreateObject(name);
        o->GetTransform().SetPosition(at);
        auto* r = o->AddComponent<SpriteRenderer>();
        // The leading :: is needed because the fixture's own method Sprite hides the type of that
        // name.
        r->sprite = ::Sprite{name, {0.75f, 0.75f}};
        return r;
    }

    // With anchors and pivot at (0, 0), the position is the offset of the element's bottom left
    // corner from its parent's, and sizeDelta is its full size. Without a parent the element goes
    // directly under the canvas.
    RectTransform* Element(const std::string& name, Vector2 position, Vector2 size, Transform* parent = nullptr) {
        GameObject* o = backend.GetEngine().CreateObject(name, parent ? parent : &canvas->GetTransform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->sizeDelta = size;
        rt->anchoredPosition = position;
        return rt;
    }

    // Each call collects the scene afresh, so a test can change an object and compare the next
    // frame with an earlier one.
    SdlFrame Frame() const { return SdlFrame::FromDrawList(DrawList::Collect(), kW, kH); }

    HeadlessBackend backend;
    Camera* camera = nullptr;
    GameObject* canvas = nullptr;
};

TEST_F(SdlFrameTest, WorldSpritesGoThroughTheCameraWithRotationAndFlips) {
    SpriteRenderer* piece = Sprite("piece_blue_1", {1, 2, 0});
    piece->GetTransform().SetRotation(30);
    SpriteRenderer* flipped = Sprite("piece_pink_1", {0, 0, 0});
    flipped->GetTransform().localScale = {-2, 1, 1};

    const SdlFrame frame = Frame();
    ASSERT_EQ(frame.Commands().size(), 2u);
    const SdlDrawCommand& a = frame.Commands()[0];
    EXPECT_EQ(a.sprite, "piece_blue_1");
    // 0.75 x 75 pixels, in whole pixels as the renderer copies it; the corner too.
    EXPECT_FLOAT_EQ(a.w, 56);
    EXPECT_FLOAT_EQ(a.h, 56);
    EXPECT_FLOAT_EQ(a.x, std::round(a.x));
    // Centre at (270 + 75, 480 - 150) in window pixels, y down, within half a pixel.
    EXPECT_NEAR(a.x + a.w / 2, 345, 0.5);
    EXPECT_NEAR(a.y + a.h / 2, 330, 0.5);
    EXPECT_FLOAT_EQ(a.angle, -30) << "counter-clockwise in the world is clockwise on a y-down screen";
    const SdlDrawCommand& b = frame.Commands()[1];
    // A negative scale becomes a flip flag, while the width below stays positive.
    EXPECT_TRUE(b.flipX);
    EXPECT_FALSE(b.flipY);
    EXPECT_FLOAT_EQ(b.w, 113) << "1.5 x 75, rounded";

    // The camera moving shifts everything drawn.
    camera->GetTransform().SetPosition({1, 0, -10});
    // The camera moved one unit right to the piece's own x, so the piece's centre falls on the
    // middle of the screen, 540 / 2 = 270. The width from the earlier frame still holds, as moving
    // the camera changes no size.
    EXPECT_NEAR(Frame().Commands()[0].x + a.w / 2, 270, 0.5);
}

TEST_F(SdlFrameTest, UiRectsFlipToTheWindowAndTextScalesWithCanvasAndElement) {
    RectTransform* box = Element("Box", {100, 50}, {200, 100});
    auto* image = box->Object().AddComponent<Image>();
    image->sprite = ::Sprite{"panel_box", {200, 100}};
    image->material = Material::Grey;
    // This is deliberately above the full amount, and the command must carry it cut to 1.
    image->fillAmount = 1.5f;
    RectTransform* label = Element("Label", {0, 0}, {200, 100}, &box->GetTransform());
    auto* text = label->Object().AddComponent<Text>();
    text->text = "10";
    text->fontSize = 48;
    text->alignment = TextAnchor::UpperRight;

    SdlFrame frame = Frame();
    ASSERT_EQ(frame.Commands().size(), 2u);
    const SdlDrawCommand& picture = frame.Commands()[0];
    EXPECT_FLOAT_EQ(picture.x, 50);
    // The canvas has y up and the window y down. The box's bottom is 50 * 0.5 = 25 pixels above
    // the window's lower edge and it is 50 pixels tall, so its top lies 75 pixels above that edge.
    EXPECT_FLOAT_EQ(picture.y, kH - 75);
    EXPECT_FLOAT_EQ(picture.w, 100);
    EXPECT_FLOAT_EQ(picture.h, 50);
    EXPECT_TRUE(picture.grey);
    EXPECT_FLOAT_EQ(picture.fill, 1);
    const SdlDrawCommand& words = frame.Commands()[1];
    EXPECT_EQ(words.kind, SdlDrawCommand::Kind::Label);
    // The font size goes through the canvas scale: 48 * 0.5 = 24. Doubling the parent's scale
    // below brings it back to 48.
    EXPECT_EQ(words.textPixels, 24);
    EXPECT_EQ(words.alignment, TextAnchor::UpperRight);

    box->GetTransform().localScale = {2, 2, 1};
    EXPECT_EQ(Frame().Commands()[1].textPixels, 48) << "a scaled-up dialog has bigger letters";
}

TEST_F(SdlFrameTest, InvisibleThingsAreLeftOutAndMasksClip) {
    Sprite("clear", {0, 0, 0})->color = Color{1, 1, 1, 0};
    // The mask covers 400 * 0.5 = 200 pixels each way from the lower left corner, which gives the
    // clip rectangle checked below, with its top at 960 - 200.
    RectTransform* viewport = Element("Viewport", {0, 0}, {400, 400});
    viewport->Object().AddComponent<RectMask2D>();
    RectTransform* inside = Element("Inside", {100, 100}, {100, 100}, &viewport->GetTransform());
    inside->Object().AddComponent<Image>()->sprite = ::Sprite{"map_level", {100, 100}};
    // This lands 500 pixels from the left and the bottom, still partly on the 540 pixel wide
    // screen, so it is the mask and not the screen's edge that leaves it out.
    RectTransform* outside = Element("Outside", {1000, 1000}, {100, 100}, &viewport->GetTransform());
    outside->Object().AddComponent<Image>()->sprite = ::Sprite{"map_level", {100, 100}};
    // An image without a sprite is a block of its colour.
    Element("Shade", {0, 0}, {50, 50})->Object().AddComponent<Image>()->color = Color{0, 0, 0, 0.5f};

    const SdlFrame frame = Frame();
    // Of the four things made, the fully transparent sprite and the masked image give no command
    // at all.
    ASSERT_EQ(frame.Commands().size(), 2u);
    EXPECT_EQ(frame.Commands()[0].sprite, "map_level");
    EXPECT_TRUE(frame.Commands()[0].clipped);
    EXPECT_EQ(frame.Commands()[0].clipX, 0);
    EXPECT_EQ(frame.Commands()[0].clipY, kH - 200);
    EXPECT_EQ(frame.Commands()[0].clipW, 200);
    EXPECT_EQ(frame.Commands()[0].clipH, 200);
    EXPECT_EQ(frame.Commands()[1].sprite, "");
    EXPECT_FLOAT_EQ(frame.Commands()[1].color.a, 0.5f);
}

TEST_F(SdlFrameTest, AnUnchangedSceneGivesAnEqualFrameAndAnyChangeDoesNot) {
    SpriteRenderer* piece = Sprite("piece_green_2", {0, 0, 0});
    GameObject* popup = backend.GetEngine().CreateObject("ScorePoint");
    auto* mesh = popup->AddComponent<TextMesh>();
    mesh->text = "20";
    auto* label = Element("Score", {0, 0}, {300, 100})->Object().AddComponent<Text>();
    label->text = "0";

    const SdlFrame before = Frame();
    EXPECT_EQ(before, Frame());
    // World text is 0.1 x fontSize x characterSize units tall: 0.48 units, 36 pixels.
    EXPECT_EQ(before.Commands()[1].textPixels, 36);

    // The changes pile up, since none is undone. The first moves the piece by only 0.01 * 75 =
    // 0.75 of a pixel, and the sorting change alters just the order of the commands.
    const std::vector<std::function<void()>> changes = {
        [&] { piece->GetTransform().SetPosition({0.01f, 0, 0}); },
        [&] { piece->sprite.name = "piece_green_3"; },
        [&] { piece->color.a = 0.5f; },
        [&] { piece->sortingOrder = 20; },  // now over the score popup
        [&] { mesh->text = "30"; },
        [&] { label->text = "10"; },
        [&] { camera->orthographicSize = 5.12f; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        // The reference is taken anew just before each change, so a difference can come only from
        // that one change.
        const SdlFrame reference = Frame();
        changes[i]();
        EXPECT_NE(reference, Frame()) << "change " << i;
    }
}

// A frame of 540 x 960 pixels with the given pictures (x, y, w, h) and one label.
SdlFrame Pictures(const std::vector<PixelRect>& places) {
    SdlFrame f;
    f.width = kW;
    f.height = kH;
    for (const PixelRect& p : places) {
        SdlDrawCommand c;
        // Commands are matched between frames by identity, so each needs its own and none may be
        // 0. Pictures get 1, 2, 3 and so on, and the label gets 1000, out of their way.
        c.identity = f.Commands().size() + 1;
        c.sprite = "piece_blue_1";
        c.x = static_cast<float>(p.x), c.y = static_cast<float>(p.y);
        c.w = static_cast<float>(p.w), c.h = static_cast<float>(p.h);
        f.Add(c);
    }
    SdlDrawCommand label;
    label.kind = SdlDrawCommand::Kind::Label;
    label.identity = 1000;
    label.text = "Score 10";
    label.x = 10, label.y = 10, label.w = 200, label.h = 40;
    // The label is added last, so its index equals the number of pictures. Tests reach it with
    // back() or by that index.
    f.Add(label);
    return f;
}

TEST(SdlFrameChanges, WhatTheFrameKeepsOfACommandFollowsEveryChange) {
    const SdlFrame before = Pictures({{100, 100, 50, 50}, {300, 300, 50, 50}});
    // The stamps are asked for before the copy is made, so that the copy can be shown to carry the
    // same ones.
    for (std::size_t i = 0; i < before.Commands().size(); ++i) before.StampAt(i);
    SdlFrame after = before;
    for (std::size_t i = 0; i < before.Commands().size(); ++i) {
        EXPECT_EQ(after.BoundsAt(i), SdlFrame::Bounds(before.Commands()[i]));
        EXPECT_EQ(after.StampAt(i), before.StampAt(i)) << "a copy shares what the frame knew";
        EXPECT_EQ(after.HashAt(i), SdlFrame::Hash(before.Commands()[i]));
    }
    SdlDrawCommand moved = before.Commands()[0];
    moved.x += 30;
    after.Set(0, moved);
    EXPECT_EQ(after.BoundsAt(0), SdlFrame::Bounds(moved));
    // A new stamp says only that the command was set again. The steps below put the old contents
    // back and get a different stamp with equal commands, so unequal stamps alone do not prove a
    // visible change.
    EXPECT_NE(after.StampAt(0), before.StampAt(0));
    EXPECT_FALSE(after.SameAt(0, before, 0));
    EXPECT_NE(after, before);
    // Made again as it was: a new stamp, yet equal.
    after.Set(0, before.Commands()[0]);
    EXPECT_NE(after.StampAt(0), before.StampAt(0));
    EXPECT_TRUE(after.SameAt(0, before, 0));
    EXPECT_EQ(after, before);
    // This edit goes through a reference into the command list rather than through Set, and the
    // bounds kept for the command must still follow it.
    after.EditAll()[1].y += 40;
    EXPECT_EQ(after.BoundsAt(1), SdlFrame::Bounds(after.Commands()[1]));
    EXPECT_FALSE(after.SameAt(1, before, 1));
    SdlFrame shown = before;
    // Copying a single command also brings its stamp and bounds from the source frame, so the two
    // frames agree on it without working them out again.
    shown.CopyCommand(1, after);
    EXPECT_EQ(shown.StampAt(1), after.StampAt(1));
    EXPECT_EQ(shown.BoundsAt(1), after.BoundsAt(1));
    EXPECT_EQ(shown.Commands()[1], after.Commands()[1]);
}

TEST(SdlFrameChanges, OnlyTheAreasOfChangedPicturesAreDrawnAgain) {
    const SdlFrame before = Pictures({{100, 100, 50, 50}, {300, 300, 50, 50}, {300, 600, 50, 50}});
    SdlFrame after = before;
    // Unchanged: nothing to draw.
    ASSERT_TRUE(after.ChangedSince(before));
    // An empty list is not the same as no list: here there is an answer, and it is that nothing
    // needs drawing.
    EXPECT_TRUE(after.ChangedSince(before)->empty());

    // A piece moved 10 pixels down: one area over where it was and where it is (with a
    // pixel of margin); the two pieces far from it are not in it.
    after.EditAll()[1].y = 310;
    auto areas = after.ChangedSince(before);
    ASSERT_TRUE(areas);
    ASSERT_EQ(areas->size(), 1u);
    // The old place spans y 300 to 350 and the new one 310 to 360. Together they are 50 by 60 from
    // (300, 300), and the margin of one pixel on each side makes it 52 by 62 from (299, 299).
    EXPECT_EQ((*areas)[0], (PixelRect{299, 299, 52, 62}));

    // Two pieces apart: two areas. Turned: the circle through its corners.
    after.EditAll()[2].angle = 45;
    areas = after.ChangedSince(before);
    ASSERT_TRUE(areas);
    ASSERT_EQ(areas->size(), 2u);
    // The piece's centre is (325, 625) and half its diagonal is about 35.4, so the circle reaches
    // from about 289.6 to 360.4 across. Unturned, the piece would reach only from 300 to 350.
    const PixelRect turned = (*areas)[1];
    EXPECT_LT(turned.x, 290);
    EXPECT_GT(turned.x + turned.w, 360);
    for (const PixelRect& a : *areas) EXPECT_FALSE(a.Overlaps(PixelRect{100, 100, 50, 50}));
}

TEST(SdlFrameChanges, WholeFrameWhenAPartialDrawCouldBeWrongOrDearer) {
    const SdlFrame before = Pictures({{100, 100, 50, 50}, {0, 0, kW, kH / 2}});
    // The first two cases break the matching by identity: 0 names no owner, and a repeated
    // identity leaves it open which command is meant. The last stretches a picture to nine tenths
    // of the screen's height at full width, where drawing only the changed part would save little.
    const std::vector<std::pair<const char*, std::function<void(SdlFrame&)>>> cases = {
        {"a command nobody owns", [](SdlFrame& f) { f.EditAll().front().identity = 0; }},
        {"one owner twice", [](SdlFrame& f) { f.Add(f.EditAll().front()); }},
        {"a new screen size", [](SdlFrame& f) { f.height = 1000; }},
        {"most of the screen", [](SdlFrame& f) { f.EditAll()[1].h = kH * 0.9f; }},
    };
    for (const auto& [what, change] : cases) {
        SdlFrame after = before;
        change(after);
        EXPECT_FALSE(after.ChangedSince(before)) << what;
    }
}

TEST(SdlFrameChanges, PiecesThatComeOrGoAndChangedLabelsDirtyOnlyTheirOwnPlaces) {
    const SdlFrame before = Pictures({{100, 100, 50, 50}, {300, 300, 50, 50}, {300, 600, 50, 50}});
    const PixelRect far{100, 100, 50, 50};
    // Each area must touch the place that changed and stay clear of the piece at (100, 100). A
    // failed ASSERT leaves only this lambda, so the test goes on to its next change.
    const auto onlyAround = [&](const SdlFrame& after, PixelRect place, const char* what) {
        const auto areas = after.ChangedSince(before);
        ASSERT_TRUE(areas) << what;
        ASSERT_FALSE(areas->empty()) << what;
        for (const PixelRect& a : *areas) {
            EXPECT_TRUE(a.Overlaps(place)) << what;
            EXPECT_FALSE(a.Overlaps(far)) << what;
        }
    };
    SdlFrame gone = before;
    gone.EditAll().erase(gone.EditAll().begin() + 1);
    onlyAround(gone, {300, 300, 50, 50}, "a piece vanished");

    SdlFrame more = before;
    SdlDrawCommand fresh = before.Commands()[2];
    fresh.identity = 77;
    fresh.y = 500;
    // Inserting in the middle moves the third piece and the label to later indices. They must
    // still be matched by identity, or their own places would be reported as changed too.
    more.EditAll().insert(more.EditAll().begin() + 2, fresh);
    onlyAround(more, {300, 500, 50, 50}, "a piece appeared");

    SdlFrame scored = before;
    scored.EditAll().back().text = "Score 20";
    const auto label = scored.ChangedSince(before);
    ASSERT_TRUE(label);
    ASSERT_EQ(label->size(), 1u);
    // A changed label dirties its whole bounds, cut to the screen, and not just the part where the
    // digits differ.
    EXPECT_EQ((*label)[0], SdlFrame::Bounds(scored.Commands().back()).Intersection({0, 0, kW, kH}));

    // Two overlapping pieces change places in the drawing order: where they overlap
    // must be drawn again, though neither moved.
    SdlFrame stacked = Pictures({{300, 300, 50, 50}, {320, 320, 50, 50}});
    SdlFrame swapped = stacked;
    std::swap(swapped.EditAll()[0], swapped.EditAll()[1]);
    const auto order = swapped.ChangedSince(stacked);
    ASSERT_TRUE(order);
    ASSERT_EQ(order->size(), 1u);
    // The pieces span 300 to 350 and 320 to 370 both ways, so they share the 30 by 30 square from
    // (320, 320). Only there does the order show.
    EXPECT_TRUE((*order)[0].Overlaps({320, 320, 30, 30}));
}

// Told which commands were made again, the frame finds the same areas as by matching
// every command, and refuses what that match would refuse.
TEST(SdlFrameChanges, ChangesAtKnownCommandsGiveTheSameAreasAsAWholeMatch) {
    // Pieces 0 and 1 overlap, piece 2 stands apart, picture 3 is a strip along the top and the
    // label is at index 4.
    const SdlFrame before = Pictures({{100, 100, 50, 50}, {140, 120, 50, 50}, {300, 600, 50, 50}, {0, 0, kW, 40}});
    const std::vector<std::pair<const char*, std::function<void(SdlFrame&)>>> cases = {
        {"two overlapping pieces pulse", [](SdlFrame& f) { f.EditAll()[0].w = 56, f.EditAll()[1].h = 58; }},
        {"far apart", [](SdlFrame& f) { f.EditAll()[0].x = 96, f.EditAll()[2].angle = 10; }},
        {"most of the screen", [](SdlFrame& f) { f.EditAll()[3].h = kH * 0.9f; }},
        {"the label", [](SdlFrame& f) { f.EditAll()[4].text = "Score 30"; }},
    };
    for (const auto& [what, change] : cases) {
        SdlFrame after = before;
        change(after);
        // The list may be out of order, repeat an index (0 is there twice) and name commands that
        // did not change. If both calls refuse, two empty results also compare equal.
        EXPECT_EQ(after.ChangedAt(before, {4, 2, 1, 0, 3, 0}), after.ChangedSince(before)) << what;
        EXPECT_EQ(after.ChangedAt(before, {0, 1, 2, 3, 4}), after.ChangedSince(before)) << what << ", listed in order";
    }
    SdlFrame moved = before;
    moved.EditAll()[1].y = 400;
    EXPECT_EQ(moved.ChangedAt(before, {1}), moved.ChangedSince(before));
    // An empty list of indices gives an empty list of areas, not a refusal.
    EXPECT_EQ(moved.ChangedAt(before, {}), std::vector<PixelRect>{});  // nothing said to change
    SdlFrame other = before;
    other.EditAll()[1].identity = 99;
    // ChangedAt compares commands index by index, so it must refuse when an index now belongs to
    // another owner, and below when the number of commands differs.
    EXPECT_FALSE(other.ChangedAt(before, {1})) << "another owner in its place";
    SdlFrame fewer = before;
    fewer.EditAll().pop_back();
    EXPECT_FALSE(fewer.ChangedAt(before, {0})) << "a command fewer";
}

// A pose's overlapping areas are drawn once each pixel: as the exact pixels they cover
// where that spares a good share of their bounding box, else as the box.
TEST(SdlFrameChanges, APosesOverlappingAreasCoverTheirPixelsOnceAndSplitOnlyWhereItPays) {
    struct Case {
        const char* what;
        std::vector<PixelRect> pictures;
        bool split;
    };
    // Without margins, the L's box is 194 by 288, or 55872 pixels, but its pictures cover only
    // 29364, so splitting spares nearly half. For the two side by side, the box of 196 by 102 has
    // 19992 pixels and 19608 are covered, so one box is the better choice.
    const std::vector<Case> cases = {
        // Three swollen pieces, two in a column and one beside the lower: the hint's pulse.
        {"an L of three", {{220, 510, 100, 100}, {220, 604, 100, 100}, {126, 698, 100, 100}}, true},
        {"two crossing bars", {{100, 300, 300, 20}, {240, 160, 20, 300}}, true},
        {"one inside another", {{100, 100, 200, 200}, {150, 150, 40, 40}}, false},
        {"side by side, a little over", {{100, 100, 100, 100}, {196, 102, 100, 100}}, false},
    };
    for (const Case& k : cases) {
        const SdlFrame before = Pictures(k.pictures);
        SdlFrame after = before;
        std::vector<std::size_t> posed;
        // Changing only the alpha makes every picture differ while its place stays the same, so
        // the expected pixels follow from the bounds in the new frame alone.
        for (std::size_t i = 0; i < k.pictures.size(); ++i) after.EditAll()[i].color.a = 0.5f, posed.push_back(i);
        const auto areas = after.ChangedAt(before, posed);
        ASSERT_TRUE(areas) << k.what;
        // Every pixel of every changed picture's place exactly once, and nothing else
        // unless the areas stayed one box.
        std::vector<int> times(static_cast<std::size_t>(kW * kH), 0);
        // Counts how many areas cover each pixel, with y * kW + x as its index. This relies on the
        // areas lying inside the screen, as the pictures do.
        for (const PixelRect& a : *areas)
            for (int y = a.y; y < a.y + a.h; ++y)
                for (int x = a.x; x < a.x + a.w; ++x) ++times[static_cast<std::size_t>(y * kW + x)];
        // Marks the pixels inside at least one picture's bounds, while box grows to enclose all
        // those bounds.
        std::vector<bool> wanted(times.size(), false);
        PixelRect box;
        for (std::size_t i = 0; i < k.pictures.size(); ++i) {
            const PixelRect place = SdlFrame::Bounds(after.Commands()[i]);
            box = box.Union(place);
            for (int y = place.y; y < place.y + place.h; ++y)
                for (int x = place.x; x < place.x + place.w; ++x) wanted[static_cast<std::size_t>(y * kW + x)] = true;
        }
        // These count pixels drawn more than once, pixels needed but not drawn, and pixels drawn
        // without need. The first two must be zero in every case, the third only where the areas
        // are split.
        long twice = 0, missed = 0, extra = 0;
        for (std::size_t p = 0; p < times.size(); ++p) {
            twice += times[p] > 1;
            missed += wanted[p] && times[p] == 0;
            extra += !wanted[p] && times[p] > 0;
        }
        EXPECT_EQ(twice, 0) << k.what;
        EXPECT_EQ(missed, 0) << k.what;
        if (k.split) {
            EXPECT_GT(areas->size(), 1u) << k.what;
            EXPECT_EQ(extra, 0) << k.what;
            // ChangedSince is not told that the commands belong together as a pose, so for the
            // same change it returns the single enclosing box.
            EXPECT_EQ(after.ChangedSince(before), std::vector<PixelRect>{box}) << k.what << ": not a pose, one box";
        } else {
            EXPECT_EQ(*areas, std::vector<PixelRect>{box}) << k.what;
        }
    }
}

}  // namespace

TEST(SdlFrameChanges, WhatLiesOutsideARectangleIsAtMostFourRectangles) {
    const PixelRect area{10, 10, 100, 50};
    struct Case {
        const char* what;
        PixelRect cut;
        std::vector<PixelRect> left;
    };
    // The order of the expected pieces matters, since whole lists are compared: the strips above
    // and below at full width, then left and right at the height of the cut. For the cut in the
    // middle these have 1000, 3000, 300 and 500 pixels, and the cut's 200 make up the area's 5000.
    const std::vector<Case> cases = {
        {"apart", {200, 200, 10, 10}, {area}},
        {"covering it", {0, 0, 200, 200}, {}},
        {"in the middle", {40, 20, 20, 10},
         {{10, 10, 100, 10}, {10, 30, 100, 30}, {10, 20, 30, 10}, {60, 20, 50, 10}}},
        {"over its left half", {0, 0, 60, 100}, {{60, 10, 50, 50}}},
        {"across its top", {0, 0, 200, 30}, {{10, 30, 100, 30}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(area.Minus(c.cut), c.left) << c.what;
        long covered = 0;
        for (const PixelRect& r : area.Minus(c.cut)) covered += static_cast<long>(r.w) * r.h;
        const PixelRect cut = area.Intersection(c.cut);
        // The pieces and the cut part must add up to the whole area. A cut lying apart has an
        // empty intersection and adds nothing, so there the single piece must be the area itself.
        EXPECT_EQ(covered + static_cast<long>(cut.w) * cut.h, static_cast<long>(area.w) * area.h) << c.what;
    }
}
