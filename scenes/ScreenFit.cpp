/*
 * Reruns a screen's layout function when its canvas size or state value differs from the last one
 * fitted. Start forces a first fit through Refit, and Update then repeats the cheap comparison.
 * UpdateDue makes a matching comparison without changing anything, so a test added to one belongs
 * in the other too. FitDialog stands apart and uses none of the component's fields.
 */
#include "scenes/ScreenFit.h"

#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"

#include <algorithm>
#include <limits>

namespace {
constexpr Vector2 kPortrait{1080, 1920};
constexpr Vector2 kLandscape{1920, 1080};
constexpr float kDialogMargin = 40;
}  // namespace

void ScreenFit::Start() { Refit(); }

void ScreenFit::Update() { FitIfChanged(); }

double ScreenFit::UpdateDue() const {
    const Canvas* c = canvas.Get();
    if (!c) return std::numeric_limits<double>::infinity();
    const bool landscape = Landscape(Camera::ScreenWidth(), Camera::ScreenHeight());
    const Vector2 reference = landscape ? kLandscape : kPortrait;
    // A canvas still in another mode or on the other orientation's reference is due at once, since
    // FitIfChanged has yet to set it.
    if (c->screenMatch != Canvas::ScreenMatch::Expand || c->referenceResolution.x != reference.x ||
        c->referenceResolution.y != reference.y)
        return 0;
    const Vector2 size = c->Size();
    const bool same = size.x == fittedSize.x && size.y == fittedSize.y && (state ? state() : 0) == fittedState;
    return same ? std::numeric_limits<double>::infinity() : 0;
}

void ScreenFit::FitIfChanged() {
    Canvas* c = canvas.Get();
    if (!c) return;
    const int width = Camera::ScreenWidth();
    const int height = Camera::ScreenHeight();
    const bool landscape = Landscape(width, height);
    // Mode and reference are set before Size() is read, because the canvas size depends on both.
    c->screenMatch = Canvas::ScreenMatch::Expand;
    c->referenceResolution = landscape ? kLandscape : kPortrait;
    const int now = state ? state() : 0;
    // Every frame asks: in the Expand mode the canvas size follows from the screen's alone.
    if (width == fittedScreenWidth && height == fittedScreenHeight && now == fittedState) return;
    fittedScreenWidth = width;
    fittedScreenHeight = height;
    const Vector2 size = c->Size();
    // A window can change its pixel size and keep the same canvas size; the layout is then still
    // right and is not rerun.
    if (size.x == fittedSize.x && size.y == fittedSize.y && now == fittedState) return;
    fittedSize = size;
    fittedState = now;
    if (layout) layout(Shape{size, landscape});
}

void ScreenFit::Refit() {
    // A size and width of -1 match no real window, so both early returns in FitIfChanged fail and
    // the layout runs even when the state is unchanged.
    fittedSize = {-1, -1};
    fittedScreenWidth = -1;
    FitIfChanged();
}

void ScreenFit::FitDialog(GameObject& root, Vector2 boxSize, Vector2 canvasSize) {
    // The margin is the total over both sides, and the 1 keeps small boxes from growing. A box of
    // 860 x 1120 on a 1920 x 1080 canvas gives min(1, 1880 / 860, 1040 / 1120), about 0.929.
    const float s = std::min({1.0f, (canvasSize.x - kDialogMargin) / boxSize.x, (canvasSize.y - kDialogMargin) / boxSize.y});
    root.GetTransform().localScale = Vector3(s, s, 1);
    // The root scales about its centre; its shade is widened by as much to stay full screen.
    if (Transform* shade = root.GetTransform().Find("Shade"))
        if (auto* rect = shade->GetGameObject()->GetComponent<RectTransform>()) {
            // The shade must measure canvas / s before scaling, so each side gains half of the
            // difference. With s about 0.929 and a height of 1080, that is about 41.5 units at the
            // top and at the bottom.
            const float growX = canvasSize.x * (1 / s - 1) * 0.5f;
            const float growY = canvasSize.y * (1 / s - 1) * 0.5f;
            rect->Stretch(-growX, -growY, -growX, -growY);
        }
}
