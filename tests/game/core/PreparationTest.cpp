// Preparing templates: slots, part order by height, stable marble order, the pivot marker.
#include "core/ModelController.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "scenes/SceneTemplates.h"
#include "support/FixtureCatalogue.h"

#include <gtest/gtest.h>

using mt::FixtureCatalogue;
using mt::ModelController;
using mt::TypeModel;

namespace {

// Checks what preparation makes of a model template: parts in height order, marbles in a
// repeatable order that their child indexes mirror, and a marker the model turns about. SetUp
// refills the shared resource registry before a test body runs. Some tests take a ready template
// from the catalogue, while others hand Built a few parts and a yaw, and Built prepares them on a
// root of its own. Order then reads the marbles back as local positions, so expected orders can be
// written as coordinates.
class PreparationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry is static and outlives a test, so it is emptied before the templates go in
        // again.
        engine::Resources::Clear();
        mt::SceneTemplates::Register();
        FixtureCatalogue::Register();
    }

    static ModelController& Built(TypeModel type, const std::vector<FixtureCatalogue::Part>& parts, float yaw = 0) {
        // The yaw goes on before preparation, as a template turned in the editor would have it.
        engine::GameObject* root = engine::GameObject::CreateTemplate("Turned");
        root->GetTransform().SetLocalEulerAngles({0, yaw, 0});
        auto* model = root->AddComponent<ModelController>();
        model->type = type;
        engine::GameObject* built = FixtureCatalogue::MakeModelTemplate(type, parts);
        // Each move takes child 0 away from built, so the loop ends at a count of zero; a rising
        // index would skip every second child.
        while (built->GetTransform().ChildCount() > 0)
            built->GetTransform().GetChild(0)->SetParent(&root->GetTransform(), false);
        for (auto& part : built->GetComponent<ModelController>()->PartTheModelList)
            part->Clear();
        // EXPECT and not ASSERT, because a failed ASSERT returns void and this function returns a
        // reference.
        EXPECT_TRUE(model->SetUpCompoment());
        return *model;
    }

    static std::vector<glm::vec3> Order(const mt::PartTheModel& part) {
        std::vector<glm::vec3> out;
        for (const auto& m : part.MarblesList)
            out.push_back(m->GetTransform().LocalPosition());
        return out;
    }

    // A member, so the world exists before SetUp registers templates and lasts until the test has
    // ended.
    engine::World world;
};

TEST_F(PreparationTest, SlotsAreChildPositionsAndPartsGoLowestFirst) {
    const auto* train = engine::Resources::Load<ModelController>("PrefabModel/Train");
    ASSERT_NE(train, nullptr);
    ASSERT_EQ(train->PartCount(), 2);
    EXPECT_EQ(train->PartAt(0)->typePart, mt::TypePart::Part_3) << "the lower part is the template's third child";
    EXPECT_EQ(train->PartAt(1)->typePart, mt::TypePart::Part_1);
    EXPECT_EQ(train->PartAt(0)->GetTransform().GetSiblingIndex(), 0);
    EXPECT_FALSE(train->PartAt(0)->GetGameObject().ActiveSelf()) << "prepared parts wait hidden";
    ASSERT_TRUE(train->MiddleToRotate);
    EXPECT_EQ(train->MiddleToRotate->GetTransform().Parent(), &train->GetTransform());
}

TEST_F(PreparationTest, MarbleOrderIsStableFromTheTemplatesOwnOrder) {
    // Comparison B looks at z, then x descending, never at y: a column of equal x and z keeps
    // the template's order, so saved ids mean the same marbles on every run.
    const std::vector<FixtureCatalogue::Part> parts = {
        {{0, 0, 0}, {{{0, 2, 0}, 1}, {{1, 0, 0}, 1}, {{0, 0, 0}, 1}, {{0, 1, 0}, 1}, {{0, 0, -1}, 1}}}};
    const ModelController& model = Built(TypeModel::Heart, parts);
    // z -1 goes first, then x 1 before x 0; the three left tie on both and keep their listed
    // heights 2, 0, 1.
    const std::vector<glm::vec3> expected = {{0, 0, -1}, {1, 0, 0}, {0, 2, 0}, {0, 0, 0}, {0, 1, 0}};
    EXPECT_EQ(Order(*model.PartAt(0)), expected);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(model.PartAt(0)->GetTransform().GetChild(i), &model.PartAt(0)->MarblesList[i]->GetTransform());
}

TEST_F(PreparationTest, HalfTurnedModelSortsByHeightThenDepthDescending) {
    const std::vector<FixtureCatalogue::Part> parts = {
        {{0, 0, 0}, {{{0, 1, 0}, 1}, {{1, 0, 0}, 1}, {{0, 0, 1}, 1}, {{-1, 0, 0}, 1}}}};
    const ModelController& model = Built(TypeModel::Heart, parts, 180.0f);
    // Three marbles at height 0 come before the one at height 1. Among them z 1 leads, and the tie
    // at z 0 goes to x -1, although the template lists x 1 first.
    const std::vector<glm::vec3> expected = {{0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    EXPECT_EQ(Order(*model.PartAt(0)), expected);
}

TEST_F(PreparationTest, PivotIsHalfwayBetweenFirstRestHeightAndChosenPart) {
    const std::vector<FixtureCatalogue::Part> parts = {{{0, 0, 0}, {{{0, 0, 0}, 1}}}, {{0, 1.2f, 0}, {{{0, 0, 0}, 2}}}};
    engine::GameObject* templ = FixtureCatalogue::MakeModelTemplate(TypeModel::Car, parts);
    engine::GameObject* copy = engine::GameObject::Instantiate(*templ);
    auto* model = copy->GetComponent<ModelController>();
    // The parts rest at heights 0 and 1.2, so the pivot lies at (0 + 1.2) / 2 = 0.6.
    const glm::vec3 pivot = model->GetPositionMiddleModelShow(model->PartAt(1)->resetVector3);
    EXPECT_NEAR(pivot.y, 0.6f, 1e-6f);
    EXPECT_EQ(model->MiddleToRotate->GetTransform().Parent(), &copy->GetTransform()) << "the copy has its own marker";
}

} // namespace
