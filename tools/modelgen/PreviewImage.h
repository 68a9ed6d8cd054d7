// Quick PNG pictures of a model (front view and a three-quarter view) for eyeballing the content.
#pragma once

#include "ContentCheck.h"
#include "Palette.h"

#include <filesystem>
#include <vector>

namespace modelgen {

class PreviewImage {
public:
    static bool Write(const std::filesystem::path& file, const std::vector<std::vector<PlacedMarble>>& parts,
                      const Palette& palette);
};

} // namespace modelgen
