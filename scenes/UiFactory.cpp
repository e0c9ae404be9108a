/*
 * Creates canvas objects and UI elements and sets their rects, images, labels and click handlers.
 * The Make functions work in two steps: Node creates the object with its rect, then an Add
 * function puts the visible component on it. That order matters for images, which take their
 * sprite size from the rect. Buttons add a third step, Attach, which can also be called later for
 * a button that was made without an action. Place moves an existing element, for layouts that
 * change with the screen.
 */
#include "scenes/UiFactory.h"

#include "platform/core/Button.h"
#include "platform/core/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Image.h"
#include "platform/core/RectTransform.h"

GameObject* UiFactory::MakeCanvas(const std::string& name, int sortingOrder) {
    GameObject* object = Engine::Get().CreateObject(name);
    auto* canvas = object->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    // This is the portrait reference; a ScreenFit on the canvas replaces it when the screen is
    // wide.
    canvas->referenceResolution = {1080, 1920};
    return object;
}

GameObject* UiFactory::Node(Transform& parent, const std::string& name, Vector2 anchor, Vector2 size,
                            Vector2 position) {
    // The anchor doubles as the pivot, so an element at kTopRight is positioned by its own top
    // right corner.
    return Node(parent, name, anchor, anchor, size, position);
}

GameObject* UiFactory::Node(Transform& parent, const std::string& name, Vector2 anchor, Vector2 pivot, Vector2 size,
                            Vector2 position) {
    GameObject* object = Engine::Get().CreateObject(name, &parent);
    auto* rect = object->AddComponent<RectTransform>();
    // Both anchors lie on one point, so the rect does not stretch with its parent and sizeDelta is
    // the element's full size.
    rect->anchorMin = anchor;
    rect->anchorMax = anchor;
    rect->pivot = pivot;
    rect->sizeDelta = size;
    rect->anchoredPosition = position;
    return object;
}

GameObject* UiFactory::Fill(Transform& parent, const std::string& name, float left, float bottom, float right,
                            float top) {
    GameObject* object = Engine::Get().CreateObject(name, &parent);
    object->AddComponent<RectTransform>()->Stretch(left, bottom, right, top);
    return object;
}

Image* UiFactory::AddImage(GameObject& object, const std::string& sprite, Color color, bool raycastTarget) {
    auto* image = object.AddComponent<Image>();
    // An object without a RectTransform gets a sprite of 1 x 1. The size is copied once, so a
    // later change to the rect does not reach the sprite.
    Vector2 size{1, 1};
    if (auto* rect = object.GetComponent<RectTransform>()) size = rect->sizeDelta;
    image->sprite = Sprite{sprite, size};
    image->color = color;
    image->raycastTarget = raycastTarget;
    return image;
}

Image* UiFactory::MakeImage(Transform& parent, const std::string& name, const std::string& sprite, Vector2 anchor,
                            Vector2 size, Vector2 position, Color color) {
    return AddImage(*Node(parent, name, anchor, size, position), sprite, color);
}

Text* UiFactory::AddText(GameObject& object, const std::string& text, int fontSize, Color color,
                         TextAnchor alignment, bool bold) {
    auto* label = object.AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    label->bold = bold;
    label->raycastTarget = false;  // labels never swallow a press meant for their button
    return label;
}

Text* UiFactory::MakeText(Transform& parent, const std::string& name, const std::string& text, int fontSize,
                          Vector2 anchor, Vector2 size, Vector2 position, Color color, TextAnchor alignment,
                          bool bold) {
    return AddText(*Node(parent, name, anchor, size, position), text, fontSize, color, alignment, bold);
}

Button* UiFactory::MakeButton(Transform& parent, const std::string& name, const std::string& sprite, Vector2 anchor,
                              Vector2 size, Vector2 position, Action action) {
    GameObject* object = Node(parent, name, anchor, size, position);
    // The image is a raycast target, unlike the default in AddImage, because the button needs
    // something that catches the press.
    AddImage(*object, sprite, Color::White(), true);
    auto* button = object->AddComponent<Button>();
    Attach(*button, std::move(action));
    return button;
}

void UiFactory::Attach(Button& button, Action action) {
    // An action without a function leaves the button as it is, which is how a null action produces
    // an unbound button.
    if (!action.run) return;
    // Handlers add up: attaching a second action keeps the first. The binding holds a single name,
    // so the latest non-empty one replaces the earlier.
    button.onClick.push_back(std::move(action.run));
    if (!action.binding.empty()) button.binding = std::move(action.binding);
}

Image* UiFactory::MakeShade(Transform& parent, const std::string& name, float alpha) {
    GameObject* object = Fill(parent, name);
    // The shade is black at the given alpha, and as a raycast target it catches presses across the
    // parent's whole area.
    return AddImage(*object, "dim", Color{0, 0, 0, alpha}, true);
}

RectTransform* UiFactory::RectOf(GameObject& object) { return object.GetComponent<RectTransform>(); }

void UiFactory::Place(GameObject* object, Vector2 anchor, Vector2 position, float scale) {
    // A null object or one without a RectTransform is skipped, so layouts can pass Ref::Get()
    // results unchecked.
    RectTransform* rect = object ? RectOf(*object) : nullptr;
    if (!rect) return;
    rect->anchorMin = anchor;
    rect->anchorMax = anchor;
    // The pivot moves along with the anchor, replacing any separate pivot given to Node. With
    // kBottom and {-260, 240}, the element's bottom centre sits 260 units left of the parent's
    // middle and 240 above its lower edge.
    rect->pivot = anchor;
    rect->anchoredPosition = position;
    // Scaling works about the pivot just set, so an element placed at kTop keeps its top edge in
    // place while it shrinks. Its sizeDelta is unchanged.
    object->GetTransform().localScale = Vector3(scale, scale, 1);
}
