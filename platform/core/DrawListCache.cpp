/*
 * Decides at each Update whether the kept list can be patched or has to be collected whole.
 * OnlyWorldPoses compares the engine's change counters with those noted at the last build and
 * gathers the posers; RefreshPosed then remakes the items at or below them. Update ends by noting
 * the counters and clearing the engine's record of posers that left, ready for the next
 * comparison.
 */
#include "platform/core/DrawListCache.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"

#include <algorithm>

bool DrawListCache::OnlyWorldPoses() {
    const Engine* engine = Engine::TryGet();
    if (!engine || !built) return false;
    // Equal growth means nothing but poses: scene 10 to 13 with pose 4 to 7 passes, with pose 4 to
    // 6 it does not.
    if (engine->SceneVersion() - builtVersion != engine->PoseVersion() - builtPoseVersion) {
        worldPosersKnown = false;
        return false;
    }
    posers.clear();
    if (!engine->Posers(posers)) return false;
    // Nothing but poses since these posers were looked at: no component came or went.
    if (worldPosersKnown && posers == worldPosers) return true;
    // A posed UI element may move what the canvas walk places.
    if (std::any_of(posers.begin(), posers.end(), [](const GameObject* o) { return o->GetComponent<RectTransform>(); }))
        return false;
    worldPosers = posers;
    worldPosersKnown = true;
    return true;
}

bool DrawListCache::UnderAPoser(const GameObject* object) const {
    // A child moves with its parents, so the chain is followed to the root; a null object is under
    // no poser.
    for (const Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent())
        if (std::find(posers.begin(), posers.end(), t->GetGameObject()) != posers.end()) return true;
    return false;
}

bool DrawListCache::RefreshPosed(bool listKept) {
    // The same posers over the list as it was (a pulse beating on): the same items.
    const bool samePosers = listKept && posers == refreshedFor;
    samePosersRun = samePosers ? samePosersRun + 1 : 0;
    if (!samePosers) {
        refreshed.clear();
        refreshedFor = posers;
        for (std::size_t i = 0; i < items.size() && !posers.empty(); ++i) {
            if (!UnderAPoser(items[i].object)) continue;
            if (items[i].kind != DrawKind::Sprite && items[i].kind != DrawKind::WorldText) return false;
            refreshed.push_back(i);
        }
    }
    moved = false;
    for (const std::size_t i : refreshed) {
        const Vector3 was = items[i].worldPosition;
        // An early false may leave some items remade and others not; Update then replaces the
        // whole list.
        if (!DrawList::Refresh(items[i])) return false;
        moved = moved || !(items[i].worldPosition == was);
    }
    return true;
}

void DrawListCache::Update(bool wholeWanted) {
    Engine* engine = Engine::TryGet();
    // Read before whole is overwritten: after a whole collect the indices found earlier may no
    // longer fit.
    const bool listKept = !whole;
    whole = wholeWanted || !OnlyWorldPoses() || !RefreshPosed(listKept);
    if (whole) {
        worldPosersKnown = false;
        items = DrawList::Collect();
        refreshed.clear();
        moved = true;
        samePosersRun = 0;
    }
    built = engine != nullptr;
    if (!engine) return;
    engine->TrackPoses();
    builtVersion = engine->SceneVersion();
    builtPoseVersion = engine->PoseVersion();
    engine->ClearPosers();
}
