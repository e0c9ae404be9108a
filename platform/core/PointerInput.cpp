/*
 * Turns queued pointer events into button clicks, scroll drags and handler calls. Process takes
 * the queue and handles each event in turn; a press decides whether the UI or the world owns the
 * gesture, and the moves and the release follow that choice. UI hits are cached until a handler
 * may have changed the UI, while the world candidates, once gathered, serve the rest of the
 * Process call. Handlers may destroy what they are called on, so the objects a gesture remembers
 * are held by Ref, which reads as empty once they are gone.
 */
#include "platform/core/PointerInput.h"

#include "platform/core/BoxCollider2D.h"
#include "platform/core/Button.h"
#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/PointerHandler.h"
#include "platform/core/Rect.h"
#include "platform/core/ScrollRect.h"
#include "platform/core/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The newest input built is the current one; each keeps the one before it in `previous` and puts
// it back when destroyed.
PointerInput* currentInput = nullptr;
// Caps the work of one very long move. At 8 pixels a step, a move beyond 4096 pixels is sampled
// more coarsely.
constexpr int kMaxSamples = 512;
// Below this many samples a path tests every candidate at each.
constexpr int kPathSamplesWorthSorting = 4;

template <class T>
T* InSelfOrParents(GameObject* object) {
    // Null gives null, so the result of a raycast that hit nothing can be passed straight in.
    return object ? object->GetComponentInParent<T>() : nullptr;
}

enum class PointerCall { Entered, Pressed, Released };

void Send(GameObject* object, PointerCall call) {
    if (!object) return;
    // Tested before each look at the components, since a handler may destroy the object it runs
    // on.
    Ref<GameObject> alive(object);
    // By index: a handler may add components; each handler is checked before its call.
    for (std::size_t i = 0; alive && i < object->Components().size(); ++i) {
        Component* c = object->Components()[i].get();
        if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
        auto* handler = ComponentCast<PointerHandler>(c);
        if (!handler) continue;
        switch (call) {
        case PointerCall::Entered: handler->OnPointerEntered(); break;
        case PointerCall::Pressed: handler->OnPointerPressed(); break;
        case PointerCall::Released: handler->OnPointerReleased(); break;
        }
    }
}

// Passes a renderer on only when it has a picture to hit; null stays null.
const SpriteRenderer* Shown(const SpriteRenderer* r) {
    return r && r->Enabled() && r->visible && !r->sprite.Empty() ? r : nullptr;
}

const SpriteRenderer* ShownSprite(const GameObject& object) { return Shown(object.GetComponent<SpriteRenderer>()); }

// The first collider and the first sprite renderer, in one look at the components.
void ColliderAndSprite(const GameObject& object, const BoxCollider2D*& collider, const SpriteRenderer*& sprite) {
    collider = nullptr;
    sprite = nullptr;
    // With no collider anywhere, one sprite lookup replaces the walk over the components.
    if (!BoxCollider2D::AnyExist()) {
        sprite = object.GetComponent<SpriteRenderer>();
        return;
    }
    for (const auto& c : object.Components()) {
        if (c->IsDestroyed()) continue;
        if (!collider) {
            if (const auto* col = ComponentCast<BoxCollider2D>(c.get())) {
                collider = col;
                if (sprite) return;
                continue;
            }
        }
        if (!sprite) {
            if (const auto* r = ComponentCast<SpriteRenderer>(c.get())) {
                sprite = r;
                if (collider) return;
            }
        }
    }
}

// The world box of an object's hit shape; false when it has none.
bool HitBox(const GameObject& object, Rect& box) {
    const Transform& t = object.GetTransform();
    Vector2 size;
    Vector2 centre;
    const BoxCollider2D* col = nullptr;
    const SpriteRenderer* own = nullptr;
    ColliderAndSprite(object, col, own);
    // The object's own placement only for its own shape: most pieces draw through a child.
    if (col && col->Enabled()) {
        // A mirrored object has a negative scale. The size drops the sign, but the offset keeps
        // it, so the box lands on the mirrored side: offset 2 at scale -1 puts the centre 2 to the
        // left.
        const Vector3 scale = t.LossyScale();
        size = {col->size.x * std::abs(scale.x), col->size.y * std::abs(scale.y)};
        centre = t.Position().XY() + Vector2{col->offset.x * scale.x, col->offset.y * scale.y};
    } else if (const SpriteRenderer* r = Shown(own)) {
        const Vector3 scale = t.LossyScale();
        size = {r->sprite.size.x * std::abs(scale.x), r->sprite.size.y * std::abs(scale.y)};
        centre = t.Position().XY();
    } else {
        // Pieces often draw through a child: its sprite, where it stands, is the box.
        for (const Transform* child : t.Children()) {
            const GameObject& c = *child->GetGameObject();
            const SpriteRenderer* r = c.ActiveSelf() ? ShownSprite(c) : nullptr;
            if (!r) continue;
            Vector3 at;
            Vector3 s;
            child->PositionAndLossyScale(at, s);
            size = {r->sprite.size.x * std::abs(s.x), r->sprite.size.y * std::abs(s.y)};
            centre = at.XY();
            box = {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
            return true;
        }
        return false;
    }
    // The box is centred on the point and stays aligned to the axes, whatever the object's
    // rotation.
    box = {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
    return true;
}

// The object's own renderer decides even when it is not shown, then one found among its children;
// with neither the order is 0.
int SortingOrderOf(const GameObject& object) {
    if (const SpriteRenderer* r = object.GetComponent<SpriteRenderer>()) return r->sortingOrder;
    if (const SpriteRenderer* r = object.GetComponentInChildren<SpriteRenderer>()) return r->sortingOrder;
    return 0;
}

}  // namespace

// A handler object with its hit box as measured when the list was gathered. The box does not
// follow an object that moves later in the same Process call.
struct PointerInput::Candidate {
    Ref<GameObject> object;
    Rect box;
    std::uint64_t serial = 0;
    // The sorting order decides only between boxes under the pointer, so it is looked
    // up the first time this box is one of them.
    mutable int order = 0;
    mutable bool orderKnown = false;

    // The object must still be alive here; TopPick checks that before it asks.
    int Order() const {
        if (!orderKnown) {
            order = SortingOrderOf(*object.Get());
            orderKnown = true;
        }
        return order;
    }
};

namespace {

// Fails without a main camera, and then no world object can be hit.
bool WorldPoint(Vector2 screen, Vector2& world) {
    const Camera* camera = Camera::Main();
    if (!camera) return false;
    world = camera->ScreenToWorldPoint({screen.x, screen.y, 0}).XY();
    return true;
}

// The top-most of the candidates under a world point, looked at one by one.
class TopPick {
public:
    explicit TopPick(Vector2 world_) : world(world_) {}
    template <class CandidateT>
    void Consider(const CandidateT& c) {
        if (!c.box.Contains(world)) return;
        GameObject* o = c.object.Get();
        // The object was destroyed after the list was gathered.
        if (!o) return;
        const int order = c.Order();
        // The first hit is taken whatever its order, even a negative one. The serial settles a
        // tie, so the order of the list does not matter: two boxes of order 3 with serials 10 and
        // 12 give 12.
        if (!best || order > bestOrder || (order == bestOrder && c.serial > bestSerial)) {
            best = o;
            bestOrder = order;
            bestSerial = c.serial;
        }
    }
    GameObject* Best() const { return best; }

private:
    Vector2 world;
    GameObject* best = nullptr;
    int bestOrder = 0;
    std::uint64_t bestSerial = 0;
};

template <class List>
GameObject* TopMost(const List& candidates, Vector2 screen) {
    Vector2 world;
    if (!WorldPoint(screen, world)) return nullptr;
    TopPick pick(world);
    for (const auto& c : candidates) pick.Consider(c);
    return pick.Best();
}

}  // namespace

PointerInput::PointerInput() : previous(currentInput) { currentInput = this; }

PointerInput::~PointerInput() {
    if (currentInput == this) currentInput = previous;
}

PointerInput* PointerInput::Current() { return currentInput; }

bool PointerInput::IsPointerOverUI() {
    PointerInput* input = currentInput;
    // Until a first event has been handled there is no position, and the answer is no.
    if (!input || !input->hasPosition) return false;
    return input->RaycastUi(input->position) != nullptr;
}

void PointerInput::Press(Vector2 screen) { queue.push_back({Kind::Press, screen, 0}); }
void PointerInput::Move(Vector2 screen) { queue.push_back({Kind::Move, screen, 0}); }
void PointerInput::Release(Vector2 screen) { queue.push_back({Kind::Release, screen, 0}); }
void PointerInput::Scroll(Vector2 screen, float steps) { queue.push_back({Kind::Scroll, screen, steps}); }

void PointerInput::Process() {
    // Without an engine the events stay queued for a later call.
    if (!Engine::TryGet()) return;
    // World boxes are measured afresh for each call, and only when a world hit test first needs
    // them.
    candidatesValid = false;
    if (queue.empty()) return;  // nothing to hit-test: the draw phase lays out anyway
    // Hit tests read the elements' rectangles, so the layouts have to be applied before the first
    // event.
    Canvas::ForceUpdateCanvases();
    // Lets RaycastUi answer from its cached hits; outside this phase it asks the canvases each
    // time.
    processing = true;
    uiHitsValid = false;
    // Events queued by the handlers themselves wait for the next frame.
    std::vector<Event> events;
    events.swap(queue);
    for (const Event& e : events) {
        switch (e.kind) {
        case Kind::Press: HandlePress(e.position); break;
        case Kind::Move: HandleMove(e.position); break;
        case Kind::Release: HandleRelease(e.position); break;
        case Kind::Scroll: HandleScroll(e.position, e.steps); break;
        }
        // Covers the events that do not mark the hits themselves, such as a wheel step that moved
        // a scroll view.
        UiMayHaveChanged();
    }
    processing = false;
}

void PointerInput::Gather(std::vector<Candidate>& out) {
    out.clear();
    Engine* engine = Engine::TryGet();
    if (!engine) return;
    const GameObject* previousObject = nullptr;
    for (Component* handler : engine->PointerHandlers()) {
        if (!handler->IsActiveAndEnabled()) continue;
        GameObject* o = handler->GetGameObject();
        // Catches a repeat only when the object's handlers stand next to each other in the list. A
        // repeat that got through would change no result, as an equal serial does not replace the
        // first.
        if (o == previousObject) continue;  // one entry per object, however many handlers
        previousObject = o;
        Candidate c;
        if (!HitBox(*o, c.box)) continue;
        c.object = o;
        c.serial = o->Serial();
        out.push_back(std::move(c));
    }
}

void PointerInput::CollectCandidates() {
    path.nearFound = false;  // it points into the list
    Gather(candidates);
    candidatesValid = true;
}

GameObject* PointerInput::RaycastWorld(Vector2 screen) {
    // A list of its own, so the answer is up to date even while Process works from boxes it
    // measured earlier.
    std::vector<Candidate> found;
    Gather(found);
    return TopMost(found, screen);
}

Button* PointerInput::ButtonAt(Vector2 screen) {
    PointerInput* input = currentInput;
    return InSelfOrParents<Button>(input ? input->RaycastUi(screen) : Canvas::Raycast(screen));
}

std::vector<Button*> PointerInput::ButtonsAt(const std::vector<Vector2>& screens) {
    std::vector<Button*> buttons;
    PointerInput* input = currentInput;
    // During Process the points share the cached hits, so they cost at most one walk together.
    if (input && input->processing) {
        for (Vector2 screen : screens) buttons.push_back(ButtonAt(screen));
        return buttons;
    }
    for (GameObject* hit : Canvas::Raycast(screens)) buttons.push_back(InSelfOrParents<Button>(hit));
    return buttons;
}

GameObject* PointerInput::RaycastUi(Vector2 screen) {
    if (!processing) return Canvas::Raycast(screen);
    if (!uiHitsValid) {
        uiHits.clear();
        Canvas::WalkPointerTargets(
            [this](const UiNode& node) { uiHits.push_back({node.canvas, node.rect, node.clip, node.object}); });
        uiHitsValid = true;
    }
    // Hits of one canvas stand together: the point is converted once for each run of them.
    const Canvas* convertedFor = nullptr;
    Vector2 p;
    // Searched from the end, so where elements overlap the one walked last wins.
    for (auto it = uiHits.rbegin(); it != uiHits.rend(); ++it) {
        if (it->canvas != convertedFor) {
            convertedFor = it->canvas;
            p = convertedFor->ScreenToCanvas(screen);
        }
        // A point inside the element but outside its clip passes through to the elements walked
        // earlier.
        if (it->rect.Contains(p) && it->clip.Contains(p)) return it->object;
    }
    return nullptr;
}

void PointerInput::HandlePress(Vector2 screen) {
    if (held) HandleRelease(position);  // a lost release: end the old gesture first
    position = screen;
    hasPosition = true;
    held = true;
    pressPosition = screen;
    scrolling = false;
    PressButton(nullptr);
    pressedScroll.Reset();
    pressedObject.Reset();
    if (GameObject* ui = RaycastUi(screen)) {
        // The UI keeps the gesture even when the element has neither a button nor a scroll view
        // above it, so a plain panel still shields the world.
        gestureOnUi = true;
        PressButton(InSelfOrParents<Button>(ui));
        pressedScroll = InSelfOrParents<ScrollRect>(ui);
        return;
    }
    gestureOnUi = false;
    if (!candidatesValid) CollectCandidates();
    GameObject* hit = TopMost(candidates, screen);
    // Chosen before Entered is sent, so a handler that moves things does not change who gets
    // Pressed and later Released.
    pressedObject = hit;
    // A touch arrives at its object before it presses it: tapping a piece and then
    // its neighbour enters the neighbour while the first one is still remembered.
    EnterAt(screen);
    Send(hit, PointerCall::Pressed);
    UiMayHaveChanged();
}

void PointerInput::HandleMove(Vector2 screen) {
    const Vector2 from = position;
    position = screen;
    hasPosition = true;
    // Without a press a move only updates the position: hovering enters nothing.
    if (!held) return;
    if (!gestureOnUi) {
        EnterAlong(from, screen);
        return;
    }
    ScrollRect* scroll = pressedScroll.Get();
    if (!scroll) return;
    if (!scrolling) {
        // Measured straight from the press point, not along the path. With a threshold of 10, a
        // pointer exactly 10 pixels away can still click.
        if ((screen - pressPosition).Length() <= dragThreshold) return;
        scrolling = true;
        PressButton(nullptr);
        scroll->BeginDrag();
        // The move that starts the drag scrolls nothing. The next one is measured from here, so
        // the content does not jump by the threshold distance.
        return;
    }
    const RectTransform* view = scroll->ViewRect();
    const Canvas* canvas = view ? view->RootCanvas() : nullptr;
    // Turns screen pixels into canvas units: 30 pixels at a scale factor of 2 drag by 15.
    const float pixelsPerUnit = canvas ? canvas->ScaleFactor() : 1;
    scroll->Drag((screen.y - from.y) / pixelsPerUnit);
    UiMayHaveChanged();
}

void PointerInput::HandleRelease(Vector2 screen) {
    // A release without a press only updates the position.
    if (!held) {
        position = screen;
        hasPosition = true;
        return;
    }
    // The last stretch counts as a move: it may enter more objects or still turn the press into a
    // drag. It has to come before `held` is cleared, since HandleMove stops there for a pointer
    // that is not held.
    HandleMove(screen);
    // Cleared before the click or Released goes out, so a handler that asks IsHeld finds the
    // gesture over.
    held = false;
    if (gestureOnUi) {
        if (scrolling) {
            if (ScrollRect* scroll = pressedScroll.Get()) scroll->EndDrag();
        } else if (Button* button = pressedButton.Get(); button && ButtonAt(screen) == button) {
            // Back to rest before the click, which may recolour or remove the button.
            PressButton(nullptr);
            button->Click();
            UiMayHaveChanged();
        }
    } else {
        // A pressed object destroyed in the meantime reads as null, and Send ignores it.
        Send(pressedObject.Get(), PointerCall::Released);
        UiMayHaveChanged();
    }
    pressedObject.Reset();
    PressButton(nullptr);
    pressedScroll.Reset();
    scrolling = false;
    gestureOnUi = false;
}

void PointerInput::PressButton(Button* button) {
    // Pressing the same button again does not first put it back to rest.
    if (Button* old = pressedButton.Get(); old && old != button) old->SetPressed(false);
    pressedButton = button;
    // A button that is not interactable is remembered all the same, but not shown pressed.
    if (button && button->IsInteractable()) button->SetPressed(true);
}

void PointerInput::HandleScroll(Vector2 screen, float steps) {
    position = screen;
    hasPosition = true;
    // The steps go to the scroll view under the pointer, which need not be the one a held gesture
    // is dragging.
    if (ScrollRect* scroll = InSelfOrParents<ScrollRect>(RaycastUi(screen))) scroll->ScrollWheel(steps);
}

void PointerInput::EnterAlong(Vector2 from, Vector2 to) {
    const float distance = (to - from).Length();
    // A spacing of zero would divide by zero below, so one pixel stands in.
    const float spacing = sampleSpacing > 0 ? sampleSpacing : 1;
    // 20 pixels at a spacing of 8 give 3 samples, 2.5 rounded up. A move of no distance still
    // tests its end point.
    const int samples = std::clamp(static_cast<int>(std::ceil(distance / spacing)), 1, kMaxSamples);
    path.from = from;
    path.to = to;
    path.samples = samples;
    path.nearFound = false;
    // The previous event ended at `from`, so sampling begins one step on and finishes at `to`.
    for (int i = 1; i <= samples; ++i) EnterAt(path.Sample(i));
    // Marks the path as over, so that a later press tests all candidates and not those near an old
    // path.
    path.samples = 0;
}

Vector2 PointerInput::Path::Sample(int i) const {
    const float t = static_cast<float>(i) / static_cast<float>(samples);
    return from + (to - from) * t;
}

void PointerInput::FindNearPath() {
    path.nearFound = true;
    path.near.clear();
    Vector2 lo;
    Vector2 hi;
    for (int i = 1; i <= path.samples; ++i) {
        Vector2 world;
        if (!WorldPoint(path.Sample(i), world)) return;
        // The first sample sets both corners; starting from a default point could stretch the span
        // towards it. Samples at (2, 5) and (6, 1) give lo (2, 1) and hi (6, 5).
        lo = i == 1 ? world : Vector2{std::min(lo.x, world.x), std::min(lo.y, world.y)};
        hi = i == 1 ? world : Vector2{std::max(hi.x, world.x), std::max(hi.y, world.y)};
    }
    path.lo = lo;
    path.hi = hi;
    // A box that holds a point between lo and hi reaches into that span on both axes.
    for (const Candidate& c : candidates)
        if (c.box.width > 0 && c.box.height > 0 && hi.x >= c.box.x && lo.x <= c.box.xMax() && hi.y >= c.box.y &&
            lo.y <= c.box.yMax())
            path.near.push_back(&c);
}

GameObject* PointerInput::HitWorld(Vector2 screen) {
    if (!candidatesValid) CollectCandidates();
    // A long path tests its few candidates near it; a point outside the span they were
    // picked for (the camera moved under a handler) tests them all.
    if (path.samples >= kPathSamplesWorthSorting) {
        // One pass over the candidates is paid back by the later samples: 50 samples against 100
        // candidates would otherwise take 5000 box tests.
        if (!path.nearFound) FindNearPath();
        Vector2 world;
        if (!WorldPoint(screen, world)) return nullptr;
        if (world.x >= path.lo.x && world.x <= path.hi.x && world.y >= path.lo.y && world.y <= path.hi.y) {
            TopPick pick(world);
            for (const Candidate* c : path.near) pick.Consider(*c);
            return pick.Best();
        }
    }
    return TopMost(candidates, screen);
}

void PointerInput::EnterAt(Vector2 screen) {
    if (RaycastUi(screen)) {
        overObject.Reset();  // the UI hides the world below it
        return;
    }
    GameObject* hit = HitWorld(screen);
    if (!hit) {
        // Empty space forgets the object, so coming back to it sends Entered again.
        overObject.Reset();
        return;
    }
    // The object is remembered past the release, so a second tap on it sends Pressed without a new
    // Entered.
    if (hit == overObject.Get()) return;
    // Stored before the call, as the handler may destroy the object and `hit` could not be used
    // afterwards.
    overObject = hit;
    Send(hit, PointerCall::Entered);
    UiMayHaveChanged();
}
