#pragma once

class GameObject;
class Grid;
class HUD;
class Text;
class Transform;

// The level screen's feedback, added beside the screen's own layout: each element
// hangs from an element the layout already placed, so the layout may move those freely.
class LevelScreenFeedback {
public:
    // Board effects and sounds, the goal counter, the low-moves warning, the loss
    // screen's detail line and the first level's guide.
    static void Add(GameObject& gridObject, Grid& grid, HUD& hud);
    // The small "n / N" under a goal panel's picture.
    static Text* ProgressLabel(Transform& entry);

private:
    static void AddBoardEffects(GameObject& gridObject, Grid& grid);
    static void AddGoalCounter(HUD& hud);
    static void AddLowWarning(HUD& hud);
    static void AddLossDetail(HUD& hud);
    static void AddGuide(Grid& grid, HUD& hud);
};
