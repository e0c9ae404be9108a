#pragma once

#include <functional>
#include <memory>
#include <string>

class GameObject;

// A template: a named builder that adds components and children to a fresh object
// and sets their template fields. The components wake up after the builder returns.
struct Prefab {
    std::string name;
    std::function<void(GameObject&)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};
