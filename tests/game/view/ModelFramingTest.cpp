// The committed models in the colouring view: the rig follows each part up the model, frames it in the free area, zooms
// about it.
#include "game/scenes/SceneFixture.h"

#include "catalogue/PopupChooseModelController.h"
#include "core/GamePlayController.h"
#include "core/Marbles.h"
#include "core/ModelController.h"
#include "core/PartTheModel.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRays.h"
#include "engine/resources/Resources.h"
#include "scenes/GameScene.h"
#include "view/CameraFollow.h"
#include "view/PopupUIGamePlay.h"
#include "view/scaleWithSlider.h"

#include <fmt/format.h>

#include <numeric>

namespace {

using mt::TypeModel;

class ModelFramingTest : public mttest::SceneFixture {
protected:
    ModelFramingTest() { realCatalogue = true; }

    void SetScreen(glm::ivec2 size) {
        world->GetSystem<engine::InputSystem>().SetScreenSize(size.x, size.y);
        Frames(1);
    }
    glm::vec2 Screen() const {
        return {static_cast<float>(engine::Input::ScreenWidth()), static_cast<float>(engine::Input::ScreenHeight())};
    }
    mt::CameraFollow& Rig() const { return *Scene().rig.Get(); }
    engine::Camera& Camera() const { return *Scene().camera.Get(); }

    // The mean of the part's marbles where they stand now: what the game calls a part's centre.
    glm::vec3 Centre(const mt::PartTheModel& part) const {
        glm::vec3 sum(0.0f);
        for (const auto& marble : part.MarblesList)
            sum += marble->GetTransform().Position();
        return sum / static_cast<float>(part.MarblesList.size());
    }
    glm::vec2 Seen(glm::vec3 point) const { return glm::vec2(engine::WorldToScreenPoint(Camera(), point, Screen())); }

    // Every part but the last coloured; the last shown and waiting.
    void SeedLastPart(TypeModel type) {
        const auto* templ = engine::Resources::Load<mt::ModelController>("PrefabModel/" + mt::TypeModelName(type));
        ASSERT_NE(templ, nullptr);
        std::map<mt::TypePart, SeedPart> parts;
        for (int i = 0; i < templ->PartCount(); ++i) {
            const mt::PartTheModel* part = templ->PartAt(i);
            std::vector<int> ids;
            if (i + 1 < templ->PartCount()) {
                ids.resize(part->MarblesList.size());
                std::iota(ids.begin(), ids.end(), 0);
            }
            parts[part->typePart] = {ids, true};
        }
        Seed(type, parts);
    }

    // Opens the model and waits until its chosen part has slid in and the rig has arrived.
    void OpenAndSettle(TypeModel type) {
        Open(type);
        Seconds(1.5);
    }
};

struct Shape {
    const char* name;
    glm::ivec2 size;
};
const Shape kShapes[] = {{"portrait", {720, 1280}}, {"tall", {720, 1600}}, {"landscape", {1280, 720}}};

class RigFollow : public ModelFramingTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(RigFollow, RigClimbsWithThePartsAndCentresEachInTheFreeArea) {
    const Shape& shape = GetParam();
    {
        for (int value = 0; value < mt::kTypeModelCount; ++value) {
            const auto type = static_cast<TypeModel>(value);
            SCOPED_TRACE(fmt::format("{} {}", shape.name, mt::TypeModelName(type)));
            float heights[2] = {0.0f, 0.0f};
            for (int last = 0; last < 2; ++last) {
                if (last) SeedLastPart(type);
                else Seed(type, {}); // never opened
                SetScreen(shape.size);
                OpenAndSettle(type);
                ASSERT_TRUE(Play().dataPartChoose);
                mt::PartTheModel* part = Play().ChosenPart();
                ASSERT_NE(part, nullptr);
                EXPECT_EQ(part->Index, last ? Model()->PartCount() - 1 : 0);
                heights[last] = Rig().GetTransform().Position().y;
                const engine::UIRect area = Rig().FreeArea();
                EXPECT_TRUE(area.Contains(Seen(Centre(*part))))
                    << "part centre seen at " << Seen(Centre(*part)).x << "," << Seen(Centre(*part)).y;
                // The part is whole on screen, not only its centre.
                for (const auto& marble : part->MarblesList) {
                    const glm::vec2 p = Seen(marble->GetTransform().Position());
                    ASSERT_TRUE(p.x >= 0.0f && p.y >= 0.0f && p.x <= Screen().x && p.y <= Screen().y);
                }
                Leave();
            }
            EXPECT_GT(heights[1] - heights[0], 1.0f) << "the rig stays at one height";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, RigFollow, ::testing::ValuesIn(kShapes),
                         [](const auto& shapeInfo) { return std::string(shapeInfo.param.name); });

// The slider zooms about the chosen part's centre: it stays where it was seen at 60 degrees.
TEST_F(ModelFramingTest, SliderZoomKeepsTheChosenPartsCentreInPlace) {
    SeedLastPart(TypeModel::Siren_Head);
    OpenAndSettle(TypeModel::Siren_Head);
    const mt::PartTheModel* part = Play().ChosenPart();
    ASSERT_NE(part, nullptr);
    const glm::vec2 at60 = Seen(Centre(*part));
    mt::scaleWithSlider& slider = *Scene().hud->ScaleWithSlider.Get();
    for (const float fieldOfView : {60.0f, 30.0f, 10.0f, 45.0f, 60.0f}) {
        SCOPED_TRACE(fieldOfView);
        slider.SetSlider(fieldOfView);
        Play().isPause = true; // the slider acts while its hold locks play
        Frames(3);
        EXPECT_FLOAT_EQ(Camera().FieldOfView(), fieldOfView);
        const glm::vec2 seen = Seen(Centre(*part));
        EXPECT_NEAR(seen.x, at60.x, 2.0f);
        EXPECT_NEAR(seen.y, at60.y, 2.0f);
        EXPECT_TRUE(Rig().FreeArea().Contains(seen));
    }
    // Back at 60 the camera carries no shift: nothing drifted on the way.
    EXPECT_LT(glm::length(Camera().GetTransform().LocalPosition()), 1e-3f);
}

// A pinch zooms about the point between the fingers, wherever that is on the model.
TEST_F(ModelFramingTest, PinchZoomKeepsThePointBetweenTheFingersInPlace) {
    OpenAndSettle(TypeModel::Heart);
    const glm::vec3 focus = *Rig().Focus();
    const float depth = engine::WorldToScreenPoint(Camera(), focus, Screen()).z;
    const glm::vec2 pinch(460.0f, 560.0f); // window pixels, top left; right of and above the centre
    const glm::vec2 pixel(pinch.x, Screen().y - pinch.y);
    const glm::vec3 under = engine::ScreenToWorldPoint(Camera(), {pixel, depth}, Screen());
    const double start = world->GetClock().Now() + 0.1;
    input->Pinch(pinch, 100.0f, 400.0f, start, 0.6);
    Seconds(1.0);
    EXPECT_LT(Camera().FieldOfView(), 45.0f);
    const glm::vec2 seen = Seen(under);
    EXPECT_NEAR(seen.x, pixel.x, 3.0f);
    EXPECT_NEAR(seen.y, pixel.y, 3.0f);
}

} // namespace
