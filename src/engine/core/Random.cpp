// Random numbers: one Mersenne twister for the main thread, reseeded by tests and runs.
#include "engine/core/Random.h"

namespace engine {

std::mt19937& Random::Engine() {
    static std::mt19937 engine(12345u);
    return engine;
}

void Random::InitState(std::uint32_t seed) { Engine().seed(seed); }

float Random::Range(float min, float max) {
    if (!(max > min)) return min;
    return std::uniform_real_distribution<float>(min, max)(Engine());
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(Engine());
}

float Random::Value() { return Range(0.0f, 1.0f); }

} // namespace engine
