/*
 * Draws text with a dark rim by placing four copies of it, shifted diagonally, behind a filled
 * one. Add builds the meshes and SetText writes the same string to all of them. Text set only on
 * the mesh Add returns would leave the rim unchanged.
 */
#include "board/OutlinedText.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TextMesh.h"

namespace {
constexpr Color kRim = Color::Rgb(28, 40, 80);
constexpr float kRimWidth = 0.03f;  // world units
constexpr const char* kRimName = "Rim";
}  // namespace

TextMesh* OutlinedText::Add(GameObject& root, float characterSize, int fontSize, Color fill, int sortingOrder) {
    const float offsets[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (const auto& o : offsets) {
        GameObject* rim = Engine::Get().CreateObject(kRimName, &root.GetTransform());
        // The corner (-1, 1) becomes an offset of (-0.03, 0.03) from the root.
        rim->GetTransform().localPosition = Vector3(o[0] * kRimWidth, o[1] * kRimWidth, 0);
        auto* mesh = rim->AddComponent<TextMesh>();
        mesh->characterSize = characterSize;
        mesh->fontSize = fontSize;
        mesh->bold = true;
        mesh->color = kRim;
        // One order lower, so that the fill covers the rim copies.
        mesh->sortingOrder = sortingOrder - 1;
    }
    auto* mesh = root.AddComponent<TextMesh>();
    mesh->characterSize = characterSize;
    mesh->fontSize = fontSize;
    mesh->bold = true;
    mesh->color = fill;
    mesh->sortingOrder = sortingOrder;
    return mesh;
}

void OutlinedText::SetText(GameObject& root, const std::string& text) {
    if (auto* mesh = root.GetComponent<TextMesh>()) mesh->text = text;
    // Rim copies are recognised by name among the direct children, so other children keep their
    // text.
    for (Transform* child : root.GetTransform().Children())
        if (child->GetGameObject()->name == kRimName)
            if (auto* mesh = child->GetGameObject()->GetComponent<TextMesh>()) mesh->text = text;
}
