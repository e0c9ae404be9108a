/*
 * Registers the game's three scenes, each a scene name paired with its static build function, in
 * the order of the positions the header lists.
 */
#include "scenes/SceneList.h"

#include "model/Const.h"
#include "platform/core/SceneManager.h"
#include "scenes/LevelScreenScene.h"
#include "scenes/LevelSelectionScene.h"
#include "scenes/WelcomeScreenScene.h"

void SceneList::Register(SceneManager& scenes) {
    scenes.Add(Const::SCENE_WELCOME, &WelcomeScreenScene::Build);
    scenes.Add(Const::SCENE_LEVEL, &LevelScreenScene::Build);
    scenes.Add(Const::SCENE_LEVEL_SELECTION, &LevelSelectionScene::Build);
}
