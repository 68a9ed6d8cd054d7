// Position, rotation and scale of a scene object, and its place in the object tree.
#pragma once

#include "engine/scene/ChangeNotices.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <span>
#include <vector>

namespace engine {

class GameObject;

// Conventions kept from the engine the game was designed for, so the game's numbers hold:
// y is up and coordinates are left-handed; Euler angles are degrees, applied z first, then x,
// then y (q = qy * qx * qz), and read back in [0, 360); a positive angle turns clockwise when
// seen from the positive end of its axis. Quaternions and matrices use glm's usual formulas on
// these coordinates, so rotating (0, 0, 1) by +90 degrees about y gives (1, 0, 0).
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return owner_; }

    glm::vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 p) {
        localPosition_ = p;
        Moved();
    }
    glm::quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat q) {
        localRotation_ = glm::normalize(q);
        Moved();
    }
    glm::vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 s) {
        localScale_ = s;
        Moved();
    }
    glm::vec3 LocalEulerAngles() const { return ToEuler(localRotation_); }
    void SetLocalEulerAngles(glm::vec3 degrees) {
        localRotation_ = FromEuler(degrees);
        Moved();
    }

    glm::vec3 Position() const;
    void SetPosition(glm::vec3 world);
    glm::quat Rotation() const;
    void SetRotation(glm::quat world);
    glm::vec3 EulerAngles() const { return ToEuler(Rotation()); }
    void SetEulerAngles(glm::vec3 degrees) { SetRotation(FromEuler(degrees)); }
    glm::vec3 LossyScale() const;

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;

    // Turns by Euler degrees about the object's own axes (self) or the world axes.
    void Rotate(glm::vec3 eulerDegrees, bool worldSpace = false);
    // Turns the object about a world point through a world axis, moving and rotating it.
    void RotateAround(glm::vec3 point, glm::vec3 axis, float degrees);

    // Tree. Setting a parent with worldPositionStays keeps world position, rotation and scale
    // (scale exactly only under uniform parent scales); without it the local values are kept.
    // A parent change moves the object into the parent's scene and updates its activation.
    Transform* Parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<std::size_t>(index)); }
    const std::vector<Transform*>& Children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // Puts the listed children first, in the list's order, and the others after them in the
    // order they had: what SetSiblingIndex(i) for the i-th listed child gives, in one pass
    // instead of one search and shift per child. Entries that are not children of this
    // transform (or repeat an earlier entry) are skipped.
    void OrderChildren(std::span<Transform* const> first);
    bool IsChildOf(const Transform& other) const;

    // A watched transform tells the change board whenever its local values are written, so a
    // backend showing it learns of a move without reading it every frame.
    void SetWatched(bool watched) { watched_ = watched; }
    bool Watched() const { return watched_; }

    static glm::quat FromEuler(glm::vec3 degrees);
    static glm::vec3 ToEuler(glm::quat q);

private:
    friend class GameObject;
    friend class World;
    void Attach(Transform* parent, int siblingIndex);
    void Detach();
    void NotifyParentChanged();
    void Moved() {
        if (watched_) ChangeNotices::Moved(*this);
    }

    GameObject& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    bool watched_ = false;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

} // namespace engine
