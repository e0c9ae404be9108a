#pragma once

#include "board/ClearablePiece.h"
#include "platform/core/Prefab.h"

// Row or column clearer: when cleared it fires its whole row or column.
class ClearLinePiece : public ClearablePiece {
public:
    // Template settings: true on the row-clear template, false on the column-clear one.
    bool isRow = true;
    Prefab anim;  // line effect, carries LineClearAnim

    void Start() override;

    void Clear() override;
    // A clearer merged into a match still fires, where the merge glide has taken it.
    void ClearNoScore() override;
    void SetIsRow(bool isRow_) override;

private:
    void ShowDirection();
    void FireLine();
};
