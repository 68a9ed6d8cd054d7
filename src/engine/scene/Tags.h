// The tag names scene objects carry, each kept once for the whole program.
#pragma once

#include <string>

namespace engine {

// A game has a handful of tags and a model a hundred thousand objects: each object points at
// its tag's one copy instead of holding a string of its own. Main thread only.
class Tags {
public:
    // The lasting copy of the name; the same pointer for equal names.
    static const std::string* Intern(std::string name);
    static const std::string* Untagged();
};

} // namespace engine
