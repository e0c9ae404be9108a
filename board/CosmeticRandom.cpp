/*
 * Draws uniform floats from one shared generator whose fixed seed repeats the sequence each run.
 */
#include "board/CosmeticRandom.h"

#include <random>

float CosmeticRandom::Range(float lo, float hi) {
    static std::minstd_rand generator(20240611u);
    return std::uniform_real_distribution<float>(lo, hi)(generator);
}
