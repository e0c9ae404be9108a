#pragma once

class Engine;

// "WelcomeScreen": title, Play, Share, Rate us and the sound button, a banner below.
class WelcomeScreenScene {
public:
    static void Build(Engine& engine);
};
