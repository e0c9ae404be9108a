#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/core/Vector3.h"

#include <cstdint>
#include <vector>

class TextMesh;

// The floating score of a cleared piece: drifts up, shrinks a little, gone after 0.7 s.
// A popup the board keeps for reuse hides when its time is up instead of going.
class Toast : public Component {
public:
    float speed = 0.1f;
    Ref<TextMesh> text;

    void Start() override;
    void Update() override;

    // Hide when done rather than be destroyed (before the first frame).
    void KeepWhenDone() { keepWhenDone = true; }
    // A kept popup shows again at a world position, as if just made there: it starts
    // with the next frame, and its text is set by the caller.
    void ShowAgain(Vector3 at);
    bool Showing() const { return showing; }

private:
    void Begin();
    Sequence LiveOut();

    Vector3 targetPositino;
    Vector3 targetScale;
    Vector3 baseScale;
    float age = 0;
    float shownFade = -1;  // the alpha last given to the label, -1 before its first frame
    // The outline's copies, found once a life: every popup fades them every frame.
    std::vector<Ref<TextMesh>> rims;
    // Colours as made, for the next life of a kept popup.
    Color textColor;
    std::vector<Color> rimColors;
    bool coloursKept = false;
    bool keepWhenDone = false;
    bool showing = true;
    bool begun = false;
    std::uint64_t firstFrame = 0;
};
