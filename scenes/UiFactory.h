#pragma once

#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/core/Text.h"
#include "platform/core/Vector2.h"

#include <functional>
#include <string>

class Button;
class GameObject;
class Image;
class RectTransform;
class Transform;

// Builds UI elements in code, in canvas units of the 1080 x 1920 reference canvas.
// An anchor is one point of the parent's rect (0,0 bottom-left .. 1,1 top-right); the
// element's pivot sits on it, moved by `position`.
class UiFactory {
public:
    // A click action with the name of the handler it calls ("Class.Method").
    struct Action {
        std::function<void()> run;
        std::string binding;
        Action() = default;
        Action(std::nullptr_t) {}
        Action(std::function<void()> run_, std::string binding_ = "") : run(std::move(run_)), binding(std::move(binding_)) {}
    };

    static constexpr Vector2 kTopLeft{0, 1};
    static constexpr Vector2 kTop{0.5f, 1};
    static constexpr Vector2 kTopRight{1, 1};
    static constexpr Vector2 kLeft{0, 0.5f};
    static constexpr Vector2 kCenter{0.5f, 0.5f};
    static constexpr Vector2 kRight{1, 0.5f};
    static constexpr Vector2 kBottomLeft{0, 0};
    static constexpr Vector2 kBottom{0.5f, 0};
    static constexpr Vector2 kBottomRight{1, 0};

    // A root canvas at the reference resolution, drawn at `sortingOrder`.
    static GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0);

    // An empty element of the given size, its pivot on `anchor` (pivot defaults to it).
    static GameObject* Node(Transform& parent, const std::string& name, Vector2 anchor, Vector2 size,
                            Vector2 position = {});
    static GameObject* Node(Transform& parent, const std::string& name, Vector2 anchor, Vector2 pivot, Vector2 size,
                            Vector2 position);
    // An element that fills its parent, inset by the margins.
    static GameObject* Fill(Transform& parent, const std::string& name, float left = 0, float bottom = 0,
                            float right = 0, float top = 0);

    static Image* AddImage(GameObject& object, const std::string& sprite, Color color = Color::White(),
                           bool raycastTarget = false);
    static Image* MakeImage(Transform& parent, const std::string& name, const std::string& sprite, Vector2 anchor,
                            Vector2 size, Vector2 position = {}, Color color = Color::White());
    static Text* AddText(GameObject& object, const std::string& text, int fontSize, Color color = Color::White(),
                         TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = false);
    static Text* MakeText(Transform& parent, const std::string& name, const std::string& text, int fontSize,
                          Vector2 anchor, Vector2 size, Vector2 position = {}, Color color = Color::White(),
                          TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = false);
    // A button drawn with `sprite`; the action runs on click.
    static Button* MakeButton(Transform& parent, const std::string& name, const std::string& sprite, Vector2 anchor,
                              Vector2 size, Vector2 position, Action action);
    // A full-screen shade that also keeps the pointer from what lies below it.
    static Image* MakeShade(Transform& parent, const std::string& name, float alpha = 0.6f);

    static RectTransform* RectOf(GameObject& object);
    // Moves an element: its anchor and pivot on `anchor`, offset by `position`, scaled.
    static void Place(GameObject* object, Vector2 anchor, Vector2 position, float scale = 1);

    // A click action that calls a component's method while the component lives.
    template <class T>
    static Action Bind(T* target, void (T::*method)(), const std::string& binding) {
        Ref<T> ref(target);
        return Action(
            [ref, method] {
                if (T* t = ref.Get()) (t->*method)();
            },
            binding);
    }
    // Adds the action to a button made elsewhere.
    static void Attach(Button& button, Action action);
};
