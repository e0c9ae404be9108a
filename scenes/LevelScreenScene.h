#pragma once

#include "platform/core/Prefab.h"

class Engine;

// "LevelScreen": the board under a HUD bar (moves, score, progress with star marks,
// pause), the goal panel and the home and sound buttons below it, the win and loss
// overlay, the pause dialog and the selection dialog that Next opens.
class LevelScreenScene {
public:
    static void Build(Engine& engine);

    // One entry of the seashell panel and one glass of the glass panel.
    static Prefab TargetItem();
    static Prefab GlassItem();
};
