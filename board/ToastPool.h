#pragma once

#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

#include <cstddef>
#include <vector>

class GameObject;
class Toast;

// Score popups kept for the next clear once their time is up: a cascade shows hundreds,
// and each is five objects with six components.
//
// A new popup draws over every one still showing, as a freshly made one would: only
// popups made after all of those are reused (objects at one sorting order draw in the
// order they were made).
class ToastPool {
public:
    // A popup of the template at a world position, showing for its whole life.
    GameObject* Show(const Prefab& prefab, Vector3 at);

private:
    std::vector<Ref<Toast>> popups;
    std::size_t top = 0;  // popups from here on have ended
};
