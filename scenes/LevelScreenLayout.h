#pragma once

#include "platform/core/Rect.h"
#include "platform/core/Ref.h"
#include "scenes/ScreenFit.h"

class Canvas;
class GameObject;
class Grid;

// Where the level screen's parts go on a screen of any shape, and the board's fit
// between them. Portrait: the HUD across the top, the goal panel and the bottom bar at
// the bottom, the board in between. Landscape: the HUD, the goal panel and the bottom
// bar in a column on the left, the board to its right. The board takes the largest
// cell size its free area allows (the camera is fitted to it, never the other way
// round), and the dialogs shrink to a landscape screen's height.
class LevelScreenLayout {
public:
    struct Parts {
        Ref<Canvas> canvas;
        Ref<GameObject> hud, movesBox, scoreBox, pauseButton;
        Ref<GameObject> goalPanel, bottomBar;
        Ref<GameObject> gameOverRoot, pauseRoot, dialogRoot;
        Ref<GameObject> replayButton, doneButton, nextButton;
        Ref<Grid> grid;
        Ref<GameObject> background;
        // Hung under the HUD: the goal counter, and the first level's guide when shown.
        Ref<GameObject> goalCounter, guide;
    };

    static void Fit(const Parts& parts, const ScreenFit::Shape& shape);
    // What the fit depends on besides the size: whether the goal panel and the win
    // overlay's Next button are shown.
    static int State(const Parts& parts);

    // Fits the camera so the board fills `area` (screen pixels) as far as it can, centred
    // in it, and the world background covers the whole view.
    static void FitBoard(const Grid& grid, GameObject* background, const Rect& area);

private:
    // Each returns the part of the canvas left for the board.
    static Rect PlacePortrait(const Parts& parts, Vector2 size);
    static Rect PlaceLandscape(const Parts& parts, Vector2 size);
    // Under the HUD bar; returns the height they take from the board.
    static float PlaceFeedbackPortrait(const Parts& parts);
    // Down the HUD column, under the goal panel's place.
    static void PlaceFeedbackLandscape(const Parts& parts);
    static void PlaceOverlayButtons(const Parts& parts);
};
