// Generation-checked reference to an object: resolves to null once the object is gone or pooled.
#pragma once

#include "engine/core/Object.h"

namespace engine {

// Keep a Handle, never a raw pointer, for anything that outlives the current call: tween targets,
// routine frames, landing callbacks, references to pooled objects.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(const T* object)
        : id_(object ? static_cast<const Object*>(object)->Id() : ObjectId{}) {} // NOLINT: implicit by design
    template <class U>
    Handle(const Handle<U>& other) : id_(other.Id()) {
        static_assert(std::is_base_of_v<T, U>);
    }

    // The object, or nullptr when it was destroyed or its id reissued.
    T* Get() const { return static_cast<T*>(ObjectTable::Resolve(id_)); }
    T* operator->() const { return Get(); }
    // Only for a handle known to resolve (checked just before): a stale one is undefined here.
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId Id() const { return id_; }
    friend bool operator==(const Handle& a, const Handle& b) { return a.id_ == b.id_; }

private:
    ObjectId id_;
};

} // namespace engine
