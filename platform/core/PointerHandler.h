#pragma once

// Pointer events for an object: implement on a component of an object that has a
// hit shape (a SpriteRenderer or a Collider). A press and drag across objects sends
// Entered to each one crossed; Released goes to the object that was pressed.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerEntered() {}
    virtual void OnPointerPressed() {}
    virtual void OnPointerReleased() {}
};
