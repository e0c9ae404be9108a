#include "level_ui/TargetGlass.h"

#include "model/Audio.h"
#include "levels/LevelBubble.h"
#include "board/Inventory.h"
#include "platform/core/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Image.h"
#include "platform/core/Log.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Text.h"

#include <algorithm>
#include <limits>
#include <map>
#include <string>

Ref<TargetGlass> TargetGlass::instance;

namespace {
const std::vector<Sprite>* GlassPictures(ColorType color) {
    Inventory* inventory = Inventory::Instance();
    if (!inventory || !inventory->glassColorDatabase) return nullptr;
    for (const GlassSprite& entry : inventory->glassColorDatabase->spriteList)
        if (entry.color == color) return &entry.sprite;
    return nullptr;
}

// Where an element's pivot is on the screen, in pixels; entries added this frame
// are laid out first.
Vector3 ScreenPositionOf(const GameObject& object) {
    Canvas::ForceUpdateCanvases();
    if (auto* rect = object.GetComponent<RectTransform>()) return rect->ScreenPosition();
    return object.GetTransform().Position();
}

int Left(const std::vector<BubbleCount>& list, ColorType color) {
    for (const BubbleCount& b : list)
        if (b.colorType == color) return b.count;
    return 0;  // the colour is complete
}
}  // namespace

TargetGlass* TargetGlass::Instance() { return instance.Get(); }

void TargetGlass::Awake() {
    instance = this;
    Register(this);
}

void TargetGlass::Start() {
    GameObject* levelObject = Engine::Get().FindWithTag("Level");
    level = levelObject ? levelObject->GetComponent<LevelBubble>() : nullptr;
}

void TargetGlass::AddAll(const std::vector<BubbleCount>& list) {
    lastList = list;
    filled = true;
    Redraw();
}

void TargetGlass::PieceOnItsWay(ColorType color, GameObject& piece) {
    flights.push_back({color, Ref<GameObject>(&piece)});
    // A panel the goal never filled keeps the glasses it has.
    if (filled) Redraw();
}

int TargetGlass::InFlight(ColorType color) const {
    int n = 0;
    for (const Flight& f : flights) n += f.color == color ? 1 : 0;
    return n;
}

double TargetGlass::UpdateDue() const { return flights.empty() ? std::numeric_limits<double>::infinity() : 0; }

void TargetGlass::Update() {
    // A flying piece is gone when it has reached its glass.
    const auto landed = std::remove_if(flights.begin(), flights.end(), [](const Flight& f) { return !f.piece; });
    if (landed == flights.end()) return;
    flights.erase(landed, flights.end());
    if (Audio* audio = Audio::Instance()) audio->Glass();
    if (filled) Redraw();
}

void TargetGlass::Redraw() {
    const std::vector<BubbleCount>& list = lastList;
    if (!container || !level) {
        Log::Warning("TargetGlass: no container or no glass goal");
        return;
    }
    Transform& parent = container->GetTransform();
    // Unwatched, the fill levels are for nobody: the glasses made first stay where the
    // pieces fly to, and are not made again at every change.
    if (!Engine::Get().Watched() && parent.ChildCount() == static_cast<int>(level->bubbleCount.size())) return;
    const std::vector<Transform*> old = parent.Children();
    for (Transform* child : old) Engine::Get().Destroy(child->GetGameObject());

    // The list counts what is left of a colour over all its entries; what has been
    // collected fills the entries of that colour in order, each up to its own count.
    std::map<ColorType, int> collected;
    for (const BubbleCount& item : level->bubbleCount) collected[item.colorType] += std::max(item.count, 0);
    // A piece still flying to its glass is not in it yet.
    for (auto& [color, total] : collected) total = std::max(total - Left(list, color) - InFlight(color), 0);

    for (const BubbleCount& item : level->bubbleCount) {
        GameObject* entry = Engine::Get().Instantiate(targetItemPrefab);
        const int filled = std::clamp(collected[item.colorType], 0, std::max(item.count, 0));
        collected[item.colorType] -= filled;
        auto* glass = entry->GetComponent<TargetGlassScript>();
        const std::vector<Sprite>* pictures = GlassPictures(item.colorType);
        if (glass && item.count > 0) {
            if (pictures && !pictures->empty()) {
                const int n = static_cast<int>(pictures->size());
                const int k = std::clamp(n * filled / item.count, 0, n);
                if (glass->targetItemImage) glass->targetItemImage->sprite = (*pictures)[k < 1 ? 0 : static_cast<std::size_t>(k - 1)];
            } else {
                Log::Warning("TargetGlass: no glass pictures for " + ToString(item.colorType));
            }
            if (glass->perCompText) glass->perCompText->text = std::to_string(filled * 100 / item.count) + "%";
            if (glass->countText)
                glass->countText->text = std::to_string(filled) + " / " + std::to_string(item.count);
        }
        entry->GetTransform().SetParent(&parent);
        entry->GetTransform().localScale = Vector3(0.7f, 0.7f, 0.7f);
    }
}

Vector3 TargetGlass::getGlassPos(ColorType colorType) const {
    if (!container) return {};
    int index = 0;
    if (level) {
        const auto& goals = level->bubbleCount;
        for (std::size_t i = 0; i < goals.size(); ++i)
            if (goals[i].colorType == colorType) {
                index = static_cast<int>(i);
                break;
            }
    }
    const Transform& parent = container->GetTransform();
    if (index >= parent.ChildCount()) {
        if (parent.ChildCount() == 0) return ScreenPositionOf(*container);
        index = 0;
    }
    return ScreenPositionOf(*parent.GetChild(index)->GetGameObject());
}
