// Ray casts and trigger contacts against colliders that join and leave the world by themselves.
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Collider;
using engine::GameObject;
using engine::Physics;
using engine::RaycastHit;
using engine::Transform;
using engine::World;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

constexpr int kMarbleLayer = 3;
// Masks hold one bit per layer, so layer 3 gives 1 << 3 = 8. Casts with this mask pass through the
// blocker on layer 5.
constexpr int kMarbleMask = 1 << kMarbleLayer;

// No parent is given, so the position, turn and scale set here are also the part's placement in
// the world.
GameObject* Part(const std::string& name, glm::vec3 position, glm::vec3 euler = glm::vec3(0), float scale = 1) {
    GameObject* part = GameObject::Create(name);
    Transform& t = part->GetTransform();
    t.SetLocalPosition(position);
    t.SetLocalEulerAngles(euler);
    t.SetLocalScale(glm::vec3(scale));
    return part;
}

// The local position is in the parent's space and takes on its turn and scale: under a part scaled
// by 2 the radius of 0.5 becomes 1. A null parent leaves the marble at the root, where local and
// world positions agree.
GameObject* Marble(const std::string& name, Transform* parent, glm::vec3 local, int layer = kMarbleLayer) {
    GameObject* marble = GameObject::Create(name, parent);
    marble->SetLayer(layer);
    marble->GetTransform().SetLocalPosition(local);
    marble->AddComponent<Collider>(); // radius 0.5
    return marble;
}

// The name of the object hit, or "" for a miss.
std::string CastName(glm::vec3 origin, glm::vec3 direction, float maxDistance = 100, int mask = kMarbleMask) {
    RaycastHit hit;
    // The hit is read only when the cast succeeds. Raycast takes no world argument, so a World
    // must be alive before this is called.
    return Physics::Raycast({origin, direction}, maxDistance, mask, hit) ? hit.gameObject->Name() : "";
}

struct CastCase {
    const char* what;
    glm::vec3 origin;
    // Any length is allowed, zero included; distances still count in world units, not in multiples
    // of this vector.
    glm::vec3 direction;
    float maxDistance;
    int mask;
    const char* expected; // "" for a miss
    // Compared only for hits, so the rows that expect a miss just put 0 here.
    float distance;
};

// Part "near" at z = 5, untouched. Part "turned" at z = 10, turned +90 degrees about y and scaled
// by 2: its local (0, 0, 1) lies at world (2, 0, 10), local (0, 0, -1) at (-2, 0, 10), radius 1.
// A root-level marble on layer 3 at z = 20 and a root-level blocker on layer 5 at z = 2.
class PhysicsWorldTest : public ::testing::Test {
protected:
    // The world member is already built when this body runs, which the Create calls need. In world
    // space the marbles end up as n0 (0, 0, 5), n1 (2, 0, 5), t0 (2, 0, 10) and t1 (-2, 0, 10).
    PhysicsWorldTest() {
        GameObject* nearPart = Part("near", {0, 0, 5});
        Marble("n0", &nearPart->GetTransform(), {0, 0, 0});
        Marble("n1", &nearPart->GetTransform(), {2, 0, 0});
        turned = Part("turned", {0, 0, 10}, {0, 90, 0}, 2);
        Marble("t0", &turned->GetTransform(), {0, 0, 1});
        Marble("t1", &turned->GetTransform(), {0, 0, -1});
        Marble("root", nullptr, {0, 0, 20});
        Marble("blocker", nullptr, {0, 0, 2}, 5);
    }

    World world;
    GameObject* turned = nullptr;
};

TEST_F(PhysicsWorldTest, RaycastReportsTheNearestColliderOnTheMaskedLayers) {
    // Expected distances run from the origin to the sphere's near surface. From (2, 0, 7) to t0
    // that is 10 - 1 - 7 = 2, with the doubled radius; from (2, 0, 0) to n1 it is 5 - 0.5 = 4.5.
    // An origin inside a sphere, 0.1 from t0's centre, hits at distance 0. The pair 8.99 and 9.01
    // brackets the surface of t1 at 9.
    const CastCase cases[] = {
        {"near part hides the turned one", {2, 0, 0}, {0, 0, 1}, 100, kMarbleMask, "n1", 4.5f},
        {"turned and scaled part", {2, 0, 7}, {0, 0, 1}, 100, kMarbleMask, "t0", 2.0f},
        {"other side of the turn", {-2, 0, 0}, {0, 0, 3}, 100, kMarbleMask, "t1", 9.0f},
        {"just short of it", {-2, 0, 0}, {0, 0, 1}, 8.99f, kMarbleMask, "", 0},
        {"just reaching it", {-2, 0, 0}, {0, 0, 1}, 9.01f, kMarbleMask, "t1", 9.0f},
        {"root-level marbles in world space", {0, 0, 30}, {0, 0, -1}, 100, kMarbleMask, "root", 9.5f},
        {"another layer is passed through", {0, 0, 0}, {0, 0, 1}, 100, kMarbleMask, "n0", 4.5f},
        {"only the other layer", {0, 0, 0}, {0, 0, 1}, 100, 1 << 5, "blocker", 1.5f},
        {"every layer", {0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, "blocker", 1.5f},
        {"no layer", {0, 0, 0}, {0, 0, 1}, 100, 0, "", 0},
        {"starting inside", {2.1f, 0, 10}, {0, 1, 0}, 100, kMarbleMask, "t0", 0.0f},
        {"pointing away", {0, 0, 0}, {0, 0, -1}, 100, Physics::AllLayers, "", 0},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, 100, Physics::AllLayers, "", 0},
    };
    for (const CastCase& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        const bool found = Physics::Raycast({c.origin, c.direction}, c.maxDistance, c.mask, hit);
        ASSERT_EQ(found, c.expected[0] != '\0');
        // A miss has no object to look at, and stopping here also keeps the zero direction away
        // from the normalize below.
        if (!found) continue;
        EXPECT_EQ(hit.gameObject->Name(), c.expected);
        EXPECT_EQ(hit.collider, hit.gameObject->GetComponent<Collider>());
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        // The direction is normalized because the distance is in world units: with (0, 0, 3) and
        // distance 9 the point lies at z = 9, not 27.
        const glm::vec3 along = c.origin + glm::normalize(c.direction) * c.distance;
        EXPECT_NEAR(glm::distance(hit.point, along), 0.0f, 1e-4f);
    }
}

TEST_F(PhysicsWorldTest, TurningAModelCarriesItsCollidersWithoutReindexing) {
    ASSERT_EQ(CastName({2, 0, 7}, {0, 0, 1}), "t0");
    // Half a turn on from 90 degrees swaps the two marbles: t0 is now at (-2, 0, 10) and t1 at (2,
    // 0, 10). Only the parent is touched, so the colliders must pick up its new placement.
    turned->GetTransform().SetLocalEulerAngles({0, 270, 0});
    EXPECT_EQ(CastName({2, 0, 7}, {0, 0, 1}), "t1");
    turned->GetTransform().SetLocalPosition({0, 5, 10});
    EXPECT_EQ(CastName({-2, 5, 7}, {0, 0, 1}), "t0");
    // The group now sits at y = 5 with radius 1, so a ray at y = 0 passes well below it.
    EXPECT_EQ(CastName({-2, 0, 7}, {0, 0, 1}), "");
}

// A steady hold reuses each group's placement for its casts only: what moved before it, and
// colliders that join during it, are seen; the next hold works the placements out again.
TEST_F(PhysicsWorldTest, ASteadyHoldCastsAsOrdinaryCastsWhileNothingMoves) {
    {
        const engine::PhysicsWorld::SteadyCasts steady(Physics::Current());
        EXPECT_EQ(CastName({2, 0, 7}, {0, 0, 1}), "t0");
        EXPECT_EQ(CastName({-2, 0, 0}, {0, 0, 1}), "t1");
        // A second hold taken inside the first must leave casts working; both end at the closing
        // brace, the inner one first.
        const engine::PhysicsWorld::SteadyCasts nested(Physics::Current());
        // Joins at (-2, 0, 5), in front of t1, so the same ray that just found t1 must now stop at
        // the newcomer.
        Marble("n2", &world.Find("near")->GetTransform(), {-2, 0, 0});
        EXPECT_EQ(CastName({-2, 0, 0}, {0, 0, 1}), "n2");
    }
    turned->GetTransform().SetLocalEulerAngles({0, 270, 0});
    EXPECT_EQ(CastName({2, 0, 7}, {0, 0, 1}), "t1") << "outside a hold";
    turned->GetTransform().SetLocalPosition({0, 5, 10});
    // Taken only after the move, since a hold keeps the placements it works out until it ends.
    const engine::PhysicsWorld::SteadyCasts again(Physics::Current());
    EXPECT_EQ(CastName({-2, 5, 7}, {0, 0, 1}), "t0") << "a later hold";
    // The ray starts at z = 7, already past n2, whose sphere ends at z = 5.5, so nothing is left
    // on this line at y = 0.
    EXPECT_EQ(CastName({-2, 0, 7}, {0, 0, 1}), "");
}

TEST_F(PhysicsWorldTest, CollidersAddedOrRemovedAfterACastAreSeenByTheNext) {
    ASSERT_EQ(CastName({0, 0, 0}, {0, 0, 1}), "n0");
    GameObject* nearPart = world.Find("near");
    Marble("n2", &nearPart->GetTransform(), {-2, 0, 0});
    EXPECT_EQ(CastName({-2, 0, 0}, {0, 0, 1}), "n2");
    // Removing the first member of a group must keep the others' identities straight.
    GameObject::DestroyImmediate(world.Find("n0"));
    // With n0 gone the ray runs on to z = 20: it passes between t0 and t1, whose spheres begin at
    // x = 1 and x = -1, and the mask skips the blocker.
    EXPECT_EQ(CastName({0, 0, 0}, {0, 0, 1}), "root");
    EXPECT_EQ(CastName({2, 0, 0}, {0, 0, 1}), "n1");
    EXPECT_EQ(CastName({-2, 0, 0}, {0, 0, 1}), "n2");
}

TEST(PhysicsWorldMembership, OnlyEnabledCollidersOnActiveObjectsAreHit) {
    struct Case {
        const char* what;
        std::function<void(GameObject& part, GameObject& marble)> off;
        std::function<void(GameObject& part, GameObject& marble)> on; // empty: gone for good
        // The marble further back on the same ray takes the hit while the front one is off. Only
        // the inactive parent overrides this with "", because it takes both marbles out.
        const char* whileOff = "behind";
    };
    const Case cases[] = {
        {"collider disabled", [](GameObject&, GameObject& m) { m.GetComponent<Collider>()->SetEnabled(false); },
         [](GameObject&, GameObject& m) { m.GetComponent<Collider>()->SetEnabled(true); }},
        {"object inactive", [](GameObject&, GameObject& m) { m.SetActive(false); },
         [](GameObject&, GameObject& m) { m.SetActive(true); }},
        {"parent inactive", [](GameObject& p, GameObject&) { p.SetActive(false); },
         [](GameObject& p, GameObject&) { p.SetActive(true); }, ""},
        {"collider destroyed",
         [](GameObject&, GameObject& m) { GameObject::DestroyImmediate(m.GetComponent<Collider>()); }, nullptr},
        {"object destroyed", [](GameObject&, GameObject& m) { GameObject::DestroyImmediate(&m); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case, made before the objects, so that nothing switched off or
        // destroyed carries over into the next.
        World world;
        // The roll about z leaves points on the z axis in place, so the marbles stay on the ray at
        // z = 5 and z = 8.
        GameObject* part = Part("part", {0, 0, 5}, {0, 0, 30});
        GameObject* marble = Marble("m", &part->GetTransform(), {0, 0, 0});
        Marble("behind", &part->GetTransform(), {0, 0, 3});
        ASSERT_EQ(CastName({0, 0, 0}, {0, 0, 1}), "m");
        c.off(*part, *marble);
        EXPECT_EQ(CastName({0, 0, 0}, {0, 0, 1}), c.whileOff);
        // A null function marks the cases that destroy something. Going on would call an empty
        // std::function, and after "object destroyed" the marble pointer dangles.
        if (!c.on) continue;
        c.on(*part, *marble);
        EXPECT_EQ(CastName({0, 0, 0}, {0, 0, 1}), "m");
    }
}

TEST_F(PhysicsWorldTest, AColliderMovedToAnotherParentWhileEnabledIsFoundWhereItIsNow) {
    GameObject* n1 = world.Find("n1");
    // Passing false keeps the local position rather than the world one. Scaled by 2 it is (4, 0,
    // 0), and the 90 degree turn points local x along world -z, so z = 10 - 4 = 6.
    n1->GetTransform().SetParent(&turned->GetTransform(), false); // local (2, 0, 0) -> world (0, 0, 6)
    EXPECT_EQ(CastName({0, 0, 6}, {0, 1, 0}), "n1");
    // The ray that used to stop at n1 at z = 5 now reaches t0, which shows that the old place was
    // given up.
    EXPECT_EQ(CastName({2, 0, 0}, {0, 0, 1}), "t0");
}

TEST_F(PhysicsWorldTest, AColliderMovedToAnotherLayerWhileEnabledIsFilteredByItsNewLayer) {
    // The collider stays enabled throughout, so the layer change alone must move it from one mask
    // to the other.
    world.Find("n0")->SetLayer(6);
    EXPECT_EQ(CastName({0, 0, 0}, {0, 0, 1}), "root") << "its old layer no longer sees it";
    EXPECT_EQ(CastName({0, 0, 0}, {0, 0, 1}, 100, 1 << 6), "n0");
}

// Writes "<self><-<other>" for every contact that begins.
class ContactLog : public engine::Cloneable<ContactLog> {
public:
    explicit ContactLog(std::vector<std::string>& log) : log_(&log) {}
    // The receiver comes first: "m0<-flyer" is the call on m0 with the flyer as the other object.
    void OnTriggerEnter(GameObject& other) override { log_->push_back(GetGameObject().Name() + "<-" + other.Name()); }

private:
    std::vector<std::string>* log_;
};

// A row of touching marbles m0, m1 one unit apart, and m2 far off; a landed flying marble sits
// inside m0 as its child, as the fill flight leaves it.
class TriggerContactTest : public ::testing::Test {
protected:
    TriggerContactTest() {
        // The offset and the roll keep distances between marbles as they are, so contacts must be
        // judged in world space and still come out the same.
        GameObject* part = Part("part", {0, 1, 0}, {0, 0, 45});
        for (auto [name, x] : {std::pair{"m0", 0.0f}, {"m1", 1.0f}, {"m2", 5.0f}})
            Marble(name, &part->GetTransform(), {x, 0, 0})->AddComponent<ContactLog>(log);
        // With no local position set the flyer shares m0's centre. It is 1 from m1, exactly the
        // two radii of 0.5 together, and the tests count such a touch as a contact.
        flyer = GameObject::Create("flyer", &world.Find("m0")->GetTransform());
        flyer->AddComponent<ContactLog>(log);
        trigger = flyer->AddComponent<Collider>();
        // Only the flyer's collider is a trigger; m0 and m1 touch each other too, but no contact
        // is expected between them.
        trigger->isTrigger = true;
    }
    std::vector<std::string> Frame() {
        // Emptied before the step, so the result holds only the contacts that began in this one
        // frame.
        log.clear();
        world.Step(1.0 / 60.0);
        return log;
    }

    // Declared before the world and so destroyed after it: the components hold a pointer to this
    // log for as long as the world lives.
    std::vector<std::string> log;
    World world;
    GameObject* flyer = nullptr;
    Collider* trigger = nullptr;
};

TEST_F(TriggerContactTest, ContactsThatBeginCallBothObjectsOnce) {
    EXPECT_THAT(Frame(), UnorderedElementsAre("flyer<-m0", "m0<-flyer", "flyer<-m1", "m1<-flyer"));
    EXPECT_THAT(Frame(), IsEmpty()) << "a lasting contact is not reported again";
    // Lands on m2's centre, 4 away from m1. The contacts with m0 and m1 end without an entry, as
    // the log records beginnings only.
    flyer->GetTransform().SetLocalPosition({5, 0, 0});
    EXPECT_THAT(Frame(), UnorderedElementsAre("flyer<-m2", "m2<-flyer"));
    flyer->GetTransform().SetLocalPosition({0, 0, 0});
    EXPECT_THAT(Frame(), UnorderedElementsAre("flyer<-m0", "m0<-flyer", "flyer<-m1", "m1<-flyer"))
        << "contacts that ended begin again";
}

TEST_F(TriggerContactTest, SwitchingTheTriggerOffEndsItsContacts) {
    // Uses up the first contacts, so the reports after switching back on can only come from
    // contacts that began anew.
    Frame();
    trigger->SetEnabled(false);
    EXPECT_THAT(Frame(), IsEmpty());
    trigger->SetEnabled(true);
    EXPECT_THAT(Frame(), UnorderedElementsAre("flyer<-m0", "m0<-flyer", "flyer<-m1", "m1<-flyer"));
}

TEST_F(TriggerContactTest, DisabledComponentsAndSeparateSpheresHearNothing) {
    // Only the listener is disabled; m1's collider stays, so the flyer can still meet it.
    world.Find("m1")->GetComponent<ContactLog>()->SetEnabled(false);
    flyer->GetTransform().SetLocalScale(glm::vec3(0.9f)); // radius 0.45: m1's sphere is 0.05 away
    EXPECT_THAT(Frame(), UnorderedElementsAre("flyer<-m0", "m0<-flyer"));
    flyer->GetTransform().SetLocalPosition({0.1f, 0, 0}); // now 0.9 from m1: overlapping
    // The reach is 0.45 + 0.5 = 0.95, more than the 0.9 between them. The flyer alone reports it,
    // since m1's listener is off, and the contact with m0 has lasted since the frame before.
    EXPECT_THAT(Frame(), UnorderedElementsAre("flyer<-m1"));
}

} // namespace
