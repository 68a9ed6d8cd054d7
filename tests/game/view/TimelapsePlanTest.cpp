// The replay's timeline: every marble once in saved order, parts one after another, the length asked whatever the size.
#include "view/TimelapsePlan.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using mt::TimelapsePart;
using mt::TimelapsePlan;

struct Case {
    const char* name;
    std::vector<int> sizes; // marbles coloured per part
    double seconds;
    int frames;
};

// Builds parts whose ids are out of ascending order, so a plan that sorted them would be caught. A
// size of 4 in the second part gives 103, 102, 101, 100. Ids repeat where a size is a multiple of
// 7, such as 924, so the test compares them by position.
std::vector<TimelapsePart> PartsOfSizes(const std::vector<int>& sizes) {
    std::vector<TimelapsePart> parts;
    for (std::size_t p = 0; p < sizes.size(); ++p) {
        // The first field goes up in twos and so differs from the part's index in the list. Steps
        // are expected to carry the list index: 1 for the second part, not 2.
        TimelapsePart part{static_cast<int>(p) * 2, {}};
        for (int i = 0; i < sizes[p]; ++i)
            part.ids.push_back((i * 7 + 3) % std::max(sizes[p], 1) + 100 * static_cast<int>(p));
        parts.push_back(std::move(part));
    }
    return parts;
}

class TimelapsePlanTest : public ::testing::TestWithParam<Case> {};

TEST_P(TimelapsePlanTest, FramesColourEveryStepOnceInOrderAndEndDone) {
    const Case& c = GetParam();
    const std::vector<TimelapsePart> parts = PartsOfSizes(c.sizes);
    const TimelapsePlan plan(parts, c.seconds);
    const int total = std::accumulate(c.sizes.begin(), c.sizes.end(), 0);
    ASSERT_EQ(plan.MarbleCount(), total);

    std::vector<std::pair<std::size_t, int>> expected;
    for (std::size_t p = 0; p < parts.size(); ++p)
        for (int id : parts[p].ids)
            expected.push_back({p, id});
    for (int n = 0; n < total; ++n)
        EXPECT_EQ(plan.Step(n), expected[static_cast<std::size_t>(n)]) << n;

    EXPECT_EQ(plan.ColouredAt(plan.FrameTime(0, c.frames)), 0) << "the first frame is uncoloured";
    EXPECT_EQ(plan.ColouredAt(plan.FrameTime(c.frames - 1, c.frames)), total) << "the last is done";
    EXPECT_DOUBLE_EQ(plan.FrameTime(c.frames - 1, c.frames), c.seconds);
    EXPECT_DOUBLE_EQ(plan.TurnAt(c.seconds), 1.0) << "one whole turn";
    int before = 0;
    for (int k = 0; k < c.frames; ++k) {
        const double t = plan.FrameTime(k, c.frames);
        const int coloured = plan.ColouredAt(t);
        EXPECT_GE(coloured, before) << "frame " << k;
        before = coloured;
        int colouredBelow = 0;
        // colouredBelow is the number of marbles in the parts before p: 0, 6 and 10 for sizes 6, 4
        // and 3. A negative slide means the part has not appeared, and 1 means it is in place.
        // Together the two checks demand that, while a part slides, the coloured count equals
        // colouredBelow exactly.
        for (std::size_t p = 0; p < parts.size(); ++p) {
            const float slide = plan.SlideAt(p, t);
            if (slide >= 0.0f) {
                EXPECT_GE(coloured, colouredBelow) << "part " << p << " came before the one below was done";
            }
            if (slide < 1.0f) {
                EXPECT_LE(coloured, colouredBelow) << "part " << p << " coloured before it was in place";
            }
            colouredBelow += static_cast<int>(parts[p].ids.size());
        }
    }
    for (std::size_t p = 0; p < parts.size(); ++p)
        EXPECT_FLOAT_EQ(plan.SlideAt(p, c.seconds), 1.0f);
    if (!parts.empty()) {
        EXPECT_GE(plan.SlideAt(0, 0.0), 0.0f) << "the lowest part is there from the start";
    }
}

// The edge cases include a part with nothing to colour, which must still slide fully in, a single
// marble, and 40 marbles over three frames, where many have to be coloured between one frame and
// the next.
INSTANTIATE_TEST_SUITE_P(Timelapse, TimelapsePlanTest,
                         ::testing::Values(Case{"small", {6, 4, 3}, 8.0, 120},
                                           Case{"house", {3808, 1248, 776, 924, 832, 836, 734, 650, 468}, 8.0, 120},
                                           Case{"manyParts", std::vector<int>(60, 5), 8.0, 120},
                                           Case{"shownButUncoloured", {5, 0}, 8.0, 120},
                                           Case{"shortAndSlow", {40}, 1.0, 3}, Case{"oneMarble", {1}, 8.0, 120}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(TimelapsePlanLength, PartsSlideAsInPlayUntilThereAreTooManyForTheTime) {
    const TimelapsePlan few(PartsOfSizes({10, 10}), 8.0);
    EXPECT_FLOAT_EQ(few.SlideAt(0, 0.3), 0.5f) << "a 0.6 s slide, as in play";
    // A hundred slides of 0.6 s would take 60 s, far beyond the 8 s asked, so the slides have to
    // shrink to fit.
    const TimelapsePlan many(PartsOfSizes(std::vector<int>(100, 1)), 8.0);
    // The time checked is a microsecond before the hold begins, so the last part must be in place
    // by then and not merely by the end.
    EXPECT_FLOAT_EQ(many.SlideAt(99, 8.0 * (1.0 - TimelapsePlan::kHoldShare) - 1e-6), 1.0f)
        << "the last part is in place before the finished picture's hold";
}

} // namespace
