/*
 * Writes the goal line from the level's progress, using the last shown pair of counts to skip
 * work. UpdateDue and Update make the same comparison, so an unchanged goal asks for no update at
 * all.
 */
#include "level_ui/GoalCounter.h"

#include "level_ui/HUD.h"
#include "levels/GoalText.h"
#include "levels/Level.h"
#include "platform/core/Text.h"
#include "platform/core/Engine.h"

#include <limits>

double GoalCounter::UpdateDue() const {
    HUD* h = hud.Get();
    Level* goal = h ? h->level.Get() : nullptr;
    if (!goal || !text) return std::numeric_limits<double>::infinity();
    const GoalProgress p = goal->Progress();
    return p.done == shownDone && p.total == shownTotal ? std::numeric_limits<double>::infinity() : 0;
}

void GoalCounter::Update() {
    // The line is read by the eye alone.
    if (!Engine::Get().Watched()) {
        PauseUpdates();
        return;
    }
    HUD* h = hud.Get();
    Level* goal = h ? h->level.Get() : nullptr;
    if (!goal || !text) return;
    const GoalProgress p = goal->Progress();
    if (p.done == shownDone && p.total == shownTotal) return;
    // Both start at -1, so a first progress of 0 out of 12 already differs and gets written.
    shownDone = p.done;
    shownTotal = p.total;
    text->text = GoalText::Counter(*goal, h->TargetScore());
}
