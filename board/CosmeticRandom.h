#pragma once

// Randomness for looks only (the spread of a burst). It has its own generator, so an
// effect never moves the game's shared sequence and a seeded game plays the same.
class CosmeticRandom {
public:
    static float Range(float lo, float hi);
};
