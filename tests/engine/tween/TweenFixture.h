// A fresh world per tween test, stepped at 60 frames per second.
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace mttest {

class TweenFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    // Steps the current world, so a test may run a table of cases each in a world of its own.
    static void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine::World::Current().Step(kFrame);
    }
    static void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0))); }

    static engine::Transform& MakeObject(const std::string& name = "obj", glm::vec3 at = glm::vec3(0.0f)) {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->GetTransform().SetPosition(at);
        return o->GetTransform();
    }

    engine::World world;
};

} // namespace mttest
