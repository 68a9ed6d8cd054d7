// The marbles grouped by parent (a model part), each group's instances kept in the parent's own space.
#pragma once

#include "platform/desktop/SceneIndex.h"

#include "engine/core/Handle.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
class MeshRenderer;
class Transform;
} // namespace engine

namespace platform {

// What one marble draws as: centre and radius in its parent's space (radius 0 draws nothing),
// colour and gloss. This layout is the instance buffer's.
struct MarbleInstance {
    glm::vec4 centerRadius{0.0f};
    glm::vec4 colorGloss{0.0f};
    friend bool operator==(const MarbleInstance&, const MarbleInstance&) = default;
};

// Marbles sharing a parent keep still relative to it while the model turns, slides or is
// framed, so a group's instances stay valid as long as only the parent moves: the parent's
// matrix is the one thing read per group and frame. Instances are recomputed only when asked:
// for the marbles whose renderer version moved, or for all of them when things may be moving
// (a tween is playing, a finger is down), and a few at a time otherwise, so a change nothing
// announced still shows within a second or two. Changed instances widen the group's dirty range, the
// only part of its buffer sent to the graphics card again.
class MarbleBatches {
public:
    struct Group {
        std::uint64_t id = 0;                      // new for every group made, so a drawing backend can key its buffers
        engine::Handle<engine::GameObject> parent; // none for marbles at the root
        const engine::Transform* parentTransform = nullptr;
        std::vector<SceneIndex::Marble> members;
        std::vector<std::uint64_t> versions;
        std::vector<MarbleInstance> instances;
        glm::mat4 model{1.0f};
        bool visible = true;
        std::size_t dirtyBegin = 0; // [dirtyBegin, dirtyEnd) changed since the last upload
        std::size_t dirtyEnd = 0;
        void MarkDirty(std::size_t i);
    };

    // Regroups after the index walked again; groups whose members are the very same keep their
    // instances and buffers. Returns whether anything visible may have changed.
    bool Rebuild(const SceneIndex& index);
    // Per group: is its parent still there and active, where is it. Cheap: no marble is read.
    // Returns whether anything visible changed; a dead parent asks for a new walk.
    bool CheckGroups();
    // Per marble: colour and visibility of renderers whose version moved, or everything
    // (positions, activity, parent) when full. Returns whether anything visible changed.
    bool CheckMarbles(bool full);
    // Everything about the next `count` marbles, taking up where the last call left off: a
    // rolling check that costs the same however many marbles there are.
    bool CheckSlice(std::size_t count);
    // A handle died or a marble changed parent: the index must walk again.
    bool NeedsWalk() const { return needsWalk_; }
    void ClearDirty();

    const std::vector<Group>& Groups() const { return groups_; }

private:
    static MarbleInstance InstanceOf(const engine::MeshRenderer& renderer, float meshRadius);
    bool CheckMember(Group& group, std::size_t i, bool full);
    static bool ParentVisible(const Group& group);

    std::vector<Group> groups_;
    std::size_t sliceGroup_ = 0; // where the rolling check goes on
    std::size_t sliceMember_ = 0;
    std::uint64_t nextId_ = 1;
    bool needsWalk_ = false;
};

} // namespace platform
