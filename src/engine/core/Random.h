// Random numbers for the game, with a settable seed so tests and headless runs are repeatable.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void InitState(std::uint32_t seed);
    // A float in [min, max], both ends included.
    static float Range(float min, float max);
    // An int in [min, max), max excluded (so Range(0, n) picks an index); min when empty.
    static int Range(int min, int max);
    static float Value(); // [0, 1]

private:
    static std::mt19937& Engine();
};

} // namespace engine
