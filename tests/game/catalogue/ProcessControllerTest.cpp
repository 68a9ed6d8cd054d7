// The progress bar: percentage text, quarter segments and the interstitial asked for per quarter.
#include "catalogue/ProcessController.h"

#include "ads/AdsManager.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <spdlog/sinks/ringbuffer_sink.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

using engine::GameObject;

namespace {

// Feeds shares of progress into a bar and checks the percentage text, the four quarter segments
// and the number of interstitials asked for. The fixture builds a bar by hand next to an
// AdsManager, while a log sink counts requests by the line each one leaves. UpdateProcess adds to
// FillAmount, so the order of calls matters and state carries over until ResetUI. A table covers
// plain sequences; the single tests cover resets, progress set back by hand, a bar that must not
// ask, and copied tiles.
constexpr float kFillTolerance = 1e-5f;

// Every interstitial request that shows nothing ends in one line: "miss time" when the pacing
// refuses it (no tutorial flag in this fixture), "ad not ready" when no advertisement is loaded.
class InterstitialRequests {
public:
    // The ring keeps the newest 256 messages, so Count is exact only while a test logs fewer lines
    // than that.
    InterstitialRequests() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256)) {
        engine::Log::Get().sinks().push_back(sink_);
    }
    // The logger is shared by the whole program and holds its own reference to the sink, so
    // without this removal each fixture would leave one more sink collecting lines.
    ~InterstitialRequests() {
        auto& sinks = engine::Log::Get().sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
    }
    long Count() const {
        // The views below point into these messages, so the copy has to live until the counting is
        // done.
        auto lines = sink_->last_raw();
        return std::count_if(lines.begin(), lines.end(), [](const auto& m) {
            const std::string_view line(m.payload.data(), m.payload.size());
            return line == "ad not ready" || line == "miss time";
        });
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};

class ProcessControllerTest : public ::testing::Test {
protected:
    // World and requests are members, so both exist before this body creates objects, and lines
    // logged during the set-up are counted too.
    ProcessControllerTest() {
        GameObject::Create("Services")->AddComponent<mt::AdsManager>();
        GameObject* bar = GameObject::Create("Process");
        process = bar->AddComponent<mt::ProcessController>();
        process->imgProcess = GameObject::Create("Background", &bar->GetTransform())->AddComponent<engine::Image>();
        process->txtProcess = GameObject::Create("Percent", &bar->GetTransform())->AddComponent<engine::Text>();
        // The position in listProcess decides the quarter: index 0 covers 0 to 25%, index 3 covers
        // 75 to 100%.
        for (int i = 0; i < 4; ++i)
            process->listProcess.emplace_back(
                GameObject::Create("Quarter" + std::to_string(i), &bar->GetTransform())->AddComponent<engine::Image>());
        process->ResetUI();
    }

    std::string Text() const { return process->txtProcess->GetText(); }
    engine::Image& Segment(int i) const { return *process->listProcess[static_cast<std::size_t>(i)].Get(); }

    engine::World world;
    InterstitialRequests requests;
    mt::ProcessController* process = nullptr;
};

// A segment as the bar should draw it: hidden, or visible with its fill.
using SegmentState = std::optional<float>;

// One sequence of UpdateProcess calls and the state expected after the last; requests is the total
// over the whole sequence.
struct BarCase {
    const char* name;
    std::vector<float> updates;
    const char* text;
    std::array<SegmentState, 4> segments;
    long requests;
};

// Parentheses choose the constructor taking a count and a value; braces would try to build a list
// of the two numbers.
std::vector<float> Repeated(float share, int times) {
    return std::vector<float>(static_cast<std::size_t>(times), share);
}

const float kTwelfth = 1.0f / 12.0f;
const float kTenth = 1.0f / 10.0f;
// Twelve single-precision twelfths add up to just below 1, so the last quarter is almost full.
const float kTwelveTwelfthsFourth = [] {
    // Added up step by step in float, as the bar receives it, because multiplying by 12 could
    // round differently.
    float sum = 0.0f;
    for (int i = 0; i < 12; ++i)
        sum += kTwelfth;
    return (sum - 0.75f) * 4.0f;
}();

// A segment's fill is the progress past its quarter's start times four: 0.3 fills the first and
// leaves (0.3 - 0.25) * 4 = 0.2 in the second. A jump over several quarters asks once, and going
// from 0.8 to full asks for nothing more, since the last quarter was already reached. The
// percentage is cut, not rounded, hence 99% for twelve twelfths.
const BarCase kBarCases[] = {
    {"ThirtyPercent", {0.3f}, "30%", {1.0f, 0.2f, std::nullopt, std::nullopt}, 1},
    {"HundredAtOnce", {100.0f}, "100%", {1.0f, 1.0f, 1.0f, 1.0f}, 1},
    {"BelowAQuarter", {0.1f, 0.14f}, "24%", {0.96f, std::nullopt, std::nullopt, std::nullopt}, 0},
    {"TwelveTwelfths", Repeated(kTwelfth, 12), "99%", {1.0f, 1.0f, 1.0f, kTwelveTwelfthsFourth}, 3},
    {"TenTenths", Repeated(kTenth, 10), "100%", {1.0f, 1.0f, 1.0f, 1.0f}, 3},
    {"HalfThenThreeQuartersThenFull", {0.55f, 0.25f, 0.3f}, "100%", {1.0f, 1.0f, 1.0f, 1.0f}, 2},
    {"BelowQuarterStraightToFull", {0.2f, 0.9f}, "100%", {1.0f, 1.0f, 1.0f, 1.0f}, 1},
};

class ProcessControllerCases : public ProcessControllerTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(ProcessControllerCases, DrawsTextSegmentsAndAsksOncePerNewQuarter) {
    const BarCase& c = GetParam();
    for (float share : c.updates)
        process->UpdateProcess(share);
    EXPECT_EQ(Text(), c.text);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const SegmentState& want = c.segments[static_cast<std::size_t>(i)];
        EXPECT_EQ(Segment(i).GetGameObject().ActiveSelf(), want.has_value());
        // A hidden segment has no expected fill, so only its visibility is compared.
        if (want) {
            EXPECT_NEAR(Segment(i).FillAmount(), *want, kFillTolerance);
        }
    }
    EXPECT_EQ(requests.Count(), c.requests);
    EXPECT_LE(process->FillAmount, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Bar, ProcessControllerCases, ::testing::ValuesIn(kBarCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(ProcessControllerTest, TwelveTwelfthsStayJustShortOfFull) {
    for (int i = 0; i < 12; ++i)
        process->UpdateProcess(kTwelfth);
    EXPECT_LT(process->FillAmount, 1.0f);
    // The table's tolerance of 1e-5 would accept a completely full segment here, so the strict
    // comparison is needed.
    EXPECT_LT(Segment(3).FillAmount(), 1.0f);
    EXPECT_GT(Segment(3).FillAmount(), 0.999f);
}

TEST_F(ProcessControllerTest, ResetHidesAndEmptiesEverySegmentAndAsksAgainFromZero) {
    // Filled by hand so that the zero expected below has to come from ResetUI.
    process->imgProcess->SetFillAmount(1.0f);
    process->UpdateProcess(0.8f);
    process->ResetUI();
    EXPECT_EQ(Text(), "0%");
    EXPECT_FLOAT_EQ(process->imgProcess->FillAmount(), 0.0f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(Segment(i).GetGameObject().ActiveSelf());
        EXPECT_FLOAT_EQ(Segment(i).FillAmount(), 0.0f);
    }
    // This asks only because the reset also cleared the last stage; with stage 3 remembered,
    // reaching stage 1 would be a fall.
    process->UpdateProcess(0.3f);
    EXPECT_EQ(requests.Count(), 2) << "one before the reset, one after";
}

TEST_F(ProcessControllerTest, TileReaccumulatedFromZeroAsksOnlyAboveItsLastStage) {
    // A selection tile is never reset: its progress is set down to 0 and added up again.
    process->UpdateProcess(0.8f);
    // Only the amount goes back; the remembered stage is still 3 until the next update.
    process->FillAmount = 0.0f;
    process->UpdateProcess(0.3f); // stage falls from 3 to 1: no request
    EXPECT_EQ(requests.Count(), 1);
    process->UpdateProcess(0.3f); // 1 -> 2
    EXPECT_EQ(requests.Count(), 2);
}

TEST_F(ProcessControllerTest, ABarThatOnlyShowsStoredProgressAsksForNothing) {
    process->asksForInterstitials = false;
    // The steps pass all three quarter marks at 0.3, 0.6 and 0.9, so a bar that asks would make
    // three requests.
    for (float step : {0.3f, 0.3f, 0.3f, 1.0f})
        process->UpdateProcess(step);
    EXPECT_EQ(process->txtProcess->GetText(), "100%") << "it still draws";
    EXPECT_EQ(requests.Count(), 0);
}

TEST_F(ProcessControllerTest, SegmentsBeyondTheDrawnCountKeepTheirState) {
    process->UpdateProcess(0.6f);
    process->FillAmount = 0.0f;
    // Segment 0 is redrawn to 0.1 * 4 = 0.4, while segment 2 still holds (0.6 - 0.5) * 4 = 0.4
    // from the first update.
    process->UpdateProcess(0.1f); // draws one segment only
    EXPECT_NEAR(Segment(0).FillAmount(), 0.4f, kFillTolerance);
    EXPECT_TRUE(Segment(1).GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(Segment(1).FillAmount(), 1.0f);
    EXPECT_NEAR(Segment(2).FillAmount(), 0.4f, kFillTolerance);
}

TEST_F(ProcessControllerTest, TileCopiesDrawOnTheirOwnSegments) {
    GameObject* tile = GameObject::CreateTemplate("Tile");
    auto* templ = tile->AddComponent<mt::ProcessController>();
    templ->txtProcess = GameObject::CreateTemplate("Percent", &tile->GetTransform())->AddComponent<engine::Text>();
    templ->listProcess.emplace_back(
        GameObject::CreateTemplate("Quarter0", &tile->GetTransform())->AddComponent<engine::Image>());
    // The copy's references must lead to its own children: Percent was added first, so it is child
    // 0, and the template's text has to stay empty.
    GameObject* copy = GameObject::Instantiate(*tile);
    auto* bar = copy->GetComponent<mt::ProcessController>();
    bar->UpdateProcess(0.1f);
    EXPECT_EQ(bar->txtProcess.Get(), copy->GetTransform().GetChild(0)->GetGameObject().GetComponent<engine::Text>());
    EXPECT_EQ(bar->txtProcess->GetText(), "10%");
    EXPECT_EQ(templ->txtProcess->GetText(), "");
}

} // namespace
