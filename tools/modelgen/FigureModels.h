// The character models: Siren Head, Boxyboo, Wednesday and Popy.
#pragma once

#include "BuiltModel.h"

namespace modelgen {

class FigureModels {
public:
    static BuiltModel SirenHead();
    static BuiltModel Boxyboo();
    static BuiltModel Wednesday();
    static BuiltModel Popy();
};

} // namespace modelgen
