// Transform math: Euler order (z, x, y), read-back range [0, 360), parenting.
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <string>
#include <vector>

using engine::GameObject;
using engine::Transform;

namespace {

// Compares axis by axis with an absolute tolerance. Angles get no wrap-around, so 359.9999 and 0
// count as far apart and expected angles must lie in the range the code returns.
void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(TransformTest, EulerReadsBackInZeroTo360) {
    struct Case {
        glm::vec3 in, out;
    };
    // Negative and oversized angles come back wrapped: -90 as 270, 370 as 10. Every x here lies
    // within 90 degrees of zero. Beyond that, another triple describes the same rotation, so the
    // input need not read back.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},           {{0, 180, 0}, {0, 180, 0}},    {{0, -90, 0}, {0, 270, 0}},
        {{30, 45, 60}, {30, 45, 60}},     {{-10, 370, 0}, {350, 10, 0}}, {{10, 20, -30}, {10, 20, 330}},
        {{80, 200, 300}, {80, 200, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        ExpectNear(Transform::ToEuler(Transform::FromEuler(c.in)), c.out);
    }
}

TEST(TransformTest, RotationsFollowLeftHandedYUpConvention) {
    // +90 about y turns forward (z) to right (x); applied z, then x, then y.
    ExpectNear(Transform::FromEuler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    // +90 about x tips forward down, and +90 about z on the next line turns right to up.
    ExpectNear(Transform::FromEuler({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
    ExpectNear(Transform::FromEuler({0, 0, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
    // Quaternion products apply from right to left, so z acts first, then x, then y.
    const glm::quat zxy =
        Transform::FromEuler({0, 90, 0}) * Transform::FromEuler({90, 0, 0}) * Transform::FromEuler({0, 0, 90});
    // Compares a rotated vector, not the quaternions, since q and -q are the same rotation. The
    // components 1, 2, 3 differ, so swapped axes would show.
    ExpectNear(Transform::FromEuler({90, 90, 90}) * glm::vec3(1, 2, 3), zxy * glm::vec3(1, 2, 3));
}

TEST(TransformTest, ParentingWithAndWithoutKeepingWorldValues) {
    engine::World world;
    GameObject* parent = GameObject::Create("parent");
    parent->GetTransform().SetPosition({10, 0, 0});
    parent->GetTransform().SetEulerAngles({0, 90, 0});
    parent->GetTransform().SetLocalScale(glm::vec3(2));

    GameObject* kept = GameObject::Create("kept");
    kept->GetTransform().SetPosition({1, 2, 3});
    kept->GetTransform().SetEulerAngles({0, 30, 0});
    // With true the world values stay and the local ones must make up for the parent: local scale
    // becomes 0.5, as 0.5 * 2 = 1, and local yaw -60, as -60 + 90 = 30.
    kept->GetTransform().SetParent(&parent->GetTransform(), true);
    ExpectNear(kept->GetTransform().Position(), {1, 2, 3});
    ExpectNear(kept->GetTransform().EulerAngles(), {0, 30, 0});
    ExpectNear(kept->GetTransform().LossyScale(), {1, 1, 1});

    GameObject* local = GameObject::Create("local");
    local->GetTransform().SetLocalPosition({1, 0, 0});
    local->GetTransform().SetParent(&parent->GetTransform(), false);
    ExpectNear(local->GetTransform().LocalPosition(), {1, 0, 0});
    // With false the local values stay and the world ones follow: (1, 0, 0) scaled by 2 is (2, 0,
    // 0), turned by 90 about y it is (0, 0, -2), and adding the parent's (10, 0, 0) gives (10, 0,
    // -2).
    ExpectNear(local->GetTransform().Position(), {10, 0, -2});
}

TEST(TransformTest, RotateAroundMovesAndTurns) {
    engine::World world;
    GameObject* o = GameObject::Create("o");
    o->GetTransform().SetPosition({2, 0, 0});
    o->GetTransform().RotateAround({1, 0, 0}, {0, 1, 0}, 90);
    // The offset from the pivot is (1, 0, 0); turned by 90 about y it is (0, 0, -1), and adding
    // the pivot gives (1, 0, -1).
    ExpectNear(o->GetTransform().Position(), {1, 0, -1});
    ExpectNear(o->GetTransform().EulerAngles(), {0, 90, 0});
}

TEST(TransformTest, SiblingIndexOrdersChildren) {
    engine::World world;
    GameObject* p = GameObject::Create("p");
    GameObject* a = GameObject::Create("a", &p->GetTransform());
    GameObject* b = GameObject::Create("b", &p->GetTransform());
    GameObject* c = GameObject::Create("c", &p->GetTransform());
    // Moves c from last to first, which pushes a and b back by one place each.
    c->GetTransform().SetSiblingIndex(0);
    EXPECT_EQ(p->GetTransform().GetChild(0), &c->GetTransform());
    EXPECT_EQ(a->GetTransform().GetSiblingIndex(), 1);
    EXPECT_EQ(b->GetTransform().GetSiblingIndex(), 2);
}

// Children named by letter under a fresh parent, and their order read back as letters.
class Family {
public:
    // The letters must run from 'a' without gaps, as "abcd" does, because Pick finds a child by
    // its letter's distance from 'a'.
    explicit Family(const std::string& letters) {
        parent_ = GameObject::Create("parent");
        for (char letter : letters)
            children_.push_back(&GameObject::Create(std::string(1, letter), &parent_->GetTransform())->GetTransform());
    }
    Transform& Parent() const { return parent_->GetTransform(); }
    // The children listed by letter; '?' stands for a transform outside the family.
    std::vector<Transform*> Pick(const std::string& letters, Transform& stranger) const {
        // 'c' becomes children_[2]. There is no range check, so a list may name only letters of
        // this family or '?'. A repeated letter yields the same pointer twice, which the repeat
        // cases rely on.
        std::vector<Transform*> out;
        for (char letter : letters)
            out.push_back(letter == '?' ? &stranger : children_[static_cast<std::size_t>(letter - 'a')]);
        return out;
    }
    // Joins the names in the current sibling order; this reads back as letters because each name
    // is a single one.
    std::string Order() const {
        std::string out;
        for (const Transform* t : Parent().Children())
            out += t->GetGameObject().Name();
        return out;
    }

private:
    // Borrowed, like the children: nothing here frees them, so a Family must not be used after its
    // world is gone.
    GameObject* parent_ = nullptr;
    // Kept in creation order and never rearranged, so Pick still finds the right child after a
    // reorder.
    std::vector<Transform*> children_;
};

TEST(TransformTest, OrderChildrenMatchesOneSiblingIndexPerListedChild) {
    struct Case {
        std::string children, listed, expected;
    };
    const Case cases[] = {
        {"abcde", "abcde", "abcde"}, // already in order
        {"abcde", "edcba", "edcba"}, // reversed
        {"abcde", "ca", "cabde"},    // only some listed: the rest keep their order behind them
        {"abcde", "", "abcde"},      // nothing listed
        {"abcde", "dbeac", "dbeac"}, // a shuffle
        {"a", "a", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.children + " listed " + c.listed);
        engine::World world;
        GameObject* stranger = GameObject::Create("stranger");
        // Two equal families in one world: one is ordered by a single OrderChildren call, the
        // other by one SetSiblingIndex per listed child, and both must match the table.
        Family onePass(c.children), oneByOne(c.children);
        onePass.Parent().OrderChildren(onePass.Pick(c.listed, stranger->GetTransform()));
        const std::vector<Transform*> listed = oneByOne.Pick(c.listed, stranger->GetTransform());
        // Indices must rise, so that each child lands behind those already placed. For "ca", c
        // goes to 0 and gives "cabde"; a then goes to 1, where it already is.
        for (std::size_t i = 0; i < listed.size(); ++i)
            listed[i]->SetSiblingIndex(static_cast<int>(i));
        EXPECT_EQ(onePass.Order(), c.expected);
        EXPECT_EQ(oneByOne.Order(), c.expected);
    }
}

TEST(TransformTest, OrderChildrenSkipsStrangersAndRepeats) {
    struct Case {
        std::string listed, expected;
    };
    // A stranger takes up no place, so "c?a" puts a right behind c. For a repeat the first mention
    // counts: "dcdc" acts like "dc" and gives "dcab".
    const Case cases[] = {{"c?a", "cabd"}, {"?", "abcd"}, {"bb", "bacd"}, {"dcdc", "dcab"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listed);
        engine::World world;
        GameObject* stranger = GameObject::Create("stranger");
        Family family("abcd");
        family.Parent().OrderChildren(family.Pick(c.listed, stranger->GetTransform()));
        EXPECT_EQ(family.Order(), c.expected);
        // Being listed must not adopt the stranger or detach a real child.
        EXPECT_EQ(stranger->GetTransform().Parent(), nullptr);
        for (const Transform* child : family.Parent().Children())
            EXPECT_EQ(child->Parent(), &family.Parent());
    }
}

} // namespace
