#include "platform/core/DrawList.h"

#include "platform/core/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Image.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/Text.h"
#include "platform/core/TextMesh.h"

#include <algorithm>
#include <cstdint>

namespace {

struct WorldEntry {
    DrawItem item;
    std::uint64_t serial;
};

void CollectWorld(std::vector<DrawItem>& out) {
    Engine& engine = Engine::Get();
    std::vector<WorldEntry> world;
    for (SpriteRenderer* r : engine.FindObjectsOfType<SpriteRenderer>()) {
        if (!r->Enabled() || !r->visible || r->sprite.Empty()) continue;
        const Transform& t = r->GetTransform();
        const Vector3 scale = t.LossyScale();
        DrawItem item;
        item.kind = DrawKind::Sprite;
        item.object = &r->Object();
        item.objectName = r->Object().name;
        item.sprite = r->sprite.name;
        item.color = r->color;
        item.sortingOrder = r->sortingOrder;
        item.worldPosition = t.Position();
        item.worldSize = {r->sprite.size.x * scale.x, r->sprite.size.y * scale.y};
        item.rotation = t.Rotation();
        world.push_back({item, r->Object().Serial()});
    }
    for (TextMesh* m : engine.FindObjectsOfType<TextMesh>()) {
        if (!m->Enabled() || m->text.empty()) continue;
        const Transform& t = m->GetTransform();
        DrawItem item;
        item.kind = DrawKind::WorldText;
        item.object = &m->Object();
        item.objectName = m->Object().name;
        item.text = m->text;
        item.color = m->color;
        item.sortingOrder = m->sortingOrder;
        item.worldPosition = t.Position();
        item.worldSize = t.LossyScale().XY();
        item.rotation = t.Rotation();
        item.fontSize = m->fontSize;
        item.characterSize = m->characterSize;
        world.push_back({item, m->Object().Serial()});
    }
    std::stable_sort(world.begin(), world.end(), [](const WorldEntry& a, const WorldEntry& b) {
        if (a.item.sortingOrder != b.item.sortingOrder) return a.item.sortingOrder < b.item.sortingOrder;
        return a.serial < b.serial;
    });
    for (auto& e : world) out.push_back(std::move(e.item));
}

void CollectUi(std::vector<DrawItem>& out) {
    Canvas::Walk([&](const UiNode& node) {
        auto base = [&](DrawKind kind, const Graphic& g) {
            DrawItem item;
            item.kind = kind;
            item.object = node.object;
            item.objectName = node.object->name;
            item.color = g.color;
            item.color.a *= node.alpha;
            item.material = g.material;
            item.sortingOrder = node.canvas->sortingOrder;
            item.screenRect = node.canvas->CanvasToScreen(node.rect);
            item.screenClip = node.canvas->CanvasToScreen(node.clip);
            const float s = node.canvas->ScaleFactor();
            item.pixelScale = {node.scale.x * s, node.scale.y * s};
            return item;
        };
        for (const Graphic* g : node.object->GetComponents<Graphic>()) {
            if (!g->Enabled()) continue;
            if (const auto* image = dynamic_cast<const Image*>(g)) {
                DrawItem item = base(DrawKind::UiImage, *image);
                item.sprite = image->sprite.name;
                item.fillAmount = image->fillAmount;
                item.preserveAspect = image->preserveAspect;
                out.push_back(std::move(item));
            } else if (const auto* text = dynamic_cast<const Text*>(g)) {
                DrawItem item = base(DrawKind::UiText, *text);
                item.text = text->text;
                item.fontSize = text->fontSize;
                item.alignment = text->alignment;
                item.bold = text->bold;
                out.push_back(std::move(item));
            }
        }
    });
}

}  // namespace

std::vector<DrawItem> DrawList::Collect() {
    std::vector<DrawItem> items;
    if (!Engine::TryGet()) return items;
    CollectWorld(items);
    CollectUi(items);
    return items;
}
