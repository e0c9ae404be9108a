/*
 * Checks what ends up on screen: curves and clips, camera conversions, UI rectangles, layout,
 * scrolling and the order of the draw record. Apart from the curve test, each test builds a
 * HeadlessBackend first, since the helpers create their objects through Engine::Get(). It then
 * sets fields on components and, where time or layout matters, steps frames or forces a canvas
 * update before reading results. UI coordinates start at the bottom-left with y upwards, and on
 * the default screen of 1080 x 1920 one canvas unit is one pixel.
 */
#include "platform/core/AnimationCurve.h"
#include "platform/core/Animator.h"
#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/CanvasGroup.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Image.h"
#include "platform/core/RectMask2D.h"
#include "platform/core/RectTransform.h"
#include "platform/core/ScrollRect.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/Text.h"
#include "platform/core/VerticalLayoutGroup.h"
#include "platform/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr float kEps = 1e-3f;

// Adds a child under `parent` and sets its whole rectangle. On an axis with equal anchors
// sizeDelta is the size itself; where the anchors differ it is added to the stretched span, so {0,
// 0} between anchors 0 and 1 fills the parent. anchoredPosition moves the pivot away from the
// anchor.
RectTransform* AddUi(GameObject* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                     Vector2 sizeDelta, Vector2 anchoredPosition = {}) {
    GameObject* o = Engine::Get().CreateObject(name, &parent->GetTransform());
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->sizeDelta = sizeDelta;
    rt->anchoredPosition = anchoredPosition;
    return rt;
}

GameObject* AddCanvas(const std::string& name, int sortingOrder = 0) {
    GameObject* o = Engine::Get().CreateObject(name);
    o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return o;
}

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, kEps);
    EXPECT_NEAR(r.y, y, kEps);
    EXPECT_NEAR(r.width, w, kEps);
    EXPECT_NEAR(r.height, h, kEps);
}

TEST(AnimationCurveTest, EvaluatesKnownKeys) {
    // Hermite with tangents: out 2 at the left key, in -2 at the right one; a hump of 0.5 at the middle.
    const AnimationCurve hump({{0, 0, 0, 2}, {1, 0, -2, 0}});
    // A key is time, value, in tangent, out tangent. The tangents equal the slopes, 1 and then (5
    // - 1) / (3 - 1) = 2, so both segments are straight and time 2 reads 1 + 2 = 3.
    const AnimationCurve threeKeys({{0, 0, 1, 1}, {1, 1, 1, 2}, {3, 5, 2, 2}});
    struct Case {
        const char* what;
        AnimationCurve curve;
        float time;
        float expected;
    };
    // Ease in-out follows 3t^2 - 2t^3: at 0.25 that is 0.1875 - 0.03125 = 0.15625, where a
    // straight line would give 0.25. Outside its keys a curve holds the nearest key's value, and a
    // curve without keys reads 0.
    const std::vector<Case> cases = {
        {"linear middle", AnimationCurve::Linear(0, 0, 2, 10), 0.5f, 2.5f},
        {"linear end key", AnimationCurve::Linear(0, 0, 2, 10), 2, 10},
        {"flat", AnimationCurve::Constant(0, 1, 0.7f), 0.4f, 0.7f},
        {"ease in-out middle", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        {"ease in-out quarter", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {"tangents shape the hump", hump, 0.5f, 0.5f},
        {"second segment, linear tangents", threeKeys, 2, 3},
        {"before the first key", threeKeys, -4, 0},
        {"after the last key", threeKeys, 9, 5},
        {"empty curve", AnimationCurve(), 0.3f, 0},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-4f) << c.what;
}

class ClipWaiter : public Component {
public:
    Ref<Animator> animator;
    bool done = false;
    double doneAt = -1;

    Sequence PlayAndWait() {
        animator->Play("Open");
        // The length is read right after Play, before a frame has passed, so Play has to switch
        // the state at once. If the switch waited for the next frame, this could read Idle's 0.1 s
        // and wake far too early.
        co_await Wait(animator->CurrentStateLength());
        done = true;
        doneAt = Engine::Get().GameTime();
    }
};

// One track rises in a straight line from 0 to 1, so its value at time t is t / length: 0.25 s
// into a 0.5 s clip gives 0.5.
AnimationClip FadeClip(const std::string& name, float length, AnimatedProperty property) {
    return {name, length, false, {{"", property, AnimationCurve::Linear(0, 0, length, 1)}}};
}

TEST(AnimatorTest, StateLengthDrivesAWait) {
    HeadlessBackend backend;
    GameObject* o = backend.GetEngine().CreateObject("Dialog");
    auto* animator = o->AddComponent<Animator>();
    animator->clips = {ShareClip(FadeClip("Idle", 0.1f, AnimatedProperty::Alpha)),
                       ShareClip(FadeClip("Open", 0.5f, AnimatedProperty::Alpha))};
    auto* waiter = o->AddComponent<ClipWaiter>();
    waiter->animator = animator;
    backend.StepFrames(1);
    const double started = backend.GetEngine().GameTime();
    waiter->StartSequence(waiter->PlayAndWait());
    // No frame was stepped since StartSequence, so this also shows that a sequence runs to its
    // first co_await inside that call.
    EXPECT_EQ(animator->CurrentState(), "Open");
    EXPECT_FLOAT_EQ(animator->CurrentStateLength(), 0.5f);
    // A frame is 1/60 s: 29 frames make 0.483 s, short of the clip's 0.5, and 31 make 0.517 s,
    // past it. Frame 30 falls on the boundary, where rounding could go either way, so nothing is
    // checked there.
    backend.StepFrames(29);
    EXPECT_FALSE(waiter->done);
    EXPECT_FALSE(animator->Finished());
    backend.StepFrames(2);
    ASSERT_TRUE(waiter->done);
    EXPECT_NEAR(waiter->doneAt - started, 0.5, 1.0 / 60 + 1e-6);
    EXPECT_TRUE(animator->Finished());
}

// One animator on the canvas drives objects below it, found by name. An Alpha track writes the
// colour of both the Text and the Image on its target, but on a target with a CanvasGroup it
// writes the group's alpha instead.
TEST(AnimatorTest, AlphaAndAnchoredTracksReachUi) {
    HeadlessBackend backend;
    GameObject* canvas = AddCanvas("Canvas");
    RectTransform* label = AddUi(canvas, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50});
    auto* text = label->Object().AddComponent<Text>();
    auto* image = label->Object().AddComponent<Image>();
    RectTransform* dialog = AddUi(canvas, "Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {});
    auto* group = dialog->Object().AddComponent<CanvasGroup>();
    auto* panelImage = dialog->Object().AddComponent<Image>();

    auto* animator = canvas->AddComponent<Animator>();
    animator->clips = {ShareClip({"Show", 1, false,
                                  {{"Label", AnimatedProperty::Alpha, AnimationCurve::Linear(0, 0, 1, 1)},
                                   {"Label", AnimatedProperty::AnchoredPositionY, AnimationCurve::Linear(0, -200, 1, 0)},
                                   {"Panel", AnimatedProperty::Alpha, AnimationCurve::Linear(0, 1, 1, 0)}}})};
    animator->Play("Show");
    // Halfway through the 1 s clip y is halfway from -200 to 0. One frame moves alpha by 0.017 and
    // y by 3.3, hence the tolerances of 0.02 and 4.
    backend.StepSeconds(0.5f);
    EXPECT_NEAR(text->color.a, 0.5f, 0.02f);
    EXPECT_NEAR(image->color.a, 0.5f, 0.02f);
    EXPECT_NEAR(label->anchoredPosition.y, -100, 4);
    // The group fades, not the graphics under it; the draw record multiplies them.
    EXPECT_NEAR(group->alpha, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(panelImage->color.a, 1);
    const DrawItem* drawnPanel = backend.FindDrawn("Panel");
    ASSERT_NE(drawnPanel, nullptr);
    EXPECT_NEAR(drawnPanel->color.a, group->alpha, 1e-5f);
}

// Unwatched, a clip marked for the eye poses nothing but its clock runs as it would;
// an ordinary clip still poses, since play may read what it moves.
TEST(AnimatorTest, UnwatchedEyeOnlyClipKeepsItsClockOnly) {
    for (const bool watched : {true, false})
        for (const bool eyeOnly : {true, false}) {
            SCOPED_TRACE(std::string(watched ? "watched" : "unwatched") + (eyeOnly ? ", eye only" : ", plain"));
            HeadlessBackend backend;
            backend.GetEngine().SetUnwatched(!watched);
            GameObject* o = backend.GetEngine().CreateObject("Piece");
            auto* animator = o->AddComponent<Animator>();
            AnimationClip shrink = FadeClip("Shrink", 0.5f, AnimatedProperty::ScaleUniform);
            shrink.eyeOnly = eyeOnly;
            animator->clips = {ShareClip(FadeClip("Idle", 0, AnimatedProperty::PositionX)), ShareClip(shrink)};
            backend.StepFrames(1);
            // Shrink yields scales from 0 to 1 and Idle moves only x, so a 7 that remains proves
            // nothing was posed.
            o->GetTransform().localScale = {7, 7, 7};
            animator->Play("Shrink");
            // 15 frames are 0.25 s, half of the clip, so a posed scale is 0.5. The state time must
            // read 0.25 in all four cases, posed or not.
            backend.StepFrames(15);
            const bool posed = watched || !eyeOnly;
            EXPECT_NEAR(o->GetTransform().localScale.x, posed ? 0.5f : 7.0f, 0.02f);
            EXPECT_NEAR(animator->StateTime(), 0.25f, 1e-4f);
            EXPECT_FALSE(animator->Finished());
            backend.StepFrames(16);
            EXPECT_TRUE(animator->Finished());
            EXPECT_NEAR(o->GetTransform().localScale.x, posed ? 1.0f : 7.0f, 1e-5f);
        }
}

// The screens have aspects of 0.5625 and 0.75, so the same orthographicSize, half of the visible
// height, gives half widths of 3.6 and 4.8. A conversion with a fixed aspect could not pass on
// both.
TEST(CameraTest, ConversionsRoundTripAtTwoAspects) {
    struct Screen {
        int w;
        int h;
    };
    for (const Screen s : {Screen{1080, 1920}, Screen{1536, 2048}}) {
        HeadlessBackend backend(s.w, s.h);
        GameObject* o = backend.GetEngine().CreateObject("Main Camera");
        auto* camera = o->AddComponent<Camera>();
        camera->orthographicSize = 6.4f;
        o->GetTransform().localPosition = {1, -2, -10};
        ASSERT_EQ(Camera::Main(), camera);

        const Vector3 centre = camera->ScreenToWorldPoint({s.w * 0.5f, s.h * 0.5f, 0});
        EXPECT_NEAR(centre.x, 1, kEps);
        EXPECT_NEAR(centre.y, -2, kEps);
        const Vector3 topRight = camera->ScreenToWorldPoint({static_cast<float>(s.w), static_cast<float>(s.h), 0});
        EXPECT_NEAR(topRight.y, -2 + 6.4f, kEps);
        EXPECT_NEAR(topRight.x, 1 + 6.4f * s.w / s.h, kEps);
        EXPECT_NEAR(camera->HalfWidth(), 6.4f * s.w / s.h, kEps);

        // The second point, at y 4.5, lies above the visible top edge of -2 + 6.4 = 4.4, so the
        // conversions must not clamp to the screen.
        for (const Vector3 world : {Vector3{0, 0, 0}, Vector3{-3.25f, 4.5f, 0}, Vector3{2.6f, -7.1f, 0}}) {
            const Vector3 back = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(world));
            EXPECT_NEAR(back.x, world.x, kEps);
            EXPECT_NEAR(back.y, world.y, kEps);
            const Vector3 viaViewport = camera->ViewportToWorldPoint(camera->WorldToViewportPoint(world));
            EXPECT_NEAR(viaViewport.x, world.x, kEps);
            EXPECT_NEAR(viaViewport.y, world.y, kEps);
        }
    }
}

TEST(RectTransformTest, RectsFollowAnchorsPivotAndScreenSize) {
    struct Screen {
        int w;
        int h;
        float scale;  // pixels per canvas unit: geometric mean of the width and height ratios
    };
    // The reference size is 1080 x 1920. The ratios here are 1.422 and 1.067, with a geometric
    // mean of about 1.232, which makes the canvas about 1247 x 1663 units: wider and lower than
    // the reference, but equal in area.
    const float tabletScale = std::sqrt((1536.0f / 1080) * (2048.0f / 1920));
    for (const Screen s : {Screen{1080, 1920, 1}, Screen{540, 960, 0.5f}, Screen{1536, 2048, tabletScale}}) {
        HeadlessBackend backend(s.w, s.h);
        GameObject* canvasObject = AddCanvas("Canvas");
        const Canvas* canvas = canvasObject->GetComponent<Canvas>();
        EXPECT_NEAR(canvas->ScaleFactor(), s.scale, 1e-4f);
        const float W = s.w / s.scale;
        const float H = s.h / s.scale;

        // Top centre, hanging from its top edge 50 units below the canvas top.
        RectTransform* bar = AddUi(canvasObject, "Bar", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {200, 100}, {0, -50});
        // The pivot is the middle of the top edge, at H - 50, so the bottom lies 100 lower. On the
        // first screen the rectangle is 440, 1770, 200, 100.
        ExpectRect(bar->CanvasRect(), W / 2 - 100, H - 150, 200, 100);
        const Rect screen = bar->ScreenRect();
        ExpectRect(screen, (W / 2 - 100) * s.scale, (H - 150) * s.scale, 200 * s.scale, 100 * s.scale);
        EXPECT_NEAR(bar->ScreenPosition().y, (H - 50) * s.scale, kEps);
        // GetRect is measured from the object's own pivot: with that at top centre, x runs from
        // -100 to 100 and y from -100 to 0.
        ExpectRect(bar->GetRect(), -100, -100, 200, 100);

        // Stretched over the bar, 20 units smaller; with its pivot at the bottom-left the
        // shrink is all on the right and top, and the offset moves it from the left edge.
        RectTransform* fill = AddUi(&bar->Object(), "Fill", {0, 0}, {1, 1}, {0, 0}, {-20, -20}, {15, 0});
        ExpectRect(fill->CanvasRect(), W / 2 - 100 + 15, H - 150, 180, 80);
        EXPECT_NEAR(fill->Width(), 180, kEps);

        // The bar's scale grows it about its pivot (top centre) and carries its child along.
        bar->GetTransform().localScale = {2, 2, 1};
        // The pivot stays at W / 2, H - 50, so the doubled bar reaches 200 to either side and 200
        // down. The child's numbers double too: offset 15 to 30, width 180 to 360, height 80 to
        // 160.
        ExpectRect(bar->CanvasRect(), W / 2 - 200, H - 250, 400, 200);
        ExpectRect(fill->CanvasRect(), W / 2 - 200 + 30, H - 250, 360, 160);
        EXPECT_NEAR(fill->Width(), 180, kEps);  // unscaled, as layouts read it

        // The transform's local position offsets UI too (clips that move positions).
        bar->GetTransform().localScale = {1, 1, 1};
        bar->GetTransform().localPosition = {-150, 0, 0};
        ExpectRect(bar->CanvasRect(), W / 2 - 250, H - 150, 200, 100);
    }
}

TEST(LayoutTest, VerticalLayoutStacksActiveChildrenAndFitsContent) {
    HeadlessBackend backend;
    GameObject* canvas = AddCanvas("Canvas");
    RectTransform* column = AddUi(canvas, "Column", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0});
    auto* layout = column->Object().AddComponent<VerticalLayoutGroup>();
    layout->spacing = 10;
    // The third number is the top and the fourth the bottom, as the sums below use 20 and 30.
    layout->padding = {5, 5, 20, 30};
    layout->childAlignment = TextAnchor::UpperCenter;
    layout->fitContent = true;
    RectTransform* a = AddUi(&column->Object(), "A", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 100});
    // A height of 999 makes any counting of the inactive child plain in the column's height.
    RectTransform* hidden = AddUi(&column->Object(), "Hidden", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 999});
    RectTransform* b = AddUi(&column->Object(), "B", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 50});
    hidden->Object().SetActive(false);

    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(column->Height(), 20 + 100 + 10 + 50 + 30, kEps);
    ExpectRect(a->CanvasRect(), 540 - 150, 1920 - 20 - 100, 300, 100);
    // B's pivot is its lower-left corner, yet it is centred like A, from x 440 to 640: the group
    // places the rectangle whatever the pivot.
    ExpectRect(b->CanvasRect(), 540 - 100, 1920 - 20 - 100 - 10 - 50, 200, 50);

    // Activating a child lays it out in its place among the others.
    hidden->Object().SetActive(true);
    hidden->sizeDelta = {300, 40};
    Canvas::ForceUpdateCanvases();
    // B's top drops from 1790 to 1740, by one more child of 40 and one more gap of 10.
    EXPECT_NEAR(b->CanvasRect().yMax(), 1920 - 20 - 100 - 10 - 40 - 10, kEps);
}

TEST(ScrollRectTest, PositionStaysWithinZeroToOneAndPlacesContent) {
    HeadlessBackend backend;
    GameObject* canvas = AddCanvas("Canvas");
    // Spans the canvas width and y from 100 to 1100.
    RectTransform* view = AddUi(canvas, "View", {0, 0}, {1, 0}, {0.5f, 0}, {0, 1000}, {0, 100});
    view->Object().AddComponent<RectMask2D>();
    view->Object().AddComponent<Image>();
    auto* scroll = view->Object().AddComponent<ScrollRect>();
    RectTransform* content = AddUi(&view->Object(), "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0});
    auto* layout = content->Object().AddComponent<VerticalLayoutGroup>();
    layout->fitContent = true;
    for (int i = 0; i < 10; ++i)
        AddUi(&content->Object(), "Item" + std::to_string(i), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 300})
            ->Object()
            .AddComponent<Image>();
    scroll->content = content;

    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(scroll->ScrollableHeight(), 2000, kEps);
    const float viewTop = 1100;
    struct Case {
        float set;
        float read;
    };
    // 1 is the top of the list and 0 the bottom; values outside are clamped as soon as they are
    // set. The scrollable height is ten items of 300 less the view's 1000, so at 0.5 the content's
    // top is 1100 + 0.5 * 2000 = 2100.
    for (const Case c : {Case{0.5f, 0.5f}, Case{1.5f, 1}, Case{-0.2f, 0}, Case{0, 0}, Case{0.2f, 0.2f}}) {
        scroll->SetVerticalNormalizedPosition(c.set);
        EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), c.read) << c.set;
        Canvas::ForceUpdateCanvases();
        EXPECT_NEAR(content->CanvasRect().yMax(), viewTop + (1 - c.read) * 2000, kEps) << c.set;
    }

    // Dragging far past either end keeps the position inside the range.
    scroll->SetVerticalNormalizedPosition(0.9f);
    // The first 20 px only start the drag and scrolling counts from there: 900 - 520 = 380 px take
    // 380 / 2000 = 0.19 off 0.9 and leave 0.71.
    backend.PressAt({540, 500});
    backend.MoveTo({540, 520});
    backend.MoveTo({540, 900});  // content up by 380 px: towards the bottom of the list
    backend.StepFrames(1);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.9f - 380.0f / 2000, 1e-3f);
    backend.MoveTo({540, 100});
    backend.MoveTo({540, 1000});
    backend.MoveTo({540, 100});
    backend.MoveTo({540, 1000});
    backend.MoveTo({540, 5000});
    backend.StepFrames(1);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0);
    backend.MoveTo({540, -9000});
    backend.ReleaseAt({540, -9000});
    // Half a second after the release gives any left-over movement time to show; the position must
    // still be at the end.
    backend.StepFrames(30);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);

    // The wheel scrolls by its sensitivity; items scrolled out of the viewport are clipped.
    scroll->SetVerticalNormalizedPosition(0.5f);
    // Two steps of the wheel scroll 80 units, 40 for each, which leaves 0.46.
    backend.ScrollAt({540, 500}, -2);
    backend.StepFrames(1);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f - 80.0f / 2000, 1e-4f);
    // Item0 now spans 1880..2180, above the viewport (100..1100): clipped for drawing and pointer.
    const DrawItem* first = backend.FindDrawn("Item0");
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->screenRect.yMin(), 1880, 0.5f);
    EXPECT_EQ(Rect::Intersect(first->screenClip, first->screenRect).height, 0);
    EXPECT_EQ(Canvas::Raycast({200, 1900}), nullptr);
    // Item3 spans 980 to 1280 and the view cuts it at 1100, so 1050 hits its visible part. It wins
    // over the view's own Image, which covers the same point.
    EXPECT_EQ(Canvas::Raycast({200, 1050})->name, "Item3");
}

TEST(ScrollRectTest, ContentThatFitsDoesNotScroll) {
    HeadlessBackend backend;
    GameObject* canvas = AddCanvas("Canvas");
    RectTransform* view = AddUi(canvas, "View", {0, 0}, {1, 1}, {0.5f, 0.5f}, {});
    view->Object().AddComponent<Image>();
    auto* scroll = view->Object().AddComponent<ScrollRect>();
    // The content has height 0 and starts 500 units too high, so finding it at the top later shows
    // that the ScrollRect moved it there.
    RectTransform* content = AddUi(&view->Object(), "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 500});
    scroll->content = content;
    scroll->SetVerticalNormalizedPosition(0.3f);
    backend.PressAt({540, 500});
    backend.MoveTo({540, 900});
    backend.ReleaseAt({540, 900});
    backend.StepFrames(2);
    // The scrollable height is nothing here, so the 400 px drag must not be turned into a position
    // by dividing by it.
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0.3f);
    EXPECT_NEAR(content->CanvasRect().yMax(), 1920, kEps);  // sits at the top
}

TEST(DrawRecordTest, WorldBySortingOrderThenCanvasesInOrder) {
    HeadlessBackend backend;
    Engine& engine = backend.GetEngine();
    auto sprite = [&](const std::string& name, int order, Vector3 at) {
        GameObject* o = engine.CreateObject(name);
        o->GetTransform().localPosition = at;
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = {name + ".svg", {0.75f, 0.75f}};
        r->sortingOrder = order;
        return r;
    };
    // Created with the higher sorting order first, so a record in creation order would fail.
    sprite("Top", 5, {1, 2, 0});
    sprite("Bottom", -1, {0, 0, 0})->color = Color::Gray();
    sprite("Hidden", 0, {0, 0, 0})->visible = false;

    // Again the higher order is created first, so Shade follows Lock only if canvases are sorted.
    // World sprites precede both, although Top's 5 is above Hud's 0.
    GameObject* overlay = AddCanvas("Overlay", 10);
    AddUi(overlay, "Shade", {0, 0}, {1, 1}, {0.5f, 0.5f}, {})->Object().AddComponent<Image>();
    GameObject* hud = AddCanvas("Hud", 0);
    RectTransform* lock = AddUi(hud, "Lock", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {10, 20});
    auto* lockImage = lock->Object().AddComponent<Image>();
    lockImage->material = Material::Grey;
    auto* score = AddUi(hud, "Score", {0, 0}, {0, 0}, {0, 0}, {100, 100})->Object().AddComponent<Text>();
    score->text = "4200";
    score->SetEnabled(false);

    backend.StepFrames(1);
    std::vector<std::string> order;
    for (const auto& item : backend.Drawn()) order.push_back(item.objectName);
    EXPECT_EQ(order, (std::vector<std::string>{"Bottom", "Top", "Lock", "Shade"}));
    const DrawItem* top = backend.FindDrawn("Top");
    EXPECT_EQ(top->kind, DrawKind::Sprite);
    EXPECT_EQ(top->sprite, "Top.svg");
    EXPECT_FLOAT_EQ(top->worldPosition.y, 2);
    EXPECT_EQ(backend.FindDrawn("Bottom")->color, Color::Gray());
    const DrawItem* lockItem = backend.FindDrawn("Lock");
    EXPECT_EQ(lockItem->material, Material::Grey);
    ExpectRect(lockItem->screenRect, 10, 20, 100, 100);

    // A disabled label keeps its place but is not drawn until enabled again. A scaled
    // element reports its scale for font sizes.
    score->SetEnabled(true);
    lock->GetTransform().localScale = {0.5f, 0.5f, 1};
    backend.StepFrames(1);
    EXPECT_EQ(backend.FindDrawn("Lock")->pixelScale, (Vector2{0.5f, 0.5f}));
    // screenRect already includes the scale, 100 * 0.5, so pixelScale must not be applied to it
    // again.
    EXPECT_FLOAT_EQ(backend.FindDrawn("Lock")->screenRect.width, 50);
    ASSERT_TRUE(backend.IsDrawn("Score"));
    EXPECT_EQ(backend.FindDrawn("Score")->text, "4200");
}

}  // namespace
