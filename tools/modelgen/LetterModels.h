// The alphabet models: thick block letters with a colour gradient rising band by band.
#pragma once

#include "BuiltModel.h"

namespace modelgen {

class LetterModels {
public:
    static BuiltModel A();
    static BuiltModel B();
    static BuiltModel C();

private:
    // Front face colours bottom to top, one per part; the sides and back wear `rim`.
    static BuiltModel Letter(char letter, const std::vector<std::uint8_t>& bands, std::uint8_t rim, std::uint8_t shine);
};

} // namespace modelgen
