#pragma once

// Pointer events for an object: implement on a component of an object that has a
// hit shape (a BoxCollider2D, else its own or a direct child's SpriteRenderer). A press on an object the
// pointer is not over yet sends Entered and then Pressed; a drag across objects sends Entered to each one crossed; Released goes
// to the object that was pressed. PointerInput.h has the full rules.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerEntered() {}
    virtual void OnPointerPressed() {}
    virtual void OnPointerReleased() {}
};
