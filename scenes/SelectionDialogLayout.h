#pragma once

#include "model/LevelDatabase.h"

class GameObject;
class LevelSelectionDialog;
class Transform;

// The level-selection dialog, the same on the level map and on the level screen: an
// always-active holder with the dialog component and its animator, and the dialog's
// root (hidden at start) with a shade, the box, its texts, stars and buttons.
class SelectionDialogLayout {
public:
    static constexpr const char* kOpenState = "DialogOpen";
    static constexpr const char* kCloseState = "DialogClose";
    static constexpr const char* kRootName = "LevelSelectionRoot";

    struct Parts {
        LevelSelectionDialog* dialog = nullptr;
        GameObject* root = nullptr;
        GameObject* playButton = nullptr;
    };

    // The Play button is left unbound; the screen binds it.
    static Parts Build(Transform& canvas, LevelDatabasePtr db);
};
