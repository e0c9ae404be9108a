#pragma once

class SceneManager;

// The game's scene list. The positions matter to the music: 0 plays the theme, 1 a
// play-area track, any other keeps what is playing.
//   0 "WelcomeScreen", 1 "LevelScreen", 2 "LevelSelectionScreen"
class SceneList {
public:
    static void Register(SceneManager& scenes);
};
