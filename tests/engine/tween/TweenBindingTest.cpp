// The shortcuts: each drives its property from the current value to the end, rotations included.
#include "TweenFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using engine::Ease;
using engine::GameObject;
using engine::RotateMode;
using engine::Transform;
using engine::TweenHandle;
using engine::Tweens;

namespace {

// Each tween shortcut is started on a real object and then sampled as time advances, part of the
// way through and at the end. The tables hold one row per shortcut or rotation mode, and a single
// loop builds a fresh object for each row, starts the tween with linear easing and compares the
// property with the expected value. Rotations are compared by the angle between them, because
// different numbers can describe the same rotation. The last test drives plain variables through
// the general form and checks that destroying the target stops the tween.
class TweenBindingTest : public mttest::TweenFixture {
protected:
    // An object under a moved and scaled parent, so world and local values differ.
    static GameObject& MakeChild() {
        Transform& parent = MakeObject("parent", {10, 0, 0});
        parent.SetLocalScale(glm::vec3(2.0f));
        parent.SetLocalEulerAngles({0, 90, 0});
        GameObject* child = GameObject::Create("child", &parent);
        // The child carries every component that the table needs, so one object serves all rows.
        child->AddComponent<engine::Image>();
        child->AddComponent<engine::RectTransform>();
        child->AddComponent<engine::AudioSource>();
        child->AddComponent<engine::Camera>();
        return *child;
    }
    static float DegreesBetween(glm::quat a, glm::quat b) {
        // The angle between two unit quaternions is twice the arc cosine of their dot product: a
        // dot of 0.7071 gives 90 degrees. The absolute value is needed because q and -q are the
        // same rotation, and the cap at 1 keeps a rounding error from making acos return NaN.
        return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
    }
};

// The component must be one that MakeChild adds, since the pointer is used without a test.
template <class C>
C& Get(GameObject& o) {
    return *o.GetComponent<C>();
}

TEST_F(TweenBindingTest, EachShortcutMovesItsPropertyFromWhereItIsToTheEnd) {
    struct Case {
        const char* name;
        std::function<TweenHandle(GameObject&)> start; // a 1 s tween
        // Widens the property to four numbers so that one comparison fits all rows; a single
        // number is either repeated in all four or padded with zeros.
        std::function<glm::vec4(GameObject&)> read;
        // Must match the value the property has once start has run, because the half-way value is
        // computed from it.
        glm::vec4 from;
        glm::vec4 to;
    };
    const Case cases[] = {
        {"Move",
         [](GameObject& o) {
             // The start is set before the tween is created, and it is set in world space, which
             // under the turned and doubled parent is not the same as the local position.
             o.GetTransform().SetPosition({1, 2, 3});
             return Tweens::Move(o.GetTransform(), {3, 2, -1}, 1);
         },
         [](GameObject& o) { return glm::vec4(o.GetTransform().Position(), 0); },
         {1, 2, 3, 0},
         {3, 2, -1, 0}},
        {"LocalMove",
         [](GameObject& o) {
             return Tweens::LocalMove(o.GetTransform(), {2, 4, 0}, 1);
         },
         [](GameObject& o) { return glm::vec4(o.GetTransform().LocalPosition(), 0); },
         {0, 0, 0, 0},
         {2, 4, 0, 0}},
        {"MoveY",
         [](GameObject& o) {
             // x and z start at values other than zero and are expected unchanged, so a shortcut
             // that moved more than y would be caught.
             o.GetTransform().SetPosition({1, 2, 3});
             return Tweens::MoveY(o.GetTransform(), 6, 1);
         },
         [](GameObject& o) { return glm::vec4(o.GetTransform().Position(), 0); },
         {1, 2, 3, 0},
         {1, 6, 3, 0}},
        {"LocalMoveY",
         [](GameObject& o) {
             o.GetTransform().SetLocalPosition({1, 2, 3});
             return Tweens::LocalMoveY(o.GetTransform(), -2, 1);
         },
         [](GameObject& o) { return glm::vec4(o.GetTransform().LocalPosition(), 0); },
         {1, 2, 3, 0},
         {1, -2, 3, 0}},
        {"Scale",
         [](GameObject& o) {
             return Tweens::Scale(o.GetTransform(), {2, 3, 4}, 1);
         },
         [](GameObject& o) { return glm::vec4(o.GetTransform().LocalScale(), 0); },
         {1, 1, 1, 0},
         {2, 3, 4, 0}},
        {"ScaleUniform",
         [](GameObject& o) { return Tweens::ScaleUniform(o.GetTransform(), 3, 1); },
         [](GameObject& o) { return glm::vec4(o.GetTransform().LocalScale(), 0); },
         {1, 1, 1, 0},
         {3, 3, 3, 0}},
        {"FillAmount", [](GameObject& o) { return Tweens::FillAmount(Get<engine::Image>(o), 0.2f, 1); },
         [](GameObject& o) { return glm::vec4(Get<engine::Image>(o).FillAmount()); }, glm::vec4(1), glm::vec4(0.2f)},
        {"Color",
         [](GameObject& o) {
             return Tweens::Color(Get<engine::Image>(o), {0, 0.5f, 1, 0.5f}, 1);
         },
         [](GameObject& o) { return Get<engine::Image>(o).Color(); },
         glm::vec4(1),
         {0, 0.5f, 1, 0.5f}},
        {"Fade",
         [](GameObject& o) {
             // The red, green and blue parts differ from each other and from 1, so a fade that
             // touched more than alpha would show.
             Get<engine::Image>(o).SetColor({0.2f, 0.4f, 0.6f, 1});
             return Tweens::Fade(Get<engine::Image>(o), 0, 1);
         },
         [](GameObject& o) { return Get<engine::Image>(o).Color(); },
         {0.2f, 0.4f, 0.6f, 1},
         {0.2f, 0.4f, 0.6f, 0}},
        {"AnchorPos",
         [](GameObject& o) {
             return Tweens::AnchorPos(Get<engine::RectTransform>(o), {100, -50}, 1);
         },
         [](GameObject& o) { return glm::vec4(Get<engine::RectTransform>(o).AnchoredPosition(), 0, 0); },
         glm::vec4(0),
         {100, -50, 0, 0}},
        {"AudioFade", [](GameObject& o) { return Tweens::AudioFade(Get<engine::AudioSource>(o), 0, 1); },
         [](GameObject& o) { return glm::vec4(Get<engine::AudioSource>(o).Volume()); }, glm::vec4(1), glm::vec4(0)},
        {"FieldOfView", [](GameObject& o) { return Tweens::FieldOfView(Get<engine::Camera>(o), 30, 1); },
         [](GameObject& o) { return glm::vec4(Get<engine::Camera>(o).FieldOfView()); }, glm::vec4(60), glm::vec4(30)},
    };
    for (const Case& c : cases) {
        // Declared inside the loop, so the world ends with its row and nothing carries over to the
        // next one.
        engine::World w;
        GameObject& o = MakeChild();
        // With linear easing, half the time means half the distance, which the check below depends
        // on; another curve would reach the same end by other values.
        c.start(o).SetEase(Ease::Linear).Detach();
        Seconds(0.5);
        const glm::vec4 half = c.read(o);
        // For MoveY this gives y = (2 + 6) / 2 = 4, with x and z still at 1 and 3.
        const glm::vec4 expected = (c.from + c.to) * 0.5f;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(half[i], expected[i], 1e-4f) << c.name << " [" << i << "] half way";
        // Together with the first half second this completes the 1 s tween.
        Seconds(0.5);
        const glm::vec4 end = c.read(o);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(end[i], c.to[i], 1e-4f) << c.name << " [" << i << "] at the end";
    }
}

TEST_F(TweenBindingTest, RotationsTurnTheWayTheirModeSays) {
    struct Case {
        const char* name;
        bool local;
        RotateMode mode;
        glm::vec3 startEuler;
        glm::vec3 to;
        // The rotation expected after 0.25 s. The end alone cannot tell the direction of a turn,
        // since going the short or the long way round finishes in the same place.
        glm::quat atQuarter;
        glm::quat atEnd;
    };
    using engine::Transform;
    const auto E = [](float x, float y, float z) { return Transform::FromEuler({x, y, z}); };
    // Fast takes the short way: 350 to 10 is a turn of +20, so a quarter is 355, and 0 to 270 is a
    // turn of -90, so a quarter is -22.5. FastBeyond360 makes the full 720, so a quarter is 180
    // and the end looks like 0. In the add modes the order of the product decides the axis: the
    // turn on the right acts about the object's own axis, the turn on the left about the outer
    // one.
    const Case cases[] = {
        {"short way up", false, RotateMode::Fast, {0, 350, 0}, {0, 10, 0}, E(0, 355, 0), E(0, 10, 0)},
        {"short way down", false, RotateMode::Fast, {0, 0, 0}, {0, 270, 0}, E(0, -22.5f, 0), E(0, 270, 0)},
        {"local short way", true, RotateMode::Fast, {0, 350, 0}, {0, 10, 0}, E(0, 355, 0), E(0, 10, 0)},
        {"beyond 360", false, RotateMode::FastBeyond360, {0, 0, 0}, {0, 720, 0}, E(0, 180, 0), E(0, 0, 0)},
        {"local axis add",
         true,
         RotateMode::LocalAxisAdd,
         {0, 90, 0},
         {90, 0, 0},
         E(0, 90, 0) * E(22.5f, 0, 0),
         E(0, 90, 0) * E(90, 0, 0)},
        {"world axis add",
         true,
         RotateMode::WorldAxisAdd,
         {0, 90, 0},
         {90, 0, 0},
         E(22.5f, 0, 0) * E(0, 90, 0),
         E(90, 0, 0) * E(0, 90, 0)},
    };
    for (const Case& c : cases) {
        engine::World w;
        Transform& t = MakeChild().GetTransform();
        // Reads the same space the tween writes; under the turned parent the other one would be
        // off by 90 degrees.
        auto read = [&] { return c.local ? t.LocalRotation() : t.Rotation(); };
        if (c.local) {
            t.SetLocalEulerAngles(c.startEuler);
            Tweens::LocalRotate(t, c.to, 1, c.mode).SetEase(Ease::Linear).Detach();
        } else {
            t.SetEulerAngles(c.startEuler);
            Tweens::Rotate(t, c.to, 1, c.mode).SetEase(Ease::Linear).Detach();
        }
        Seconds(0.25);
        EXPECT_LT(DegreesBetween(read(), c.atQuarter), 0.1f) << c.name;
        // 0.25 s and 0.75 s add up to the full second.
        Seconds(0.75);
        EXPECT_LT(DegreesBetween(read(), c.atEnd), 0.1f) << c.name;
    }
}

TEST_F(TweenBindingTest, RotateQuaternionTurnsStraightToTheRotation) {
    Transform& t = MakeChild().GetTransform();
    const glm::quat end = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    Tweens::RotateQuaternion(t, end, 1).SetEase(Ease::Linear).Detach();
    // Read after the tween is created but before time advances, so it is still the starting
    // rotation. The parent's 90 degree turn about y means it is not the identity.
    const glm::quat start = t.Rotation();
    Seconds(0.5);
    // Half way must lie on the direct arc between the two rotations, which slerp gives
    // independently of the tween.
    EXPECT_LT(DegreesBetween(t.Rotation(), glm::slerp(start, end, 0.5f)), 0.1f);
    Seconds(0.5);
    EXPECT_LT(DegreesBetween(t.Rotation(), end), 0.1f);
}

TEST_F(TweenBindingTest, GenericTweenDrivesAnyValueAndEndsWithItsTarget) {
    GameObject& owner = MakeChild();
    float f = 1.0f;
    glm::vec2 v(0.0f);
    int completed = 0;
    // No easing is set here, so the test looks at the value when the 0.5 s are over and not on the
    // way.
    Tweens::To([&] { return f; }, [&](float x) { f = x; }, 5.0f, 0.5f).OnComplete([&] { ++completed; }).Detach();
    Tweens::To([&] { return v; }, [&](glm::vec2 x) { v = x; }, glm::vec2(2, 4), 1.0f)
        .SetEase(Ease::Linear)
        .SetTarget(owner)
        .OnComplete([&] { ++completed; })
        .Detach();
    Seconds(0.5);
    EXPECT_FLOAT_EQ(f, 5.0f);
    EXPECT_NEAR(v.y, 2.0f, 1e-4f);
    // The owner is destroyed when its tween is half done, with v.y at 2 on its way to 4.
    GameObject::DestroyImmediate(&owner);
    Seconds(0.5);
    // Another half second would have brought v.y to 4; staying at 2 shows that the tween ended
    // with its target.
    EXPECT_NEAR(v.y, 2.0f, 1e-4f);
    // The one completion belongs to the first tween. A tween cut short by the loss of its target
    // does not report itself complete.
    EXPECT_EQ(completed, 1);
}

} // namespace
