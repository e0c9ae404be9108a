#include "board/ClearablePiece.h"

#include "board/GamePiece.h"
#include "board/Grid.h"
#include "board/Toast.h"
#include "board/ColorPiece.h"
#include "board/MovablePiece.h"
#include "platform/core/Animator.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TextMesh.h"

#include <optional>
#include <string>

void ClearablePiece::Awake() { piece = Ref<GamePiece>(Object().GetComponent<GamePiece>()); }

Grid* ClearablePiece::OwningGrid() const {
    GamePiece* p = piece.Get();
    return p ? p->GridRef() : nullptr;
}

BoardGoal* ClearablePiece::OwningLevel() const {
    Grid* grid = OwningGrid();
    return grid ? grid->level.Get() : nullptr;
}

void ClearablePiece::Clear() {
    // The goal hears of the piece before anything else happens to it.
    BoardGoal* level = OwningLevel();
    if (level) level->OnPieceCleared(piece.Get());
    isBeingCleared = true;
    if (Grid* grid = OwningGrid(); grid && grid->feedback) grid->feedback->PieceCleared(piece.Get());
    if (TryFlyToGlass(level)) return;
    PlayClearing();
    ShowClearEffects();
}

bool ClearablePiece::TryFlyToGlass(BoardGoal* level) {
    GamePiece* p = piece.Get();
    ColorPiece* colorPiece = p ? p->ColorComponent() : nullptr;
    if (!level || !colorPiece) return false;
    const ColorType c = colorPiece->Color();
    if (!level->IsGlassGoal(c)) return false;

    // Without the panel, a camera or a way to move, the piece clears on the spot instead.
    const std::optional<Vector3> glass = level->GlassPosition(c);
    Camera* camera = Camera::Main();
    MovablePiece* movable = p->MovableComponent();
    if (!glass || !camera || !movable) {
        Log::Warning("piece '" + Object().name + "' cannot fly to its glass (no panel, camera or motion); cleared in place");
        return false;
    }
    const Vector3 target = camera->ScreenToWorldPoint(*glass);
    if (Grid* grid = OwningGrid(); grid && grid->feedback) grid->feedback->FlyingToGlass(c, Object());
    movable->MoveToGlass(target, kGlassFlightTime);
    return true;
}

void ClearablePiece::ShowClearEffects() {
    const Vector3 position = GetTransform().Position();
    if (scorePoint) {
        Grid* grid = OwningGrid();
        GameObject* popup = grid ? grid->scorePopups.Show(scorePoint, position) : Engine::Get().Instantiate(scorePoint, position, 0);
        // Unwatched, the popup only lasts its life (the board is not settled while it does).
        if (Engine::Get().Watched()) ShowScore(*popup);
    }
    if (bubbleBlast) {
        // Every cleared piece bursts: the board's effects show it from their pool if they can.
        Grid* grid = OwningGrid();
        BoardFeedback* feedback = grid ? grid->feedback.Get() : nullptr;
        if (!feedback || !feedback->ShowBurst(position)) Engine::Get().Instantiate(bubbleBlast, position, 0);
    }
}

void ClearablePiece::ShowScore(GameObject& popup) const {
    const GamePiece* p = piece.Get();
    const std::string scoreText = std::to_string(p ? p->score : 0);
    if (auto* toast = popup.GetComponent<Toast>(); toast && toast->text)
        toast->text->text = scoreText;
    else if (auto* mesh = popup.GetComponentInChildren<TextMesh>())
        mesh->text = scoreText;
}

// A timed destroy ends in the same frame as a wait of the same length would, and spares
// a sequence per cleared piece (a colour clear ends dozens of them at once).
void ClearablePiece::PlayClearing() {
    if (!Object().ActiveInHierarchy()) {
        Log::Warning("piece '" + Object().name + "' is inactive; its clearing does not play");
        return;
    }
    Animator* animator = Object().GetComponent<Animator>();
    if (!animator) return;  // nothing to play: the piece stays
    if (!clearAnimation) {
        Engine::Get().Destroy(&Object());
        return;
    }
    animator->Play(clearAnimation->name);
    Engine::Get().Destroy(&Object(), clearAnimation->length);
}

void ClearablePiece::ClearNoScore() {
    isBeingCleared = true;
    Engine::Get().Destroy(&Object());
}

void ClearablePiece::SetIsRow(bool /*isRow*/) {}
