// The centre marker: mean of a part's own marbles, and the midpoint down to the first part.
#include "view/FindCenteroidPoint.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <vector>

using engine::GameObject;

namespace {

class FindCenteroidPointTest : public ::testing::Test {
protected:
    GameObject* Part(glm::vec3 origin, const std::vector<glm::vec3>& marbles) {
        GameObject* part = GameObject::Create("Part");
        part->GetTransform().SetPosition(origin);
        for (glm::vec3 local : marbles)
            GameObject::Create("Marble", &part->GetTransform())->GetTransform().SetLocalPosition(local);
        return part;
    }
    glm::vec3 Marker() const { return marker->GetTransform().Position(); }

    engine::World world;
    mt::FindCenteroidPoint* marker = GameObject::Create("Centre")->AddComponent<mt::FindCenteroidPoint>();
};

void ExpectVec(glm::vec3 got, glm::vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

TEST_F(FindCenteroidPointTest, FirstPartCentreIsTheMeanOfItsChildrenInWorldSpace) {
    GameObject* part = Part({10, 0, 0}, {{0, 0, 0}, {2, 4, 6}});
    // A grandchild does not count: only the part's own marbles do.
    GameObject::Create("Deep", &part->GetTransform().GetChild(1)->GetGameObject().GetTransform())
        ->GetTransform()
        .SetLocalPosition({100, 100, 100});
    marker->SetPostionPart0(part);
    ExpectVec(marker->vecBelow, {11, 2, 3});
    ExpectVec(Marker(), {11, 2, 3});
    EXPECT_EQ(marker->_pointParent.Get(), part);
}

TEST_F(FindCenteroidPointTest, LaterPartPutsTheMarkerHalfWayDownToTheFirstPart) {
    marker->SetPostionPart0(Part({0, 0, 0}, {{-1, 0, 0}, {1, 0, 0}}));
    GameObject* upper = Part({0, 10, 0}, {{0, 0, -3}, {0, 0, 3}});
    marker->SetPostionPartN(upper);
    ExpectVec(marker->vecTop, {0, 10, 0});
    ExpectVec(Marker(), {0, 5, 0});
    // The first part's centre stays the reference until the first part is centred again.
    marker->SetPostionPartN(Part({0, 20, 0}, {{0, 0, 0}}));
    ExpectVec(Marker(), {0, 10, 0});
}

TEST_F(FindCenteroidPointTest, PartWithoutMarblesCentresOnItselfInsteadOfDividingByZero) {
    marker->SetPostionPart0(Part({3, 4, 5}, {}));
    ExpectVec(Marker(), {3, 4, 5});
}

} // namespace
