// Keeping marble instances up to date from change notices: what a change reads and sends, flights without walks.
#include "DesktopFixture.h"

#include "platform/desktop/MarbleBatches.h"
#include "platform/desktop/SceneIndex.h"

#include "engine/resources/ObjectPool.h"

#include <functional>
#include <string>

namespace {

using desktop_test::DesktopFixture;
using desktop_test::MakeMaterial;
using desktop_test::ReadPng;
using platform::MarbleBatches;
using platform::MarbleInstance;

// A part of a dozen marbles in a row and a second part beside it, batched the way the renderer
// does it, without a window.
class BatchesTest : public ::testing::Test {
protected:
    // The twelve marbles of the first part stand at x = 0 to 11, and the tests take an index into
    // marbles as the instance slot in that part's group; marbles[12] belongs to the other part.
    // The index is refreshed before the rebuild because the groups are built from it. Clearing the
    // dirty ranges last lets a test count only what its own change dirtied.
    BatchesTest() {
        part = engine::GameObject::Create("Part");
        other = engine::GameObject::Create("Other part");
        for (int i = 0; i < 12; ++i)
            marbles.push_back(AddMarble(part, {static_cast<float>(i), 0.0f, 0.0f}));
        marbles.push_back(AddMarble(other, {0.0f, 3.0f, 0.0f}));
        index.Refresh(world);
        batches.Rebuild(index);
        batches.ClearDirty();
    }

    // The red material is a member with an initialiser, so it is already set when the constructor
    // body adds the first marble.
    engine::MeshRenderer* AddMarble(engine::GameObject* parent, glm::vec3 local) {
        engine::GameObject* marble = engine::GameObject::Create("Marble", &parent->GetTransform());
        marble->GetTransform().SetLocalPosition(local);
        auto* renderer = marble->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(red);
        return renderer;
    }

    // Matches by the identity of the parent object, not by name. With no match it throws, which
    // fails the running test, as there is no group a reference could be returned to.
    const MarbleBatches::Group& GroupOf(const engine::GameObject* parent) const {
        for (const MarbleBatches::Group& group : batches.Groups())
            if (group.parent.Get() == parent) return group;
        throw std::runtime_error("no group for that parent");
    }
    // Everything the renderer does per frame, but the audit that reads a few marbles anyway.
    bool Update() {
        // Joined with |= and not with ||, so that all three steps run even after the first has
        // reported a change. A short circuit would leave matrices or loose marbles stale whenever
        // a notice had come in as well.
        bool changed = batches.ApplyNotices();
        changed |= batches.CheckGroups();
        changed |= batches.CheckLoose();
        return changed;
    }
    // The range is half open: begin 4 and end 5 is one instance, and equal ends mean that nothing
    // waits to be sent.
    static std::size_t DirtyCount(const MarbleBatches::Group& group) { return group.dirtyEnd - group.dirtyBegin; }

    // Declared first, so the world exists before the constructor creates objects and, as members
    // are destroyed in reverse order, outlives the index and the batches.
    engine::World world;
    engine::MaterialRef red = MakeMaterial("Red", {0.9f, 0.1f, 0.1f});
    engine::MaterialRef blue = MakeMaterial("Blue", {0.1f, 0.2f, 0.9f});
    engine::GameObject* part = nullptr;
    engine::GameObject* other = nullptr;
    // Plain pointers that own nothing. Once a test has destroyed a marble, its entry dangles and
    // must not be used again.
    std::vector<engine::MeshRenderer*> marbles;
    platform::SceneIndex index;
    MarbleBatches batches;
};

// One row of the table test below. The expected instance is computed from the one copied before
// the change, so a row states only what its change should alter and the comparison also covers
// what should stay.
struct MarbleChange {
    std::string name;
    // Each row is handed the blue material, but only the recolouring uses it.
    std::function<void(engine::MeshRenderer&, const engine::MaterialRef&)> apply;
    // What the changed marble's instance is afterwards, from what it was.
    std::function<MarbleInstance(MarbleInstance)> expected;
};

// Every row runs the same round: copy the slot, change the marble, update, compare, clear. Both
// counters matter: the reads show that the marble's neighbours were not looked at, the dirty range
// that they are not sent again.
TEST_F(BatchesTest, AChangeToOneMarbleReadsAndDirtiesOnlyThatMarble) {
    const std::vector<MarbleChange> changes = {
        {"recoloured", [](engine::MeshRenderer& r, const engine::MaterialRef& m) { r.SetSharedMaterial(m); },
         [&](MarbleInstance i) {
             // The fourth component of colorGloss carries the gloss, so the colour's alpha does
             // not reach the instance.
             return MarbleInstance{i.centerRadius, glm::vec4(glm::vec3(blue->color), blue->gloss)};
         }},
        {"hidden", [](engine::MeshRenderer& r, const engine::MaterialRef&) { r.SetVisible(false); },
         [](MarbleInstance) { return MarbleInstance{}; }},
        {"deactivated", [](engine::MeshRenderer& r, const engine::MaterialRef&) { r.GetGameObject().SetActive(false); },
         [](MarbleInstance) { return MarbleInstance{}; }},
        {"disabled", [](engine::MeshRenderer& r, const engine::MaterialRef&) { r.SetEnabled(false); },
         [](MarbleInstance) { return MarbleInstance{}; }},
        {"moved",
         [](engine::MeshRenderer& r, const engine::MaterialRef&) {
             r.GetTransform().SetLocalPosition({5.0f, 1.0f, 0.0f});
         },
         [](MarbleInstance i) {
             // The centre is the marble's position within its part, not in the world, so it equals
             // the local position just set. That is also why a turned part needs no new instances.
             return MarbleInstance{glm::vec4(5.0f, 1.0f, 0.0f, i.centerRadius.w), i.colorGloss};
         }},
        {"scaled",
         [](engine::MeshRenderer& r, const engine::MaterialRef&) { r.GetTransform().SetLocalScale(glm::vec3(2.0f)); },
         [](MarbleInstance i) {
             // The radius follows the scale: a marble of radius 0.5 at scale one has 1.0 after
             // this change.
             return MarbleInstance{glm::vec4(glm::vec3(i.centerRadius), i.centerRadius.w * 2.0f), i.colorGloss};
         }},
    };
    for (std::size_t k = 0; k < changes.size(); ++k) {
        SCOPED_TRACE(changes[k].name);
        // The six rows take slots 1 to 6. The part has slots up to 11, so a table of more than
        // eleven rows would run into marbles[12], which is in the other group.
        const std::size_t at = 1 + k; // a fresh marble each time
        // Kept as a copy, because the update is expected to overwrite the slot itself.
        const MarbleInstance before = GroupOf(part).instances[at];
        // The count keeps running from row to row, so only the difference says what this change
        // has read.
        const std::size_t read = batches.Reads().noticed;
        changes[k].apply(*marbles[at], blue);
        EXPECT_TRUE(Update());
        const MarbleBatches::Group& group = GroupOf(part);
        EXPECT_EQ(batches.Reads().noticed - read, 1u) << "only the named marble is read";
        EXPECT_EQ(DirtyCount(group), 1u);
        EXPECT_EQ(group.dirtyBegin, at);
        EXPECT_EQ(group.instances[at], changes[k].expected(before));
        EXPECT_EQ(DirtyCount(GroupOf(other)), 0u);
        EXPECT_FALSE(batches.NeedsWalk());
        // skip
        batches.ClearDirty();
    }
}

// Marbles are stored relative to their part, so the part's own turn and move are carried by the
// group's matrix alone. The twelve instances stay valid as they are, which the unchanged read
// count and the empty dirty range confirm.
TEST_F(BatchesTest, TurningAPartChangesItsMatrixAndReadsNoMarble) {
    const glm::mat4 before = GroupOf(part).model;
    const std::size_t read = batches.Reads().noticed;
    part->GetTransform().SetLocalEulerAngles({0.0f, 40.0f, 0.0f});
    part->GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    EXPECT_TRUE(Update());
    EXPECT_EQ(batches.Reads().noticed, read);
    EXPECT_NE(GroupOf(part).model, before);
    // Compared without a tolerance: the group has to hold the very matrix that the transform
    // returns.
    EXPECT_EQ(GroupOf(part).model, part->GetTransform().LocalToWorldMatrix());
    EXPECT_EQ(DirtyCount(GroupOf(part)), 0u) << "no instance is sent again";
    // A change is reported once. If the second pass still said true, a scene at rest would look
    // changed on every frame.
    EXPECT_FALSE(Update()) << "nothing more changed";
}

TEST_F(BatchesTest, AMarbleFlyingOntoAnotherLeavesItsGroupForTheLooseBatch) {
    engine::MeshRenderer* flying = marbles[3];
    engine::Transform& t = flying->GetTransform();
    // A flight is a change of parent. Marble 7 is itself an instance in the group and not a part
    // with a group of its own, so the marble now under it has to be drawn from the loose batch.
    t.SetParent(&marbles[7]->GetTransform(), true);
    EXPECT_TRUE(Update());
    EXPECT_FALSE(batches.NeedsWalk()) << "a flight is no reason to walk the scene";
    // The slot is blanked and not closed up, so the marbles behind it keep their places: marble 4
    // is still instance 4.
    EXPECT_EQ(GroupOf(part).instances[3], MarbleInstance{}) << "its old place draws nothing";
    ASSERT_EQ(batches.LooseInstances().size(), 1u);
    // The offset is relative to marble 7, which stands at x = 7 in a part that has not moved, so
    // the flying marble is at (7, 2, 0) in the world.
    t.SetLocalPosition({0.0f, 2.0f, 0.0f});
    Update();
    const MarbleInstance seen = batches.LooseInstances()[0];
    EXPECT_EQ(glm::vec3(seen.centerRadius), t.Position()) << "loose marbles are drawn in world space";
    EXPECT_FLOAT_EQ(seen.centerRadius.w, 0.5f);

    // Coming home does not refill slot 3 at once. The loose batch goes on drawing the marble in
    // world space, which is right under either parent, so no walk is forced here.
    t.SetParent(&part->GetTransform(), true);
    Update();
    ASSERT_EQ(batches.LooseInstances().size(), 1u) << "back home, it stays loose until the next walk";
    EXPECT_EQ(glm::vec3(batches.LooseInstances()[0].centerRadius), t.Position());
    // Both flying and t dangle from here on, so what follows asks only the batch.
    engine::GameObject::DestroyImmediate(&flying->GetGameObject());
    Update();
    EXPECT_TRUE(batches.LooseInstances().empty()) << "a destroyed marble leaves the loose batch";
}

// Destroying marble 5 and recolouring marble 6 within one update shows that the gap shifts
// nothing: the new colour must arrive in slot 6, not in slot 5.
TEST_F(BatchesTest, ADestroyedMarbleDrawsNothingAndNeedsNoWalk) {
    engine::GameObject::DestroyImmediate(&marbles[5]->GetGameObject());
    marbles[6]->SetSharedMaterial(blue);
    Update();
    EXPECT_FALSE(batches.NeedsWalk());
    EXPECT_EQ(GroupOf(part).instances[5], MarbleInstance{});
    EXPECT_EQ(glm::vec3(GroupOf(part).instances[6].colorGloss), glm::vec3(blue->color));
    // The count is far above the thirteen marbles, so that the check is not cut short before the
    // blank slot. False means it found nothing to correct there.
    EXPECT_FALSE(batches.CheckSlice(100)) << "the rolling check passes over the gap";
}

TEST_F(BatchesTest, TheRollingCheckCatchesAChangeNoNoticeAnnounced) {
    // A material changed behind the renderer's back: same pointer, other colour.
    auto shared =
        std::make_shared<engine::Material>(engine::Material{"Shared", glm::vec4(0.9f, 0.1f, 0.1f, 1.0f), 0.8f});
    // Assigned and updated before the colour changes, so that slot 2 already holds the shared
    // material's first colour. Otherwise the notice from this assignment would bring in the new
    // colour and the check would have nothing left to find.
    marbles[2]->SetSharedMaterial(shared);
    Update();
    batches.ClearDirty();
    shared->color = glm::vec4(0.1f, 0.9f, 0.1f, 1.0f);
    // Writing into the material goes past the renderer's setters, so the normal update must see
    // nothing. This is what makes the next line a test of the check alone.
    EXPECT_FALSE(Update());
    // Allowing as many reads as there are marbles lets a single call get to marble 2, wherever the
    // check starts.
    EXPECT_TRUE(batches.CheckSlice(marbles.size()));
    EXPECT_EQ(glm::vec3(GroupOf(part).instances[2].colorGloss), glm::vec3(0.1f, 0.9f, 0.1f));
}

// The same through a window: what is sent to the graphics card, flights, and the picture.
class MarbleNoticesTest : public DesktopFixture {
protected:
    // The row stands at x = -2.4, -1.2, 0, 1.2 and 2.4, with the launch point well below it at y =
    // -3. The two frames at the end get the first drawing done, so the tests take their starting
    // counts from a settled picture.
    MarbleNoticesTest() {
        part = &engine::GameObject::Create("Part")->GetTransform();
        for (int i = 0; i < 5; ++i)
            marbles.push_back(AddMarble(part, {-2.4f + 1.2f * static_cast<float>(i), 0.0f, 0.0f}, red));
        launch = engine::GameObject::Create("Launch point");
        launch->GetTransform().SetPosition({0.0f, -3.0f, 0.0f});
        flyer = engine::GameObject::CreateTemplate("Flying marble");
        // Green from the start, so that a flying marble can be told from its red target in the
        // picture.
        flyer->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(green);
        Frames(2);
    }
    // A flight as the game flies one, stopped half-way with the flying marble in the air.
    engine::GameObject* Launch(engine::MeshRenderer& target) {
        // Scale and position are local values, so they have to be set after the change of parent;
        // set earlier, they would refer to the launch point. A flight to marbles[3] at x = 1.2
        // hangs at (1.2, -1.5, -1), below the row and in front of it.
        engine::GameObject* body = engine::ObjectPool::Instance().Spawn(*flyer, &launch->GetTransform());
        body->GetTransform().SetParent(&target.GetTransform(), true);
        body->GetTransform().SetLocalScale(glm::vec3(1.0f));
        body->GetTransform().SetLocalPosition({0.0f, -1.5f, -1.0f});
        return body;
    }
    // The flying marble is hidden before the frame in which the target turns green, so that frame
    // shows the target itself. It is made visible again for its next use, and no frame runs
    // between that and its return to the pool, so it is not drawn at the launch point on the way.
    void Land(engine::GameObject& body, engine::MeshRenderer& target) {
        body.GetTransform().SetLocalPosition(glm::vec3(0.0f));
        body.GetComponent<engine::MeshRenderer>()->SetVisible(false);
        target.SetSharedMaterial(green);
        Frames(1);
        body.GetComponent<engine::MeshRenderer>()->SetVisible(true);
        body.GetTransform().SetParent(&launch->GetTransform());
        engine::ObjectPool::Instance().Return(&body);
    }
    // The index's generation serves as the count of walks: the same value before and after means
    // that none took place in between.
    std::uint64_t Walks() const { return session->Index().Generation(); }

    engine::MaterialRef red = MakeMaterial("Red", {0.85f, 0.15f, 0.15f});
    engine::MaterialRef green = MakeMaterial("Green", {0.15f, 0.8f, 0.2f});
    engine::Transform* part = nullptr;
    engine::GameObject* launch = nullptr;
    engine::GameObject* flyer = nullptr;
    std::vector<engine::MeshRenderer*> marbles;
};

TEST_F(MarbleNoticesTest, ARecolouredMarbleSendsItsOneInstanceEvenWithAFingerDown) {
    PushFinger(SDL_FINGERDOWN, 1, {0.5f, 0.9f});
    // The touch is taken in before the counts are read, so what it may cause itself does not mix
    // with the recolour.
    Frames(2);
    const std::size_t sent = session->Renderer().Marbles().UploadedBytes();
    const long drawn = session->Renderer().FramesDrawn();
    marbles[2]->SetSharedMaterial(green);
    Frames(1);
    // One instance's worth of bytes, not the five of the whole row.
    EXPECT_EQ(session->Renderer().Marbles().UploadedBytes() - sent, sizeof(MarbleInstance));
    // One frame was stepped and one must be drawn, so the recolour shows in the very frame that
    // follows it.
    EXPECT_EQ(session->Renderer().FramesDrawn(), drawn + 1);
    part->SetLocalEulerAngles({0.0f, 0.0f, 5.0f});
    Frames(3);
    // Still measured from before the recolour: the total stays at one instance although the part
    // has turned and three more frames have run.
    EXPECT_EQ(session->Renderer().Marbles().UploadedBytes() - sent, sizeof(MarbleInstance))
        << "a turn sends no instance";
    PushFinger(SDL_FINGERUP, 1, {0.5f, 0.9f});
}

TEST_F(MarbleNoticesTest, FlightsAreDrawnWhereTheyFlyWithoutWalkingTheScene) {
    engine::GameObject* first = Launch(*marbles[0]); // the pool makes its first copy: a new object
    Frames(1);
    Land(*first, *marbles[0]);
    Frames(1);
    // Counted only now, when the first flight has left its copy in the pool for the second to
    // reuse. Any rise after this would be the second flight's own.
    const std::uint64_t walks = Walks();

    engine::GameObject* body = Launch(*marbles[3]);
    Frames(1);
    const auto file = TempFile("flight.png");
    ASSERT_TRUE(session->Capture(file));
    const desktop_test::Png png = ReadPng(file);
    const glm::vec3 seen = png.At(ScreenOf(body->GetTransform().Position()));
    // The tolerance leaves room for shading and still tells the marbles apart: plain red and plain
    // green are about 0.96 from each other.
    EXPECT_LT(glm::length(seen - glm::vec3(green->color)), 0.25f) << "the flying marble shows where it is";
    Land(*body, *marbles[3]);
    Frames(2);
    EXPECT_EQ(Walks(), walks) << "a flight from a warm pool walks nothing";
    ASSERT_TRUE(session->Capture(file));
    const desktop_test::Png after = ReadPng(file);
    EXPECT_LT(glm::length(after.At(ScreenOf(marbles[3]->GetTransform().Position())) - glm::vec3(green->color)), 0.25f)
        << "its target shows the new colour";
    // The launch point has to show the light grey background. A green marble left there would be
    // about 1.0 away from it, far outside the 0.05 allowed.
    EXPECT_LT(glm::length(after.At(ScreenOf({0.0f, -3.0f, 0.0f})) - glm::vec3(0.9f)), 0.05f)
        << "back in the pool, it is not drawn";
}

} // namespace

namespace {

TEST_F(MarbleNoticesTest, ARecolourDrawnOverTheKeptPictureMatchesAFullRedraw) {
    // Marbles of another part in front of the row, half over its marbles.
    engine::Transform* front = &engine::GameObject::Create("Front part")->GetTransform();
    // These stand at x = -1.8, -0.6, 0.6 and 1.8, between the marbles of the row and 0.3 higher.
    // The middle marble of the row at x = 0 is therefore partly covered from both sides, by the
    // ones at -0.6 and 0.6.
    std::vector<engine::MeshRenderer*> near;
    for (int i = 0; i < 4; ++i)
        near.push_back(AddMarble(front, {-1.8f + 1.2f * static_cast<float>(i), 0.3f, -0.4f}, red));
    // The new marbles must be in the kept picture before the recolours are drawn over it.
    Frames(2);
    const auto recoloured = TempFile("recoloured.png");
    const auto redrawn = TempFile("redrawn.png");
    marbles[2]->SetSharedMaterial(green); // half behind a marble in front
    near[3]->SetSharedMaterial(green);    // half in front of the row
    Frames(1);
    // The two marbles belong to different parts and so to different groups, which gives one call
    // for each.
    EXPECT_EQ(session->Renderer().Marbles().DrawCalls(), 2) << "only the two recoloured marbles are drawn";
    ASSERT_TRUE(session->Capture(recoloured));
    // The first picture has to be captured before this, because marking the renderer dirty gives
    // up the kept picture that the test is about.
    session->Renderer().SetDirty();
    ASSERT_TRUE(session->Capture(redrawn));
    EXPECT_GE(session->Renderer().Marbles().DrawCalls(), 2) << "a full redraw draws every group";
    const desktop_test::Png a = ReadPng(recoloured), b = ReadPng(redrawn);
    // The loop indexes both pictures by the size of the first, so a difference in size has to end
    // the test here.
    ASSERT_EQ(a.rgba.size(), b.rgba.size());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i)
        differ += a.rgba[i] != b.rgba[i];
    // No tolerance at all: a recoloured marble drawn at the wrong depth would cover the ones in
    // front of it, and that would show up as differences here.
    EXPECT_EQ(differ, 0u) << "the kept picture with the recolours is the picture drawn afresh";
    // The sample lies 0.35 below the centre, inside the radius of 0.5. The nearest marbles in
    // front are centred 0.6 to the side and 0.3 up, about 0.88 away from it, so they leave it
    // uncovered.
    EXPECT_LT(glm::length(a.At(ScreenOf(marbles[2]->GetTransform().Position() + glm::vec3(0.0f, -0.35f, 0.0f))) -
                          glm::vec3(green->color)),
              0.3f)
        << "the uncovered half shows the new colour";
}

} // namespace
