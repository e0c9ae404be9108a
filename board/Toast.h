#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

#include <vector>

class TextMesh;

// The floating score of a cleared piece: drifts up, shrinks a little, gone after 0.7 s.
class Toast : public Component {
public:
    float speed = 0.1f;
    Ref<TextMesh> text;

    void Start() override;
    void Update() override;

private:
    Vector3 targetPositino;
    Vector3 targetScale;
    Vector3 baseScale;
    float age = 0;
    // The outline's copies, found once: every popup fades them every frame.
    std::vector<Ref<TextMesh>> rims;
};
