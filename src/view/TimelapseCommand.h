// The command line's --timelapse: a model's colouring, as the save has it, written as an animated GIF.
#pragma once

#include "view/TimelapseExport.h"

#include <filesystem>
#include <iosfwd>
#include <string>

namespace mt {

class TimelapseCommand {
public:
    // Needs a world with the catalogue registered, the save store and a renderer installed.
    // The model is any the resources give by name. Returns the exit status: 0 written; 2 no such
    // model; 1 nothing coloured yet, nothing to draw with, or the file could not be written
    // (nothing is left of it then). Says what it did or why not on out or err.
    static int Run(const std::string& model, const std::filesystem::path& gif, const TimelapseSettings& settings,
                   std::ostream& out, std::ostream& err);
};

} // namespace mt
