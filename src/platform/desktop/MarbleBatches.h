// The marbles grouped by parent (a model part), each group's instances kept in the parent's own space.
#pragma once

#include "platform/desktop/SceneIndex.h"

#include "engine/core/Handle.h"
#include "engine/core/ScopedConnection.h"
#include "engine/scene/ChangeNotices.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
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
// matrix is the one thing read per group and frame. A marble is read again only when a change
// notice names it (its look, its place, its parent, its end), and a few at a time otherwise, so
// a change nothing announced still shows within a second or two. A marble that leaves its
// group's parent (one flying to the marble it colours, or back to the pool) leaves the group:
// the few such marbles form one small batch of their own, kept in world space and read every
// frame, until the next walk regroups everything. Changed instances widen their group's dirty
// range, the only part of its buffer sent to the graphics card again.
class MarbleBatches : private engine::ChangeListener {
public:
    struct Member {
        engine::MeshRenderer* renderer = nullptr; // none once it left the group or went
        float meshRadius = 0.0f;
    };
    struct Group {
        std::uint64_t id = 0;                      // new for every group made, so a drawing backend can key its buffers
        engine::Handle<engine::GameObject> parent; // none for marbles at the root
        const engine::Transform* parentTransform = nullptr;
        std::vector<Member> members;
        std::vector<MarbleInstance> instances;
        glm::mat4 model{1.0f};
        bool visible = true;
        std::size_t dirtyBegin = 0; // [dirtyBegin, dirtyEnd) changed since the last upload
        std::size_t dirtyEnd = 0;
        void MarkDirty(std::size_t i);
    };
    // How much keeping up cost: instances computed because notices named them, by the rolling
    // check, and for the loose batch.
    // A marble whose colour or gloss changed in place: the same sphere, drawn again over itself.
    struct Repaint {
        std::uint32_t group = 0;
        std::uint32_t member = 0;
    };
    struct Counts {
        std::size_t noticed = 0;
        std::size_t audited = 0;
        std::size_t loose = 0;
    };

    MarbleBatches();
    MarbleBatches(const MarbleBatches&) = delete;
    MarbleBatches& operator=(const MarbleBatches&) = delete;

    // Regroups after the index walked again; groups whose members are the very same keep their
    // buffers. Returns whether anything visible may have changed.
    bool Rebuild(const SceneIndex& index);
    // Per group: is its parent still there and active, where is it. Cheap: no marble is read.
    // Returns whether anything visible changed; a dead parent asks for a new walk.
    bool CheckGroups();
    // Reads again the marbles that notices named since the last call.
    bool ApplyNotices();
    // Everything about the next `count` marbles, taking up where the last call left off: a
    // rolling check that costs the same however many marbles there are.
    bool CheckSlice(std::size_t count);
    // Reads the loose marbles (in flight) in world space. Returns whether any changed.
    bool CheckLoose();
    // A group's parent died or too many marbles left their groups: the index must walk again.
    bool NeedsWalk() const { return needsWalk_; }
    void ClearDirty();

    const std::vector<Group>& Groups() const { return groups_; }
    const std::vector<MarbleInstance>& LooseInstances() const { return looseInstances_; }
    // Whether the loose instances changed since the last ClearDirty.
    bool LooseDirty() const { return looseDirty_; }
    // Since the last ClearDirty: whether any group's marbles moved, grew, showed, hid or were
    // regrouped, or a group moved (what a cached picture of the groups cannot follow), and
    // which marbles only changed their look.
    bool Reshaped() const { return reshaped_; }
    const std::vector<Repaint>& Repaints() const { return repaints_; }
    const Counts& Reads() const { return counts_; }

private:
    struct Slot {
        std::uint32_t group = 0;
        std::uint32_t member = 0; // kLoose: in the loose batch
    };
    static constexpr std::uint32_t kLoose = ~std::uint32_t{0};

    void OnMoved(engine::Transform& transform) override;
    void OnChanged(engine::Component& component) override;
    void OnReparented(engine::Component& component) override;
    void OnGone(engine::Component& component) override;

    static MarbleInstance InstanceOf(const engine::MeshRenderer& renderer, float meshRadius);
    static MarbleInstance WorldInstanceOf(const engine::MeshRenderer& renderer, float meshRadius);
    bool CheckMember(Group& group, std::size_t i);
    void Leave(Group& group, std::size_t i);
    void Clear(Group& group, std::size_t i);
    void Index();
    static bool ParentVisible(const Group& group);

    std::vector<Group> groups_;
    std::vector<Member> loose_;
    std::vector<MarbleInstance> looseInstances_;
    bool looseDirty_ = false;
    bool reshaped_ = true;
    std::vector<Repaint> repaints_;
    std::unordered_map<const engine::Component*, Slot> slots_;
    std::vector<engine::MeshRenderer*> pending_; // named by notices, read at the next ApplyNotices
    std::size_t sliceGroup_ = 0;                 // where the rolling check goes on
    std::size_t sliceMember_ = 0;
    std::uint64_t nextId_ = 1;
    bool needsWalk_ = false;
    Counts counts_;
    engine::ScopedConnection listening_;
};

} // namespace platform
