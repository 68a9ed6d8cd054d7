// Grouping marbles by parent, and finding which instances changed since the last frame.
#include "platform/desktop/MarbleBatches.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace platform {

namespace {

bool SameMembers(const std::vector<SceneIndex::Marble>& a, const std::vector<SceneIndex::Marble>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const SceneIndex::Marble& x, const SceneIndex::Marble& y) {
                          return x.renderer == y.renderer && x.meshRadius == y.meshRadius;
                      });
}

float LargestScale(glm::vec3 s) { return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)}); }

} // namespace

void MarbleBatches::Group::MarkDirty(std::size_t i) {
    if (dirtyBegin == dirtyEnd) {
        dirtyBegin = i;
        dirtyEnd = i + 1;
        return;
    }
    dirtyBegin = std::min(dirtyBegin, i);
    dirtyEnd = std::max(dirtyEnd, i + 1);
}

bool MarbleBatches::Rebuild(const SceneIndex& index) {
    needsWalk_ = false;
    // Members by parent, in the order the walk found them (hierarchy order).
    std::map<const engine::Transform*, std::vector<SceneIndex::Marble>> byParent;
    std::vector<const engine::Transform*> order;
    for (const SceneIndex::Marble& marble : index.Marbles()) {
        const engine::MeshRenderer* renderer = marble.renderer.Get();
        if (renderer == nullptr) continue;
        const engine::Transform* parent = renderer->GetTransform().Parent();
        auto [it, added] = byParent.try_emplace(parent);
        if (added) order.push_back(parent);
        it->second.push_back(marble);
    }
    std::vector<Group> kept;
    kept.reserve(order.size());
    for (const engine::Transform* parent : order) {
        auto& members = byParent[parent];
        const engine::Handle<engine::GameObject> parentObject(parent ? &parent->GetGameObject() : nullptr);
        auto same = std::find_if(groups_.begin(), groups_.end(), [&](const Group& g) {
            return g.parent == parentObject && g.parentTransform == parent && SameMembers(g.members, members);
        });
        if (same != groups_.end()) {
            kept.push_back(std::move(*same));
            continue;
        }
        Group group;
        group.id = nextId_++;
        group.parent = parentObject;
        group.parentTransform = parent;
        group.members = std::move(members);
        group.versions.assign(group.members.size(), 0);
        group.instances.resize(group.members.size());
        for (std::size_t i = 0; i < group.members.size(); ++i)
            CheckMember(group, i, true);
        group.dirtyBegin = 0;
        group.dirtyEnd = group.instances.size();
        kept.push_back(std::move(group));
    }
    groups_ = std::move(kept);
    CheckGroups();
    return true;
}

bool MarbleBatches::ParentVisible(const Group& group) {
    if (group.parentTransform == nullptr) return true;
    const engine::GameObject* parent = group.parent.Get();
    return parent != nullptr && parent->ActiveInHierarchy();
}

bool MarbleBatches::CheckGroups() {
    bool changed = false;
    for (Group& group : groups_) {
        if (group.parentTransform != nullptr && !group.parent) {
            needsWalk_ = true;
            group.visible = false;
            continue;
        }
        const bool visible = ParentVisible(group);
        const glm::mat4 model = group.parentTransform ? group.parentTransform->LocalToWorldMatrix() : glm::mat4(1.0f);
        if (visible != group.visible || (visible && model != group.model)) changed = true;
        // Hidden groups are not kept up to date: one coming back is read afresh.
        if (visible && !group.visible)
            for (std::size_t i = 0; i < group.members.size(); ++i)
                CheckMember(group, i, true);
        group.visible = visible;
        group.model = model;
    }
    return changed;
}

MarbleInstance MarbleBatches::InstanceOf(const engine::MeshRenderer& renderer, float meshRadius) {
    const engine::Transform& t = renderer.GetTransform();
    const engine::MaterialRef& material = renderer.SharedMaterial();
    const bool shown =
        material && renderer.Visible() && renderer.Enabled() && renderer.GetGameObject().ActiveInHierarchy();
    if (!shown) return {};
    return {glm::vec4(t.LocalPosition(), meshRadius * LargestScale(t.LocalScale())),
            glm::vec4(glm::vec3(material->color), material->gloss)};
}

bool MarbleBatches::CheckMember(Group& group, std::size_t i, bool full) {
    const engine::MeshRenderer* renderer = group.members[i].renderer.Get();
    if (renderer == nullptr || renderer->GetTransform().Parent() != group.parentTransform) {
        needsWalk_ = true;
        return false;
    }
    if (!full && renderer->Version() == group.versions[i]) return false;
    group.versions[i] = renderer->Version();
    const MarbleInstance now = InstanceOf(*renderer, group.members[i].meshRadius);
    if (now == group.instances[i]) return false;
    group.instances[i] = now;
    group.MarkDirty(i);
    return true;
}

bool MarbleBatches::CheckMarbles(bool full) {
    bool changed = false;
    for (Group& group : groups_) {
        if (!group.visible) continue;
        for (std::size_t i = 0; i < group.members.size(); ++i)
            changed |= CheckMember(group, i, full);
    }
    return changed;
}

bool MarbleBatches::CheckSlice(std::size_t count) {
    bool changed = false;
    for (std::size_t visited = 0; visited < count && !groups_.empty(); ++visited) {
        if (sliceGroup_ >= groups_.size()) sliceGroup_ = 0;
        Group& group = groups_[sliceGroup_];
        if (sliceMember_ >= group.members.size()) {
            sliceMember_ = 0;
            ++sliceGroup_;
            continue;
        }
        if (group.visible) changed |= CheckMember(group, sliceMember_, true);
        ++sliceMember_;
    }
    return changed;
}

void MarbleBatches::ClearDirty() {
    for (Group& group : groups_)
        group.dirtyBegin = group.dirtyEnd = 0;
}

} // namespace platform
