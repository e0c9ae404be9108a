/*
 * Leads a new player through one move and one pop. Start either switches the object off or enters
 * PointAtMove; Update goes on to PopOne when the move counter changes, and to Finish when the
 * score rises after that. UpdateDue repeats the conditions Update reacts to, so a new trigger in
 * Update needs its match there or the guide may sleep through it.
 */
#include "level_ui/FirstLevelGuide.h"

#include "board/Grid.h"
#include "model/Const.h"
#include "model/Prefs.h"
#include "level_ui/HUD.h"
#include "levels/Level.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/Text.h"

#include <limits>

namespace {
constexpr float kPointerSize = 1.05f;
constexpr int kPointerOrder = 4;
}  // namespace

bool FirstLevelGuide::Due() {
    // A level id that was never stored reads as 1, so a first run gets the guide.
    return Prefs::GetInt(Const::PREFS_CURRENT_LEVEL_ID, 1) == kGuidedLevel && Prefs::GetInt(kDoneKey, 0) == 0;
}

void FirstLevelGuide::Start() {
    if (!Due()) {
        Object().SetActive(false);
        return;
    }
    Show(Step::PointAtMove);
}

void FirstLevelGuide::Show(Step next) {
    step = next;
    if (Text* label = text.Get()) label->text = step == Step::PointAtMove ? kLineUpText : kPopText;
}

void FirstLevelGuide::Finish() {
    Prefs::SetInt(kDoneKey, 1);
    step = Step::Off;
    // The glows are objects of their own, not children of the guide, so switching the guide off
    // would leave them on the board.
    for (Ref<GameObject>& p : pointers)
        if (GameObject* o = p.Get()) Engine::Get().Destroy(o);
    pointers.clear();
    Object().SetActive(false);
}

bool FirstLevelGuide::MoveMade() {
    HUD* h = hud.Get();
    Text* moves = h ? h->remainingText.Get() : nullptr;
    if (!moves) return false;
    // The first text that is not empty becomes the baseline, and any later difference counts as a
    // move, such as "20" turning into "19". While the counter is still blank both sides are empty
    // and no move is reported.
    if (movesAtStart.empty()) movesAtStart = moves->text;
    return moves->text != movesAtStart;
}

void FirstLevelGuide::PointAtHint() {
    Grid* board = grid.Get();
    if (!board) return;
    // Empty cells are recorded too, so the list keeps the length of hintList for the comparison in
    // UpdateDue. The pointers are only compared, not followed.
    pointedAt.clear();
    for (const Ref<GamePiece>& cell : board->hintList) pointedAt.push_back(cell.Get());
    std::size_t shown = 0;
    for (const Ref<GamePiece>& cell : board->hintList) {
        GamePiece* piece = cell.Get();
        if (!piece) continue;
        // Glows are made on demand and packed without gaps: if the middle one of three hint pieces
        // is gone, glows 0 and 1 are used and glow 2 is hidden below.
        if (shown == pointers.size()) {
            GameObject* glow = Engine::Get().CreateObject("GuidePointer");
            auto* renderer = glow->AddComponent<SpriteRenderer>();
            renderer->sprite = Sprite{"hint_glow", {kPointerSize, kPointerSize}};
            renderer->color = Color::Rgb(255, 225, 40);
            renderer->sortingOrder = kPointerOrder;
            pointers.emplace_back(glow);
        }
        const Vector3 at = piece->GetTransform().Position();
        if (GameObject* glow = pointers[shown].Get()) {
            glow->SetActive(board->InputAccepted());
            glow->GetTransform().SetPosition(Vector3(at.x, at.y, 0));
        }
        ++shown;
    }
    for (std::size_t i = shown; i < pointers.size(); ++i)
        if (GameObject* o = pointers[i].Get()) o->SetActive(false);
}

double FirstLevelGuide::UpdateDue() const {
    constexpr double kRest = std::numeric_limits<double>::infinity();
    if (step == Step::Off) return kRest;
    HUD* h = hud.Get();
    Level* goal = h ? h->level.Get() : nullptr;
    if (step == Step::PopOne) return goal && goal->CurrentScore() > scoreBeforePop ? 0 : kRest;
    const Grid* board = grid.Get();
    const Text* moves = h ? h->remainingText.Get() : nullptr;
    // Frames are also wanted until movesAtStart is filled, since only MoveMade, called from
    // Update, can take that baseline.
    if (!board || !moves || !board->InputAccepted() || movesAtStart.empty() || moves->text != movesAtStart) return 0;
    if (pointedAt.size() != board->hintList.size()) return 0;
    for (std::size_t i = 0; i < pointedAt.size(); ++i)
        if (pointedAt[i] != board->hintList[i].Get()) return 0;
    return kRest;
}

void FirstLevelGuide::Update() {
    HUD* h = hud.Get();
    Level* goal = h ? h->level.Get() : nullptr;
    if (step == Step::Off) return;
    if (step == Step::PointAtMove) {
        // Has to run before the move check: it may switch glows on, and the block below then turns
        // them off for good as the step changes.
        PointAtHint();
        if (MoveMade()) {
            for (Ref<GameObject>& p : pointers)
                if (GameObject* o = p.Get()) o->SetActive(false);
            // The score at the moment of the move is the baseline, so only points gained later end
            // the guide.
            scoreBeforePop = goal ? goal->CurrentScore() : 0;
            Show(Step::PopOne);
        }
        return;
    }
    // Merges score nothing: the score moves when a piece pops, and then the player has
    // seen the whole rule.
    if (goal && goal->CurrentScore() > scoreBeforePop) Finish();
}
