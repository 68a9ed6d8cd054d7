// Base of everything a handle can point at (scene objects, components), with its versioned id.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

// An id is a slot in the object table plus the slot's generation. A slot is reused once its object
// is gone, with a new generation, so a stale id resolves to nothing instead of to a stranger.
struct ObjectId {
    std::uint32_t index = 0; // 0 is never a live slot
    std::uint32_t generation = 0;
    friend bool operator==(ObjectId, ObjectId) = default;
    explicit operator bool() const { return index != 0; }
    // Slot and generation in one number: a map key that tells a reissued id from its earlier life.
    std::uint64_t Key() const { return (std::uint64_t{index} << 32) | generation; }
};

class Object {
public:
    Object();
    Object(const Object& other); // a copy is a new object with an id of its own
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId Id() const { return id_; }

    // Gives the object a new id: every handle taken before stops resolving. Used when a pooled
    // object is returned, so references kept to its previous life go quiet. The object keeps
    // its slot; only the slot's generation moves on.
    void ReissueId();

private:
    ObjectId id_;
};

// The process-wide table behind handles. Main thread only.
class ObjectTable {
public:
    static Object* Resolve(ObjectId id);
    static std::size_t LiveCount();

private:
    friend class Object;
    static ObjectId Register(Object* object);
    static void Unregister(ObjectId id);
    static ObjectId Reissue(ObjectId id);
};

} // namespace engine
