// Position shakes: back at the start, within the strength, fading, snapping and repeatable by seed.
#include "TweenFixture.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using engine::ShakeRandomnessMode;
using engine::Tweens;

namespace {

class TweenShakeTest : public mttest::TweenFixture {
protected:
    // Offsets from the start, one a frame, until the shake is over.
    static std::vector<glm::vec3> Record(engine::Transform& t, glm::vec3 strength, bool fadeOut = true,
                                         ShakeRandomnessMode mode = ShakeRandomnessMode::Full, bool snapping = false) {
        // Read anew on each call, so one object can be recorded several times in a row.
        const glm::vec3 start = t.LocalPosition();
        const engine::TweenHandle h = Tweens::ShakePosition(t, 1.0f, strength, 10, 90.0f, snapping, fadeOut, mode);
        std::vector<glm::vec3> offsets;
        // The offset is stored after the step, so the last entry is the position the ending shake
        // leaves behind. The loop relies on the shake being finite.
        while (h.IsActive()) {
            Frames(1);
            offsets.push_back(t.LocalPosition() - start);
        }
        return offsets;
    }
    // Greatest distance from the start in the half-open range from..to; to must not exceed the
    // number of offsets.
    static float Largest(const std::vector<glm::vec3>& offsets, std::size_t from, std::size_t to) {
        float largest = 0.0f;
        for (std::size_t i = from; i < to; ++i)
            largest = std::max(largest, glm::length(offsets[i]));
        return largest;
    }
};

TEST_F(TweenShakeTest, EndsAtTheStartAndStaysWithinTheStrength) {
    const glm::vec3 strength(2.0f, 1.0f, 0.5f);
    for (const auto mode : {ShakeRandomnessMode::Full, ShakeRandomnessMode::Harmonic}) {
        for (const bool fadeOut : {true, false}) {
            engine::Transform& t = MakeObject("shaken", {5, 6, 7});
            const std::vector<glm::vec3> offsets = Record(t, strength, fadeOut, mode);
            // The shake lasts 1 s, which is 60 steps and so 60 offsets.
            ASSERT_EQ(offsets.size(), 60u);
            for (const glm::vec3& o : offsets) {
                // The limit holds for each axis by itself, not for the length. The small slack
                // covers float rounding when the start is added and taken away again.
                EXPECT_TRUE(glm::all(glm::lessThanEqual(glm::abs(o), strength + 1e-4f)))
                    << o.x << " " << o.y << " " << o.z;
            }
            // Without a lower bound, a shake that never moved would pass the check above.
            EXPECT_GT(Largest(offsets, 0, offsets.size()), 0.5f) << "hardly shook";
            EXPECT_EQ(t.LocalPosition(), glm::vec3(5, 6, 7));
        }
    }
}

TEST_F(TweenShakeTest, FadingShakeSwingsLessTowardsTheEnd) {
    engine::Transform& t = MakeObject();
    const std::vector<glm::vec3> offsets = Record(t, glm::vec3(1.0f));
    // Compares the last quarter of the 60 frames with the first; half is a loose bound, since the
    // swings are random.
    EXPECT_LT(Largest(offsets, 45, 60), 0.5f * Largest(offsets, 0, 15));
}

TEST_F(TweenShakeTest, SameSeedSameShake) {
    engine::Transform& t = MakeObject();
    // The random state is shared, and the first recording uses some of it up, so it has to be set
    // again before the second. A different seed then shows that the shake really depends on it.
    engine::Random::InitState(7);
    const auto first = Record(t, glm::vec3(1.0f));
    engine::Random::InitState(7);
    const auto again = Record(t, glm::vec3(1.0f));
    engine::Random::InitState(8);
    const auto other = Record(t, glm::vec3(1.0f));
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

TEST_F(TweenShakeTest, SnappingKeepsWholeNumbers) {
    engine::Transform& t = MakeObject("snapped", {1, 2, 3});
    // The start has whole coordinates, so subtracting it adds no fraction and the offsets can be
    // compared exactly.
    for (const glm::vec3& o : Record(t, glm::vec3(3.0f), true, ShakeRandomnessMode::Full, true)) {
        EXPECT_EQ(o, glm::round(o));
    }
}

} // namespace
