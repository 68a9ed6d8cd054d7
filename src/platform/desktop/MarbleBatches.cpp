// Grouping marbles by parent, and keeping their instances up to date from change notices.
#include "platform/desktop/MarbleBatches.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// More marbles out of their groups than this, and a walk regroups them: the loose batch is read
// every frame, so it has to stay small.
constexpr std::size_t kMostLoose = 256;

// Order counts as well as content. A group that lost a member holds a null renderer in its place,
// which no freshly walked list contains, so such a group is made anew.
bool SameMembers(const std::vector<MarbleBatches::Member>& a, const std::vector<MarbleBatches::Member>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const MarbleBatches::Member& x, const MarbleBatches::Member& y) {
                          return x.renderer == y.renderer && x.meshRadius == y.meshRadius;
                      });
}

// A sphere cannot stretch, so the largest axis sets its radius, mirrored axes counting by size: a
// scale of (1, -2, 0.5) gives 2, and a mesh radius of 0.5 then becomes 1.
float LargestScale(glm::vec3 s) { return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)}); }

// The material is tested first because the instance makers dereference it once this returns true.
bool Shown(const engine::MeshRenderer& renderer) {
    return renderer.SharedMaterial() && renderer.Visible() && renderer.Enabled() &&
           renderer.GetGameObject().ActiveInHierarchy();
}

// A marble resting on another marble (one in flight to the marble it colours) is no part's.
bool OnAMarble(const engine::Transform* parent) {
    return parent != nullptr && parent->GetGameObject().GetComponent<engine::MeshRenderer>() != nullptr;
}

} // namespace

// Keeps one range rather than a list: marking 7 and then 3 gives [3, 8), so the untouched 4 to 6
// are sent along with them.
void MarbleBatches::Group::MarkDirty(std::size_t i) {
    // Equal ends mean an empty range. Without this case a first mark of 7 would widen [0, 0) to
    // [0, 8).
    if (dirtyBegin == dirtyEnd) {
        dirtyBegin = i;
        dirtyEnd = i + 1;
        return;
    }
    dirtyBegin = std::min(dirtyBegin, i);
    dirtyEnd = std::max(dirtyEnd, i + 1);
}

// listening_ is the last member declared, so it is built after the containers the notice handlers
// use and destroyed before them.
MarbleBatches::MarbleBatches() : listening_(engine::ChangeNotices::Listen(*this)) {}

bool MarbleBatches::Rebuild(const SceneIndex& index) {
    // Cleared at the start, because CheckGroups at the end may ask for another walk.
    needsWalk_ = false;
    // Members by parent, in the order the walk found them (hierarchy order).
    std::unordered_map<const engine::Transform*, std::size_t> byParent;
    // The map holds positions in this list, so groups follow the walk's order and not the map's.
    std::vector<std::pair<const engine::Transform*, std::vector<Member>>> order;
    std::vector<Member> loose;
    for (const SceneIndex::Marble& marble : index.Marbles()) {
        engine::MeshRenderer* renderer = marble.renderer.Get();
        if (renderer == nullptr) continue;
        // Set before the parent is read, for each marble found, whichever batch it ends up in.
        renderer->GetTransform().SetWatched(true);
        const engine::Transform* parent = renderer->GetTransform().Parent();
        auto [it, added] = byParent.try_emplace(parent, order.size());
        if (added) order.emplace_back(parent, std::vector<Member>{});
        order[it->second].second.push_back({renderer, marble.meshRadius});
    }
    std::vector<Group> kept;
    kept.reserve(order.size());
    for (auto& entry : order) {
        // Named, not bound: lambdas below capture them.
        const engine::Transform* const parent = entry.first;
        auto& members = entry.second;
        if (OnAMarble(parent)) {
            loose.insert(loose.end(), members.begin(), members.end());
            continue;
        }
        // Both the handle and the raw pointer must match, since an address alone could belong to a
        // new object put where a dead one was.
        const engine::Handle<engine::GameObject> parentObject(parent ? &parent->GetGameObject() : nullptr);
        auto same = std::find_if(groups_.begin(), groups_.end(), [&](const Group& g) {
            return g.parent == parentObject && g.parentTransform == parent && SameMembers(g.members, members);
        });
        if (same != groups_.end()) {
            // Moving the whole group keeps its id, instances and unsent dirty range, so a backend
            // keyed by id goes on with the same buffer.
            kept.push_back(std::move(*same));
            continue;
        }
        Group group;
        group.id = nextId_++;
        group.parent = parentObject;
        group.parentTransform = parent;
        group.members = std::move(members);
        // Blank instances, all marked dirty. The reading below fills them in, and members that are
        // not shown stay blank with radius 0.
        group.instances.resize(group.members.size());
        group.dirtyBegin = 0;
        group.dirtyEnd = group.instances.size();
        kept.push_back(std::move(group));
    }
    // The new groups must be in place before any member is read: CheckMember works out a group's
    // number from its address within groups_.
    groups_ = std::move(kept);
    loose_ = std::move(loose);
    reshaped_ = true;
    looseInstances_.clear();
    looseDirty_ = true;
    Index();
    // Kept groups may have missed notices while the index was out of date: read every member.
    for (Group& group : groups_)
        for (std::size_t i = 0; i < group.members.size(); ++i)
            CheckMember(group, i);
    CheckGroups();
    return true;
}

// Maps each renderer to its group and member position. It has to run after every change to the
// order of groups_, because the slots hold positions, not pointers.
void MarbleBatches::Index() {
    slots_.clear();
    // Notices still waiting can be dropped, as Rebuild reads every grouped member right after
    // this.
    pending_.clear();
    for (std::uint32_t g = 0; g < groups_.size(); ++g)
        for (std::uint32_t m = 0; m < groups_[g].members.size(); ++m)
            if (const engine::MeshRenderer* renderer = groups_[g].members[m].renderer) slots_[renderer] = {g, m};
    // The group number means nothing for a loose marble; kLoose in the member field is what marks
    // it.
    for (const Member& member : loose_)
        slots_[member.renderer] = {0, kLoose};
    if (sliceGroup_ >= groups_.size()) sliceGroup_ = sliceMember_ = 0;
}

// Marbles at the root have no parent that could hide them. For the others, a handle that no longer
// resolves counts as hidden.
bool MarbleBatches::ParentVisible(const Group& group) {
    if (group.parentTransform == nullptr) return true;
    const engine::GameObject* parent = group.parent.Get();
    return parent != nullptr && parent->ActiveInHierarchy();
}

bool MarbleBatches::CheckGroups() {
    bool changed = false;
    for (Group& group : groups_) {
        // The handle is tested before parentTransform is used, because the raw pointer cannot tell
        // that its object is gone.
        if (group.parentTransform != nullptr && !group.parent) {
            needsWalk_ = true;
            group.visible = false;
            continue;
        }
        const bool visible = ParentVisible(group);
        const glm::mat4 model = group.parentTransform ? group.parentTransform->LocalToWorldMatrix() : glm::mat4(1.0f);
        // A hidden group that moves changes nothing on screen, so its matrix counts only while it
        // is visible. It is still stored below.
        if (visible != group.visible || (visible && model != group.model)) changed = reshaped_ = true;
        // Hidden groups still hear their notices; one coming back is read afresh all the same.
        if (visible && !group.visible)
            for (std::size_t i = 0; i < group.members.size(); ++i)
                CheckMember(group, i);
        group.visible = visible;
        group.model = model;
    }
    return changed;
}

// Local position and scale leave the parent's matrix out, which is why a moving parent does not
// touch the instance. A marble not shown gives the blank instance, keeping its place in the
// buffer.
MarbleInstance MarbleBatches::InstanceOf(const engine::MeshRenderer& renderer, float meshRadius) {
    if (!Shown(renderer)) return {};
    const engine::Transform& t = renderer.GetTransform();
    const engine::MaterialRef& material = renderer.SharedMaterial();
    return {glm::vec4(t.LocalPosition(), meshRadius * LargestScale(t.LocalScale())),
            glm::vec4(glm::vec3(material->color), material->gloss)};
}

// The loose batch is drawn with an identity matrix, so here position and scale must already
// include all parents.
MarbleInstance MarbleBatches::WorldInstanceOf(const engine::MeshRenderer& renderer, float meshRadius) {
    if (!Shown(renderer)) return {};
    const engine::Transform& t = renderer.GetTransform();
    const engine::MaterialRef& material = renderer.SharedMaterial();
    return {glm::vec4(t.Position(), meshRadius * LargestScale(t.LossyScale())),
            glm::vec4(glm::vec3(material->color), material->gloss)};
}

// Compares a member with its stored instance and records the difference as a repaint, a reshape or
// a departure. Notices, the rolling check and full readings all end here, so reading a marble
// twice does no harm: the second finds nothing new.
bool MarbleBatches::CheckMember(Group& group, std::size_t i) {
    const Member& member = group.members[i];
    if (member.renderer == nullptr) return false;
    // Checked first, since local values under another parent would be placed wrongly by this
    // group's matrix.
    if (member.renderer->GetTransform().Parent() != group.parentTransform) {
        Leave(group, i);
        return true;
    }
    const MarbleInstance now = InstanceOf(*member.renderer, member.meshRadius);
    MarbleInstance& was = group.instances[i];
    if (now == was) return false;
    // The same sphere with a new colour covers its old picture exactly. A radius of 0 has no
    // picture to cover, so that case counts as a reshape.
    if (now.centerRadius == was.centerRadius && was.centerRadius.w > 0.0f)
        repaints_.push_back({static_cast<std::uint32_t>(&group - groups_.data()), static_cast<std::uint32_t>(i)});
    else reshaped_ = true;
    was = now;
    group.MarkDirty(i);
    return true;
}

void MarbleBatches::Clear(Group& group, std::size_t i) {
    if (group.instances[i] == MarbleInstance{}) return;
    group.instances[i] = {};
    group.MarkDirty(i);
    reshaped_ = true;
}

// The member's place stays, emptied, so the positions held in slots_ and in the buffer do not
// shift.
void MarbleBatches::Leave(Group& group, std::size_t i) {
    Member& member = group.members[i];
    // Slot and copy come first, while member.renderer still names the marble; the next lines blank
    // it.
    slots_[member.renderer] = {0, kLoose};
    loose_.push_back(member);
    member.renderer = nullptr;
    Clear(group, i);
    if (loose_.size() > kMostLoose) needsWalk_ = true;
}

// A transform is not a key in slots_, so the notice is passed to each component beside it; those
// that are no marble's renderer are ignored.
void MarbleBatches::OnMoved(engine::Transform& transform) {
    for (const auto& component : transform.GetGameObject().Components())
        OnChanged(*component);
}

// Only notes the renderer. Reading waits for ApplyNotices, so several notices about one marble in
// a frame lead to one real change.
void MarbleBatches::OnChanged(engine::Component& component) {
    auto it = slots_.find(&component);
    if (it == slots_.end() || it->second.member == kLoose) return; // the loose ones are read every frame
    pending_.push_back(groups_[it->second.group].members[it->second.member].renderer);
}

// The later reading finds the new parent and moves the marble to the loose batch.
void MarbleBatches::OnReparented(engine::Component& component) { OnChanged(component); }

void MarbleBatches::OnGone(engine::Component& component) {
    auto it = slots_.find(&component);
    if (it == slots_.end()) return;
    const Slot slot = it->second;
    slots_.erase(it);
    // A waiting notice must go too, or ApplyNotices would look up an address that may by then
    // belong to another renderer.
    std::erase(pending_, &component);
    if (slot.member == kLoose) {
        std::erase_if(loose_, [&](const Member& m) { return m.renderer == &component; });
        return;
    }
    Group& group = groups_[slot.group];
    group.members[slot.member].renderer = nullptr;
    Clear(group, slot.member);
}

bool MarbleBatches::ApplyNotices() {
    bool changed = false;
    for (engine::MeshRenderer* renderer : pending_) {
        auto it = slots_.find(renderer);
        // A marble named twice may have left its group at the first reading, so the slot is looked
        // up afresh each time.
        if (it == slots_.end() || it->second.member == kLoose) continue;
        ++counts_.noticed;
        changed |= CheckMember(groups_[it->second.group], it->second.member);
    }
    pending_.clear();
    return changed;
}

bool MarbleBatches::CheckSlice(std::size_t count) {
    bool changed = false;
    // Moving on to the next group uses up a step too, so empty groups cannot hold the loop. With
    // groups of 3 and 2 marbles and a count of 4, it reads the three, steps on, and the next call
    // begins with the second group.
    for (std::size_t visited = 0; visited < count && !groups_.empty(); ++visited) {
        if (sliceGroup_ >= groups_.size()) sliceGroup_ = 0;
        Group& group = groups_[sliceGroup_];
        if (sliceMember_ >= group.members.size()) {
            sliceMember_ = 0;
            ++sliceGroup_;
            continue;
        }
        // Hidden groups are passed over, because CheckGroups reads all their members when they
        // come back.
        if (group.visible) {
            ++counts_.audited;
            changed |= CheckMember(group, sliceMember_);
        }
        ++sliceMember_;
    }
    return changed;
}

bool MarbleBatches::CheckLoose() {
    // The size is compared before the resize, which would hide it: a hidden marble joining adds a
    // blank instance equal to the default one.
    bool changed = loose_.size() != looseInstances_.size();
    looseInstances_.resize(loose_.size());
    for (std::size_t i = 0; i < loose_.size(); ++i) {
        const MarbleInstance now = WorldInstanceOf(*loose_[i].renderer, loose_[i].meshRadius);
        changed |= now != looseInstances_[i];
        looseInstances_[i] = now;
    }
    counts_.loose += loose_.size();
    looseDirty_ |= changed;
    return changed;
}

// Belongs after the upload and the repaints have used these marks; what is cleared earlier does
// not reach the buffers.
void MarbleBatches::ClearDirty() {
    for (Group& group : groups_)
        group.dirtyBegin = group.dirtyEnd = 0;
    looseDirty_ = false;
    reshaped_ = false;
    repaints_.clear();
}

} // namespace platform
