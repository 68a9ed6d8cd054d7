// The tag table: a node-based set, so the strings never move once made.
#include "engine/scene/Tags.h"

#include <unordered_set>

namespace engine {

const std::string* Tags::Intern(std::string name) {
    static std::unordered_set<std::string> names;
    return &*names.insert(std::move(name)).first;
}

const std::string* Tags::Untagged() {
    static const std::string* untagged = Intern("Untagged");
    return untagged;
}

} // namespace engine
