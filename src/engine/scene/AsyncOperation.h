// Progress of a scene loaded in the background, with its activation held back until allowed.
#pragma once

namespace engine {

struct AsyncOperation {
    int buildIndex = -1;
    float progress = 0.0f; // 0.9 once loaded and waiting for activation, 1 when done
    bool isDone = false;
    bool allowSceneActivation = true; // while false the loaded scene waits
};

} // namespace engine
