#include "platform/core/BoxCollider2D.h"
#include "platform/core/Button.h"
#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/CanvasGroup.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Image.h"
#include "platform/core/PointerHandler.h"
#include "platform/core/PointerInput.h"
#include "platform/core/RectTransform.h"
#include "platform/core/ScrollRect.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/Text.h"
#include "platform/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Events = std::vector<std::string>;

// Writes every pointer event it gets as "E:name", "P:name" or "R:name".
class PointerLog : public Component, public PointerHandler {
public:
    Events* log = nullptr;
    bool overUiAtEvent = false;

    std::function<void()> onEntered;

    void OnPointerEntered() override {
        Note("E");
        if (onEntered) onEntered();
    }
    void OnPointerPressed() override { Note("P"); }
    void OnPointerReleased() override { Note("R"); }

private:
    void Note(const std::string& kind) {
        overUiAtEvent = PointerInput::IsPointerOverUI();
        log->push_back(kind + ":" + Object().name);
    }
};

// A camera of half-height 5 at the origin on a 1080 x 1920 screen: 192 pixels a unit,
// the world origin at the screen centre (540, 960).
class PointerInputTest : public ::testing::Test {
protected:
    PointerInputTest() {
        engine().CreateObject("Main Camera")->AddComponent<Camera>()->orthographicSize = 5;
    }

    Engine& engine() { return backend.GetEngine(); }

    // A piece with a 0.75 box, as the board lays them out.
    GameObject* Piece(const std::string& name, Vector3 at, int sortingOrder = 0) {
        GameObject* o = engine().CreateObject(name);
        o->GetTransform().localPosition = at;
        o->AddComponent<BoxCollider2D>()->size = {0.75f, 0.75f};
        o->AddComponent<SpriteRenderer>()->sortingOrder = sortingOrder;
        o->AddComponent<PointerLog>()->log = &log;
        return o;
    }

    GameObject* MakeCanvas(int sortingOrder = 0) {
        GameObject* o = engine().CreateObject("Canvas");
        o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        return o;
    }

    // A UI box centred on a screen point (canvas units equal pixels at this screen size).
    RectTransform* Box(GameObject* parent, const std::string& name, Vector2 centre, Vector2 size) {
        GameObject* o = engine().CreateObject(name, &parent->GetTransform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->sizeDelta = size;
        rt->anchoredPosition = centre;
        return rt;
    }

    Button* ButtonBox(GameObject* parent, const std::string& name, Vector2 centre, int* clicks) {
        RectTransform* rt = Box(parent, name, centre, {200, 100});
        rt->Object().AddComponent<Image>();
        auto* button = rt->Object().AddComponent<Button>();
        button->onClick.push_back([clicks] { ++*clicks; });
        return button;
    }

    HeadlessBackend backend;
    Events log;
};

TEST_F(PointerInputTest, DragAcrossPiecesEntersEachInOrderAndReleasesThePressedOne) {
    Piece("A", {-0.75f, 0, 0});
    Piece("B", {0, 0, 0});
    Piece("C", {0.75f, 0, 0});
    Piece("Far", {0, 3, 0});

    // One big move from A to C in a single frame still crosses B.
    backend.PressWorld({-0.75f, 0, 0});
    backend.MoveWorld({0.8f, 0.1f, 0});
    backend.ReleaseWorld({0.8f, 0.1f, 0});
    backend.StepFrames(1);
    EXPECT_EQ(log, (Events{"E:A", "P:A", "E:B", "E:C", "R:A"}));

    // Released off every piece: the pressed piece still hears it. Moving back onto a piece
    // after leaving it enters it again.
    log.clear();
    backend.PressWorld({0, 0, 0});
    backend.StepFrames(1);
    backend.MoveWorld({0, 1.5f, 0});
    backend.MoveWorld({0, 0, 0});
    backend.MoveWorld({0, 4, 0});
    backend.StepFrames(1);
    backend.ReleaseWorld({5, 5, 0});
    backend.StepFrames(1);
    EXPECT_EQ(log, (Events{"E:B", "P:B", "E:B", "E:Far", "R:B"}));

    // A tap on a piece, then a tap on its neighbour: the neighbour is entered before it is
    // pressed, so the board sees a swap partner.
    log.clear();
    backend.ClickWorld({-0.75f, 0, 0});
    backend.ClickWorld({0, 0, 0});
    EXPECT_EQ(log, (Events{"E:A", "P:A", "R:A", "E:B", "P:B", "R:B"}));

    // Nothing is sent for presses and moves off every object.
    log.clear();
    backend.DragWorld({0, -3, 0}, {0, -4, 0});
    EXPECT_TRUE(log.empty());
}

// One long move is sampled against the pieces near its path; what a handler changes on
// Entered still holds for the rest of it: a panel it shows hides the piece below, a
// camera it moves takes the path elsewhere.
TEST_F(PointerInputTest, WhatAnEnteredHandlerChangesHoldsForTheRestOfTheMove) {
    const float xs[] = {-1.5f, -0.75f, 0, 0.75f, 1.5f};
    const char* names[] = {"A", "B", "C", "D", "E"};
    for (int i = 0; i < 5; ++i) Piece(names[i], {xs[i], 0, 0});
    Piece("Up", {1.5f, 3, 0});
    GameObject* canvas = MakeCanvas();
    GameObject* panel = &Box(canvas, "Panel", backend.WorldToScreen({0.75f, 0, 0}), {200, 200})->Object();
    panel->AddComponent<Image>();
    panel->SetActive(false);
    const auto drag = [&] {
        log.clear();
        backend.PressWorld({-1.5f, 0, 0});
        backend.MoveWorld({2.25f, 0, 0});  // past E and past where Up is met
        backend.ReleaseWorld({2.25f, 0, 0});
        backend.StepFrames(1);
        return log;
    };
    EXPECT_EQ(drag(), (Events{"E:A", "P:A", "E:B", "E:C", "E:D", "E:E", "R:A"}));

    auto* b = engine().Find("B")->GetComponent<PointerLog>();
    b->onEntered = [panel] { panel->SetActive(true); };
    EXPECT_EQ(drag(), (Events{"E:A", "P:A", "E:B", "E:C", "E:E", "R:A"}));
    b->onEntered = nullptr;
    panel->SetActive(false);

    Transform& camera = Camera::Main()->GetTransform();
    engine().Find("C")->GetComponent<PointerLog>()->onEntered = [&camera] { camera.localPosition.y = 3; };
    EXPECT_EQ(drag(), (Events{"E:A", "P:A", "E:B", "E:C", "E:Up", "R:A"}));
}

TEST_F(PointerInputTest, TopMostObjectTakesThePointer) {
    GameObject* low = Piece("Low", {0, 0, 0}, 1);
    Piece("High", {0.2f, 0, 0}, 4);
    Piece("Later", {-0.2f, 0, 0}, 1);
    const Vector2 overlap = backend.WorldToScreen({0, 0, 0});
    EXPECT_EQ(PointerInput::RaycastWorld(overlap)->name, "High");
    EXPECT_EQ(PointerInput::RaycastWorld(backend.WorldToScreen({-0.3f, 0, 0}))->name, "Later");

    // An inactive object, a disabled handler and a hidden renderer without collider take nothing.
    engine().Find("High")->SetActive(false);
    engine().Find("Later")->GetComponent<PointerLog>()->SetEnabled(false);
    EXPECT_EQ(PointerInput::RaycastWorld(overlap), low);
    engine().Destroy(low->GetComponent<BoxCollider2D>());
    low->GetComponent<SpriteRenderer>()->sprite = {"piece.svg", {0.75f, 0.75f}};
    EXPECT_EQ(PointerInput::RaycastWorld(overlap), low);
    low->GetComponent<SpriteRenderer>()->visible = false;
    EXPECT_EQ(PointerInput::RaycastWorld(overlap), nullptr);

    // A piece drawn through a child is hit where the child's sprite stands.
    GameObject* child = engine().CreateObject("piece", &low->GetTransform());
    child->GetTransform().localPosition = {2, 0, 0};
    child->AddComponent<SpriteRenderer>()->sprite = {"piece.svg", {0.75f, 0.75f}};
    EXPECT_EQ(PointerInput::RaycastWorld(overlap), nullptr);
    EXPECT_EQ(PointerInput::RaycastWorld(backend.WorldToScreen({2.3f, 0, 0})), low);
}

// Where no collider exists at all the sprite is the box; the first collider made, on
// any object, takes over on its own object again.
TEST_F(PointerInputTest, ASpriteIsTheBoxUntilACollider) {
    ASSERT_FALSE(BoxCollider2D::AnyExist());
    GameObject* o = engine().CreateObject("sprite");
    o->AddComponent<SpriteRenderer>()->sprite = {"piece.svg", {0.75f, 0.75f}};
    o->AddComponent<PointerLog>()->log = &log;
    const Vector2 edge = backend.WorldToScreen({0.3f, 0, 0});
    const Vector2 beyond = backend.WorldToScreen({1.2f, 0, 0});
    EXPECT_EQ(PointerInput::RaycastWorld(edge), o);
    EXPECT_EQ(PointerInput::RaycastWorld(beyond), nullptr);

    o->AddComponent<BoxCollider2D>()->size = {3, 0.2f};
    EXPECT_TRUE(BoxCollider2D::AnyExist());
    EXPECT_EQ(PointerInput::RaycastWorld(beyond), o);
    EXPECT_EQ(PointerInput::RaycastWorld(backend.WorldToScreen({0.3f, 0.3f, 0})), nullptr);

    engine().Destroy(o->GetComponent<BoxCollider2D>());
    backend.StepFrames(1);
    EXPECT_FALSE(BoxCollider2D::AnyExist());
    EXPECT_EQ(PointerInput::RaycastWorld(beyond), nullptr);
}

TEST_F(PointerInputTest, UiOverAPieceKeepsThePointerFromIt) {
    Piece("A", {-0.75f, 0, 0});
    Piece("B", {0, 0, 0});
    Piece("C", {0.75f, 0, 0});
    GameObject* canvas = MakeCanvas();
    Box(canvas, "Panel", {540, 960}, {200, 200})->Object().AddComponent<Image>();

    // A press on the panel over B reaches no piece, not even on a drag onto A.
    backend.PressWorld({0, 0, 0});
    backend.StepFrames(1);
    EXPECT_TRUE(PointerInput::IsPointerOverUI());
    backend.MoveWorld({-0.75f, 0, 0});
    backend.ReleaseWorld({-0.75f, 0, 0});
    backend.StepFrames(1);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(PointerInput::IsPointerOverUI());

    // A drag from A under the panel to C: B is hidden, A and C hear it; released over the
    // panel, A still hears the release and sees the pointer over UI.
    backend.PressWorld({-0.75f, 0, 0});
    backend.MoveWorld({0.75f, 0, 0});
    backend.MoveWorld({0, 0, 0});
    backend.ReleaseWorld({0, 0, 0});
    backend.StepFrames(1);
    EXPECT_EQ(log, (Events{"E:A", "P:A", "E:C", "R:A"}));
    EXPECT_TRUE(engine().Find("A")->GetComponent<PointerLog>()->overUiAtEvent);

    // What does not take the pointer lets it through: a label without raycastTarget, a
    // disabled image, a group that lets the pointer pass.
    log.clear();
    GameObject* panel = engine().Find("Panel");
    panel->GetComponent<Image>()->raycastTarget = false;
    panel->AddComponent<Text>()->raycastTarget = false;
    backend.ClickWorld({0, 0, 0});
    panel->GetComponent<Image>()->raycastTarget = true;
    panel->GetComponent<Image>()->SetEnabled(false);
    backend.ClickWorld({0, 0, 0});
    panel->GetComponent<Image>()->SetEnabled(true);
    canvas->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    backend.ClickWorld({0, 0, 0});
    EXPECT_EQ(log, (Events{"E:B", "P:B", "R:B", "P:B", "R:B", "P:B", "R:B"}));
}

TEST_F(PointerInputTest, ButtonClicksOnlyWhenReleasedOverIt) {
    int clicks = 0;
    GameObject* canvas = MakeCanvas();
    Button* button = ButtonBox(canvas, "Play", {540, 500}, &clicks);
    // A label on the button passes presses on to it.
    RectTransform* label = Box(&button->Object(), "Label", {100, 50}, {100, 40});
    label->Object().AddComponent<Text>()->text = "Play";

    struct Case {
        const char* what;
        Vector2 press;
        std::vector<Vector2> moves;
        Vector2 release;
        int clicks;
    };
    const std::vector<Case> cases = {
        {"tap", {540, 500}, {}, {540, 500}, 1},
        {"tap on its label", {540, 505}, {}, {540, 505}, 1},
        {"slide off and back", {500, 480}, {{900, 900}, {560, 520}}, {560, 520}, 1},
        {"release elsewhere", {540, 500}, {}, {900, 900}, 0},
        {"press elsewhere, release on it", {900, 900}, {}, {540, 500}, 0},
    };
    for (const auto& c : cases) {
        clicks = 0;
        backend.PressAt(c.press);
        backend.StepFrames(1);
        for (Vector2 m : c.moves) backend.MoveTo(m);
        backend.ReleaseAt(c.release);
        backend.StepFrames(1);
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }

    clicks = 0;
    EXPECT_TRUE(backend.ClickButton(&button->Object()));
    button->interactable = false;
    backend.ClickButton(&button->Object());
    button->interactable = true;
    canvas->AddComponent<CanvasGroup>()->interactable = false;
    backend.ClickButton(&button->Object());
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerInputTest, AHeldButtonLooksPressedUntilTheGestureEnds) {
    int clicks = 0;
    GameObject* canvas = MakeCanvas();
    Button* button = ButtonBox(canvas, "Play", {540, 500}, &clicks);
    Image* image = button->Object().GetComponent<Image>();
    const Color rest = Color::Rgb(200, 220, 255);
    image->color = rest;
    // A click may recolour its own button: the colour it sets stays.
    const Color chosen = Color::Rgb(10, 200, 10);
    button->onClick.push_back([image, chosen] { image->color = chosen; });

    backend.PressAt({540, 500});
    backend.StepFrames(1);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_LT(image->color.r, rest.r);
    EXPECT_EQ(image->color.a, rest.a);
    backend.ReleaseAt({900, 900});
    backend.StepFrames(1);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(image->color, rest) << "released elsewhere: back to rest, no click";

    backend.PressAt({540, 500});
    backend.StepFrames(1);
    backend.ReleaseAt({540, 500});
    backend.StepFrames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image->color, chosen);
}

TEST_F(PointerInputTest, LaterSiblingsAndHigherCanvasesAreOnTop) {
    int back = 0;
    int front = 0;
    int dialog = 0;
    // A dialog canvas made before the HUD but sorted above it.
    GameObject* overlay = MakeCanvas(5);
    ButtonBox(overlay, "Ok", {540, 500}, &dialog);
    overlay->SetActive(false);
    GameObject* hud = MakeCanvas(0);
    ButtonBox(hud, "Back", {540, 500}, &back);
    ButtonBox(hud, "Front", {560, 500}, &front);
    EXPECT_TRUE(backend.ClickButton(engine().Find("Front")));
    EXPECT_FALSE(backend.ClickButton(engine().Find("Back")));  // its centre lies under Front
    EXPECT_EQ(back, 0);
    EXPECT_EQ(front, 2);

    overlay->SetActive(true);
    backend.Tap({550, 500});
    EXPECT_EQ(dialog, 1);
    EXPECT_EQ(front, 2);

    // Hiding the dialog gives the HUD the pointer again.
    overlay->SetActive(false);
    backend.Tap({550, 500});
    EXPECT_EQ(front, 3);
}

TEST_F(PointerInputTest, DraggingAButtonInAScrollViewScrollsInsteadOfClicking) {
    int clicks = 0;
    GameObject* canvas = MakeCanvas();
    RectTransform* view = Box(canvas, "View", {540, 960}, {1080, 1000});
    view->Object().AddComponent<Image>();
    auto* scroll = view->Object().AddComponent<ScrollRect>();
    RectTransform* content = Box(&view->Object(), "Content", {540, 1000}, {1080, 3000});
    scroll->content = content;
    scroll->SetVerticalNormalizedPosition(0.5f);
    backend.StepFrames(1);
    Button* level = ButtonBox(&content->Object(), "Level", {540, 1500}, &clicks);
    backend.StepFrames(1);
    const Vector2 centre = level->Object().GetComponent<RectTransform>()->ScreenRect().Center();

    scroll->inertia = false;
    backend.PressAt(centre);
    backend.MoveTo(centre + Vector2{0, 5});   // within the threshold: still a press
    backend.MoveTo(centre + Vector2{0, 60});  // a drag: the content follows from here
    backend.MoveTo(centre);
    backend.ReleaseAt(centre);
    backend.StepFrames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f + 60.0f / 2000, 1e-4f);

    EXPECT_TRUE(backend.ClickButton(&level->Object()));
    EXPECT_EQ(clicks, 1);

    // With inertia a fling glides on after the release, slows down and stops.
    scroll->inertia = true;
    const float before = scroll->VerticalNormalizedPosition();
    backend.PressAt(centre);
    backend.MoveTo(centre + Vector2{0, 20});
    backend.StepFrames(1);
    backend.MoveTo(centre + Vector2{0, 50});
    backend.ReleaseAt(centre + Vector2{0, 50});
    backend.StepFrames(1);
    const float released = scroll->VerticalNormalizedPosition();
    EXPECT_LT(released, before - 30.0f / 2000);
    backend.StepSeconds(5);
    EXPECT_LT(scroll->VerticalNormalizedPosition(), released);
    EXPECT_EQ(scroll->Velocity(), 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerInputTest, HandlersMayDestroyWhatTheyTouch) {
    GameObject* a = Piece("A", {-0.75f, 0, 0});
    Piece("B", {0, 0, 0});
    // Destroying the pressed piece mid-gesture: its release is simply not sent.
    backend.PressWorld({-0.75f, 0, 0});
    backend.StepFrames(1);
    engine().Destroy(a);
    backend.MoveWorld({0, 0, 0});
    backend.ReleaseWorld({0, 0, 0});
    backend.StepFrames(1);
    EXPECT_EQ(log, (Events{"E:A", "P:A", "E:B"}));
}

}  // namespace
