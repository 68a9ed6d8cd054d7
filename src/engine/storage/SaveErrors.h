// The errors a save-store load reports: a key that is absent, or one that holds another type.
#pragma once

#include <stdexcept>

namespace engine {

// A load without a default of a key that was never saved (or was deleted).
class MissingKeyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A load of a key saved with another type, or of a record whose stored shape its from_json rejects.
class SaveTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace engine
