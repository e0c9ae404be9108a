/*
 * Builds the flat list of what a frame draws. Collect takes the drawable sprites and texts from
 * the component registries, sorts them through small keys, then appends the UI in the order the
 * canvas walk yields it, so UI items come after world items. Refresh makes one world item again in
 * place, with the same Drawn tests and fill functions as Collect, so both agree on what is drawn
 * and how its item looks.
 */
#include "platform/core/DrawList.h"

#include "platform/core/Canvas.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Image.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/Text.h"
#include "platform/core/TextMesh.h"

#include <algorithm>
#include <cstdint>

namespace {

// Where a world item goes in the drawing order; the items themselves are big, so the
// sort moves these and each item is moved once, into its place.
struct WorldKey {
    int sortingOrder;
    std::uint64_t serial;
    std::size_t index;  // into the collected items; keeps equal keys in collection order
};

// Live, enabled and on an object shown in the hierarchy.
bool Shown(const Component& c) { return !c.IsDestroyed() && c.Enabled() && c.Object().ActiveInHierarchy(); }

// A hidden renderer or an empty sprite gives no item at all, so Refresh must report failure when
// this turns false.
bool Drawn(const SpriteRenderer& r) { return Shown(r) && r.visible && !r.sprite.Empty(); }
bool Drawn(const TextMesh& m) { return Shown(m) && !m.text.empty(); }

// Fills every field a world sprite sets, so that an item made again over an old one
// equals one collected afresh.
void SpriteItem(const SpriteRenderer& r, DrawItem& item) {
    const Transform& t = r.GetTransform();
    const Vector3 scale = t.LossyScale();
    item.kind = DrawKind::Sprite;
    item.object = &r.Object();
    item.objectName = r.Object().name;
    item.sprite = r.sprite.name;
    item.color = r.color;
    item.sortingOrder = r.sortingOrder;
    item.worldPosition = t.Position();
    // The sign of the scale stays in the size: a 2 by 1 sprite scaled by (-3, 2) gets (-6, 2).
    item.worldSize = {r.sprite.size.x * scale.x, r.sprite.size.y * scale.y};
    item.rotation = t.Rotation();
}

void TextItem(const TextMesh& m, DrawItem& item) {
    const Transform& t = m.GetTransform();
    item.kind = DrawKind::WorldText;
    item.object = &m.Object();
    item.objectName = m.Object().name;
    item.text = m.text;
    item.color = m.color;
    item.sortingOrder = m.sortingOrder;
    item.worldPosition = t.Position();
    // No text extent is measured here; the field carries just the object's scale.
    item.worldSize = t.LossyScale().XY();
    item.rotation = t.Rotation();
    item.fontSize = m.fontSize;
    item.characterSize = m.characterSize;
    item.bold = m.bold;
}

// The one component of type T on the object, or nullptr when it has none or several.
template <class T>
const T* OnlyOne(const GameObject& object) {
    const T* found = nullptr;
    for (const auto& c : object.Components()) {
        // Disabled components count as well: an item names just its object, so with two candidates
        // it could not be told which one it was made from.
        const T* t = c->IsDestroyed() ? nullptr : ComponentCast<T>(c.get());
        if (!t) continue;
        if (found) return nullptr;
        found = t;
    }
    return found;
}

void CollectWorld(std::vector<DrawItem>& out) {
    std::vector<DrawItem> world;
    std::vector<WorldKey> keys;
    for (SpriteRenderer* r : ComponentRegistry<SpriteRenderer>::All()) {
        if (!Drawn(*r)) continue;
        DrawItem item;
        SpriteItem(*r, item);
        // world.size() is read before the push below, so it is the index this item is about to
        // get.
        keys.push_back({item.sortingOrder, r->Object().Serial(), world.size()});
        world.push_back(std::move(item));
    }
    for (TextMesh* m : ComponentRegistry<TextMesh>::All()) {
        if (!Drawn(*m)) continue;
        DrawItem item;
        TextItem(*m, item);
        keys.push_back({item.sortingOrder, m->Object().Serial(), world.size()});
        world.push_back(std::move(item));
    }
    // Serials belong to objects, so a sprite and a text on one object can tie; the index then puts
    // the sprite first, as sprites are collected first. Keys (order 1, serial 4), (0, 9), (0, 7)
    // come out as serials 7, 9, 4.
    std::sort(keys.begin(), keys.end(), [](const WorldKey& a, const WorldKey& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.serial != b.serial) return a.serial < b.serial;
        return a.index < b.index;
    });
    out.reserve(out.size() + world.size());
    // Each index occurs in one key, so no item is moved from twice.
    for (const WorldKey& k : keys) out.push_back(std::move(world[k.index]));
}

void CollectUi(std::vector<DrawItem>& out) {
    Canvas::Walk([&](const UiNode& node) {
        auto base = [&](DrawKind kind, const Graphic& g) {
            DrawItem item;
            item.kind = kind;
            item.object = node.object;
            item.objectName = node.object->name;
            item.color = g.color;
            // A graphic with alpha 0.5 on a node with alpha 0.5 is drawn at 0.25.
            item.color.a *= node.alpha;
            item.material = g.material;
            item.sortingOrder = node.canvas->sortingOrder;
            item.screenRect = node.canvas->CanvasToScreen(node.rect);
            item.screenClip = node.canvas->CanvasToScreen(node.clip);
            const float s = node.canvas->ScaleFactor();
            item.pixelScale = {node.scale.x * s, node.scale.y * s};
            return item;
        };
        for (const auto& component : node.object->Components()) {
            const Graphic* g = component->IsDestroyed() ? nullptr : ComponentCast<Graphic>(component.get());
            if (!g || !g->Enabled()) continue;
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

bool DrawList::Refresh(DrawItem& item) {
    if (!item.object) return false;
    const int order = item.sortingOrder;
    if (item.kind == DrawKind::Sprite) {
        const SpriteRenderer* r = OnlyOne<SpriteRenderer>(*item.object);
        if (!r || !Drawn(*r)) return false;
        SpriteItem(*r, item);
    } else if (item.kind == DrawKind::WorldText) {
        const TextMesh* m = OnlyOne<TextMesh>(*item.object);
        if (!m || !Drawn(*m)) return false;
        TextItem(*m, item);
    } else {
        // Alpha, clip and screen place of a UI item come from the canvas walk, so the object alone
        // is not enough.
        return false;
    }
    // A changed order means another place in the list. The item is already rewritten by then, so
    // after false the caller has to collect again.
    return item.sortingOrder == order;
}
