// Transform math (y up, left-handed, Euler degrees applied z, x, y), and the object tree's bookkeeping.
#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace engine {

namespace {
// Maps an angle in degrees into [0, 360). fmod keeps the sign of its input, so -90 stays -90 and
// needs the added turn to become 270, while 725 comes out as 5 directly.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f - 1e-4f) d = 0.0f; // -0.00001 reads back as 0, not 359.99999
    return d;
}
} // namespace

// A quaternion product acts on a vector from right to left, so qz turns first and qy last. ToEuler
// reads its angles from the matrix of this same product; changing the order here means deriving
// its formulas again.
glm::quat Transform::FromEuler(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 Transform::ToEuler(glm::quat q) {
    // R = Ry * Rx * Rz: row 1 is (cx*sz, cx*cz, -sx); column 2 is (sy*cx, -sx, cy*cx).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q)); // glm is column-major: m[col][row]
    const float r12 = m[2][1];
    // Rounding can leave the sine slightly outside [-1, 1], where asin would return NaN.
    const float sx = std::clamp(-r12, -1.0f, 1.0f);
    float x, y, z;
    // The limit lies at about 89.74 degrees of pitch. Past it cx is below 0.0045, and since both
    // arguments of each atan2 below are scaled by cx, the angles would come mostly from rounding
    // error.
    if (std::abs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: z is folded into y.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        // Near +90 degrees of pitch only y - z can still be told apart, and near -90 only y + z.
        // Euler (90, 30, 10) therefore reads back as (90, 20, 0), which is the same rotation.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

// Builds translation * rotation * scale, so a point is scaled first, then rotated, then moved.
glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    glm::mat4 m = LocalMatrix();
    // Each ancestor multiplies from the left, ending with the root. Nothing is cached, so a call
    // costs one matrix product per level above this one.
    for (const Transform* p = parent_; p != nullptr; p = p->parent_)
        m = p->LocalMatrix() * m;
    return m;
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

// The local position is expressed in the parent's space, so this object's own rotation and scale
// play no part.
glm::vec3 Transform::Position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(glm::vec3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    Moved();
}

glm::quat Transform::Rotation() const {
    glm::quat q = localRotation_;
    for (const Transform* p = parent_; p != nullptr; p = p->parent_)
        q = p->localRotation_ * q;
    return q;
}

void Transform::SetRotation(glm::quat world) {
    const glm::quat w = glm::normalize(world);
    // Solves parent * local = w for the local rotation. Scale is left out, as it is in Rotation().
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * w) : w;
    Moved();
}

// Multiplies the scales axis by axis and ignores rotation between levels. A child turned 90
// degrees about z under a parent scaled (2, 1, 1) reports (2, 1, 1), although it is the child's
// own y axis that gets stretched.
glm::vec3 Transform::LossyScale() const {
    glm::vec3 s = localScale_;
    for (const Transform* p = parent_; p != nullptr; p = p->parent_)
        s *= p->localScale_;
    return s;
}

void Transform::Rotate(glm::vec3 eulerDegrees, bool worldSpace) {
    const glm::quat delta = FromEuler(eulerDegrees);
    if (worldSpace) {
        // On the left the turn happens about the world axes; on the right, as below, about the
        // object's own.
        SetRotation(delta * Rotation());
    } else {
        localRotation_ = glm::normalize(localRotation_ * delta);
        Moved();
    }
}

void Transform::RotateAround(glm::vec3 point, glm::vec3 axis, float degrees) {
    // A zero axis has no direction to normalize, so the call changes nothing.
    if (glm::length(axis) == 0.0f) return;
    const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // The offset from the point is what turns: (0, 0, 2) turned 90 degrees about y becomes (2, 0,
    // 0).
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    std::vector<Transform*> roots;
    if (parent_) {
        list = &parent_->children_;
    } else {
        // Roots have no parent list, so their order comes from the World, templates included.
        for (GameObject* r : owner_.world_.Roots())
            roots.push_back(&r->GetTransform());
        list = &roots;
    }
    auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent_ == nullptr) {
        owner_.world_.RemoveRoot(&owner_);
        owner_.world_.AddRoot(&owner_, index);
        return;
    }
    auto& list = parent_->children_;
    list.erase(std::find(list.begin(), list.end(), this));
    const int size = static_cast<int>(list.size());
    // The index counts places after the removal: moving A to 1 in A, B, C gives B, A, C. Negative
    // or too large values mean the end.
    const int at = index < 0 || index > size ? size : index;
    list.insert(list.begin() + at, this);
}

void Transform::OrderChildren(std::span<Transform* const> first) {
    // Preparation lists children in the order they already have more often than not.
    if (std::equal(first.begin(), first.end(), children_.begin(), children_.end())) return;
    std::unordered_set<const Transform*> placed;
    placed.reserve(first.size());
    std::vector<Transform*> ordered;
    ordered.reserve(children_.size());
    // With children A, B, C, D and the list C, null, A, C, this pass takes C and A, and the next
    // one adds B and D.
    for (Transform* t : first)
        if (t != nullptr && t->parent_ == this && placed.insert(t).second) ordered.push_back(t);
    for (Transform* t : children_)
        if (!placed.contains(t)) ordered.push_back(t);
    children_ = std::move(ordered);
}

// Starts at this transform itself, so a transform counts as a child of itself. SetParent relies on
// that to refuse an object as its own parent.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        if (t == &other) return true;
    return false;
}

// Leaves the object in neither a child list nor the root list, so an Attach has to follow if it is
// to stay in the tree.
void Transform::Detach() {
    if (parent_) {
        auto& list = parent_->children_;
        list.erase(std::find(list.begin(), list.end(), this));
        parent_ = nullptr;
    } else {
        owner_.world_.RemoveRoot(&owner_);
    }
}

void Transform::Attach(Transform* parent, int siblingIndex) {
    parent_ = parent;
    if (parent_) {
        auto& list = parent_->children_;
        const int size = static_cast<int>(list.size());
        const int at = siblingIndex < 0 || siblingIndex > size ? size : siblingIndex;
        list.insert(list.begin() + at, this);
    } else {
        owner_.world_.AddRoot(&owner_, siblingIndex);
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent != nullptr && parent->IsChildOf(*this)) return; // would make a cycle
    // World values are computed through parent_, so they must be read before Detach changes it.
    const glm::vec3 worldPos = Position();
    const glm::quat worldRot = Rotation();
    const glm::vec3 worldScale = LossyScale();
    Detach();
    Attach(parent, -1);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const glm::vec3 parentScale = parent_ ? parent_->LossyScale() : glm::vec3(1.0f);
        // A world scale of 6 under a parent scale of 2 gives a local 3. A zero parent scale has no
        // quotient, so that axis becomes 0.
        localScale_ = glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0.0f,
                                parentScale.y != 0 ? worldScale.y / parentScale.y : 0.0f,
                                parentScale.z != 0 ? worldScale.z / parentScale.z : 0.0f);
        Moved();
    }
    // An object that becomes a root joins the active scene, except a template, which keeps the
    // scene it has.
    const int scene = parent_ ? parent_->owner_.scene_ : owner_.world_.ActiveScene();
    if (!owner_.IsTemplate() || parent_ != nullptr) owner_.MoveToScene(scene);
    owner_.PropagateActivation();
    NotifyParentChanged();
}

void Transform::NotifyParentChanged() {
    for (const auto& h : owner_.ComponentHandles())
        if (Component* c = h.Get()) c->OnTransformParentChanged();
    // Children are noted as handles first, because a hook may destroy or reparent siblings and so
    // change children_ during the walk.
    std::vector<Handle<GameObject>> kids;
    for (Transform* t : children_)
        kids.emplace_back(&t->owner_);
    for (auto& k : kids)
        if (GameObject* g = k.Get()) g->GetTransform().NotifyParentChanged();
}

} // namespace engine
