/*
 * Rebuilds the seashell entries each time a list arrives, turning remaining counts into progress.
 * The first non-empty list fixes the totals for this panel's lifetime, and later lists are
 * measured against them.
 */
#include "level_ui/Target.h"

#include <algorithm>
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Image.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"

#include <string>

Ref<Target> Target::instance;

Target* Target::Instance() { return instance.Get(); }

void Target::Awake() { instance = this; }

void Target::AddAll(const std::vector<TargetItemModel>& list) {
    if (!container) {
        Log::Warning("Target: no container for the entries");
        return;
    }
    Transform& parent = container->GetTransform();
    // Copy first: destroying detaches each child from the list being walked.
    const std::vector<Transform*> old = parent.Children();
    for (Transform* child : old) Engine::Get().Destroy(child->GetGameObject());

    // Refilling this on later calls would replace the starting counts with the smaller remaining
    // ones, and progress would always read 0.
    if (totals.empty())
        for (const TargetItemModel& model : list) totals[model.sprite.name] = model.count;
    for (const TargetItemModel& model : list) {
        GameObject* entry = Engine::Get().Instantiate(targetItemPrefab);
        if (auto* item = entry->GetComponent<TargetItemScript>()) {
            if (item->targetItemImage) item->targetItemImage->sprite = model.sprite;
            if (item->targetItemText) item->targetItemText->text = std::to_string(model.count);
            // A total of 10 with 4 left shows "6 / 10". A picture absent from the first list gets
            // 0 from the map, so its own count becomes the total.
            const int total = std::max(totals[model.sprite.name], model.count);
            if (item->progressText)
                item->progressText->text = std::to_string(total - model.count) + " / " + std::to_string(total);
        }
        entry->GetTransform().SetParent(&parent);
        entry->GetTransform().localScale = Vector3(1, 1, 1);
    }
}
