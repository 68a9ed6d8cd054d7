// A model file the player brings (command line or a drop on the window): imported, announced and put on the screen.
#pragma once

#include <filesystem>

namespace mt {

class OwnModelArrival {
public:
    // Imports the file into the own-model library. What happened (the import's report, or the
    // error) goes to the console and to the screen as a toast; a new model gets its tile in the
    // "My models" row when the selection screen is up. False when the file was refused (then
    // nothing was added and nothing else changed).
    static bool Receive(const std::filesystem::path& file);
};

} // namespace mt
