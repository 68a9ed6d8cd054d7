// --catalogue: one JSON line per catalogue model (name, parts, marbles, colour numbers).
#pragma once

#include <iosfwd>

namespace mt {

class CataloguePrinter {
public:
    // Loads the catalogue and every model template of the current world (scenes registered,
    // nothing run yet) and prints, in tile order,
    //   {"name": "Heart", "parts": 3, "marbles": 13, "colours": [1, 2, 3]}
    // A model without a template prints {"name": ..., "error": ...}. False when any did.
    static bool Print(std::ostream& out);
};

} // namespace mt
