#pragma once

#include "platform/core/Rect.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

#include <vector>

class Button;
class GameObject;
class ScrollRect;

// The one pointer (a finger or the mouse) in screen pixels, origin bottom-left.
// The backend feeds presses, moves, releases and wheel steps at any time; they are
// handled in order in the frame's pointer phase (Process).
//
// UI comes first: a press that hits a UI element (Canvas::Raycast) belongs to the UI
// for the whole gesture and the world hears nothing of it. A button is clicked when
// the press is released over the same button; moving further than dragThreshold turns
// the press into a drag of the scroll view under it, which cancels the click.
//
// Otherwise the world gets the gesture. An object takes the pointer when one of its
// enabled components implements PointerHandler and its hit box (its BoxCollider2D, else
// its own shown SpriteRenderer's sprite box, else that of the first active direct child
// with a shown sprite) contains the point seen through
// Camera::Main(); the top-most wins (higher sorting order, then the later created).
//   press:    Entered (when the pointer arrives over a new object), then Pressed;
//   moving while held: Entered for every object the path crosses, in order (the path is
//             sampled every sampleSpacing pixels, so a fast swipe misses no piece);
//             UI above the world hides what is below it;
//   release:  Released to the pressed object, wherever the pointer is.
// A press after a release counts as arriving anew, so tapping one piece and then its
// neighbour sends Entered to the neighbour.
class PointerInput {
public:
    PointerInput();
    ~PointerInput();
    PointerInput(const PointerInput&) = delete;
    PointerInput& operator=(const PointerInput&) = delete;

    // The input the backend installed last; nullptr when none.
    static PointerInput* Current();
    // Whether the pointer's current position is over a UI element that takes it.
    static bool IsPointerOverUI();

    void Press(Vector2 screen);
    void Move(Vector2 screen);
    void Release(Vector2 screen);
    void Scroll(Vector2 screen, float steps);

    // The pointer phase: updates the layouts, then handles the queued events.
    void Process();

    bool IsHeld() const { return held; }
    // Events waiting for the next pointer phase.
    bool Pending() const { return !queue.empty(); }
    Vector2 Position() const { return position; }
    bool HasPosition() const { return hasPosition; }

    // The object whose handler would take the pointer at the screen point (ignores UI).
    static GameObject* RaycastWorld(Vector2 screen);
    // The button a press at the point would hit, or nullptr (also when UI that is not a
    // button is on top).
    static Button* ButtonAt(Vector2 screen);
    // ButtonAt for each point, with one walk of the UI for all of them.
    static std::vector<Button*> ButtonsAt(const std::vector<Vector2>& screens);

    float dragThreshold = 10;  // pixels
    float sampleSpacing = 8;   // pixels

private:
    enum class Kind { Press, Move, Release, Scroll };
    struct Event {
        Kind kind;
        Vector2 position;
        float steps;
    };
    struct Candidate;

    void HandlePress(Vector2 screen);
    void HandleMove(Vector2 screen);
    void HandleRelease(Vector2 screen);
    void HandleScroll(Vector2 screen, float steps);
    void EnterAlong(Vector2 from, Vector2 to);
    void EnterAt(Vector2 screen);
    // The object under the point (UI aside), from the candidates near the path being sampled.
    GameObject* HitWorld(Vector2 screen);
    void FindNearPath();
    void CollectCandidates();
    static void Gather(std::vector<Candidate>& out);
    // While events are processed the UI stands still between handler calls, so one walk
    // of the canvases serves every hit test until a handler has run.
    GameObject* RaycastUi(Vector2 screen);
    void UiMayHaveChanged() { uiHitsValid = false; }
    struct UiHit {
        const class Canvas* canvas;
        Rect rect;
        Rect clip;
        GameObject* object;
    };

    std::vector<Event> queue;
    std::vector<Candidate> candidates;
    bool candidatesValid = false;
    // The held pointer's path being sampled (samples 0: none), and the candidates whose
    // boxes reach into the world span [lo, hi] of its points, found at its first world test.
    struct Path {
        Vector2 from;
        Vector2 to;
        int samples = 0;
        bool nearFound = false;
        Vector2 lo;
        Vector2 hi;
        std::vector<const Candidate*> near;
        Vector2 Sample(int i) const;
    };
    Path path;
    std::vector<UiHit> uiHits;
    bool uiHitsValid = false;
    bool processing = false;
    PointerInput* previous = nullptr;

    Vector2 position;
    bool hasPosition = false;
    bool held = false;
    bool gestureOnUi = false;
    Vector2 pressPosition;
    Ref<GameObject> pressedObject;
    Ref<GameObject> overObject;
    Ref<Button> pressedButton;
    // The button held under the pointer (or none), shown pressed.
    void PressButton(Button* button);
    Ref<ScrollRect> pressedScroll;
    bool scrolling = false;
};
