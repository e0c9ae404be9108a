#pragma once

#include "platform/core/DrawList.h"

#include <cstdint>
#include <vector>

class GameObject;

// The frame's draw list kept from one build to the next. When nothing but posers ran
// since the last build (Engine::PoseVersion) and they pose world objects only, just the
// items of their objects are made again; anything else collects the list whole. Either
// way the list reads as DrawList::Collect() would.
class DrawListCache {
public:
    // Whether only world posers ran since the last Update, so the UI is as it was.
    bool OnlyWorldPoses();
    // Brings the list up to date; `whole` collects everything (a new screen size).
    void Update(bool whole);

    const std::vector<DrawItem>& Items() const { return items; }
    // The last Update collected everything; else it made again the items at Refreshed().
    bool Whole() const { return whole; }
    const std::vector<std::size_t>& Refreshed() const { return refreshed; }
    // Some item may stand elsewhere than after the last Update (a pose that only
    // scales, turns or fades leaves every item in its place).
    bool Moved() const { return moved; }
    // How many Updates in a row refreshed the items of the same posers: a pose beating on.
    int SamePosersRun() const { return samePosersRun; }

private:
    // `listKept`: the items are in the places of the last Update's list.
    bool RefreshPosed(bool listKept);
    bool UnderAPoser(const GameObject* object) const;

    std::vector<DrawItem> items;
    std::vector<std::size_t> refreshed;
    std::vector<const GameObject*> posers;  // found by the last OnlyWorldPoses
    std::vector<const GameObject*> refreshedFor;  // the posers `refreshed` was found for
    // Posers found to have no UI element, since the last whole collect.
    std::vector<const GameObject*> worldPosers;
    bool worldPosersKnown = false;
    std::uint64_t builtVersion = 0;
    std::uint64_t builtPoseVersion = 0;
    bool built = false;
    bool whole = true;
    bool moved = true;
    int samePosersRun = 0;
};
