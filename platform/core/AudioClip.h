#pragma once

#include <string>

// A sound by name; the backend makes or loads the samples for it.
struct AudioClip {
    std::string name;
    float length = 0;  // seconds

    bool Empty() const { return name.empty(); }
    bool operator==(const AudioClip&) const = default;
};
