// The reading aids on the real game scene: numbers on marbles, bucket symbols, palette swaps and their settings.
#include "game/scenes/SceneFixture.h"

#include "catalogue/DataAsset.h"
#include "core/ColorBucketController.h"
#include "core/DataAllModel.h"
#include "core/GamePlayController.h"
#include "core/ItemColorBucket.h"
#include "core/ModelController.h"
#include "core/PartTheModel.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenLabels.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "scenes/GameScene.h"
#include "screens/ViewAidSettings.h"
#include "view/ColourBlindAid.h"
#include "view/MarbleNumbers.h"
#include "view/SymbolArt.h"
#include "view/ViewAidPrefs.h"

#include <set>

using mt::ColourAid;
using mt::TypeModel;
using mt::ViewAidPrefs;

namespace mttest {
namespace {

// Exercises the reading aids through the opened heart model: a test changes the camera, a stored
// choice or a settings button, then reads the labels held by the current ScreenLabels and the
// symbol images hanging on the buckets. The helpers cover opening the model, changing the zoom and
// finding a symbol, so each test only states what must be on screen afterwards.
class ViewAidsTest : public SceneFixture {
protected:
    void OpenHeart() {
        Open(TypeModel::Heart);
        Seconds(0.7);
    }
    const std::vector<engine::ScreenLabel>& Labels() const { return engine::ScreenLabels::Current().Labels(); }
    // Runs one frame after the change, so that labels read next belong to the new field of view
    // and not to the old one.
    void Zoom(float fov) {
        Scene().camera->SetFieldOfView(fov);
        Frames(1);
    }
    // Searches only the direct children of the bucket's icon and asks for activity in the whole
    // hierarchy, so a symbol object that is kept but switched off counts as no symbol. Null means
    // that none is shown.
    static const engine::Image* SymbolOn(const mt::ItemColorBucket& bucket) {
        for (engine::Transform* child : bucket.imgIcon->GetTransform().Children())
            if (child->GetGameObject().Name() == "imgSymbol" && child->GetGameObject().ActiveInHierarchy())
                return child->GetGameObject().GetComponent<engine::Image>();
        return nullptr;
    }
};

TEST_F(ViewAidsTest, NumbersShowOnUncolouredMarblesFromEighteenPixelsAndFadeIn) {
    OpenHeart();
    // The fixture's marbles are big: widen the view until they are small, then zoom in.
    Zoom(60.0f);
    // The count is the baseline for the claim at the end, and the assertion after it keeps
    // Labels().front() from being called on an empty list.
    const std::size_t atSixty = Labels().size();
    ASSERT_GT(atSixty, 0u);
    std::set<std::string> texts;
    for (const auto& label : Labels()) {
        // Opacity is checked against the label's own diameter, so the labels on screen and the
        // fade function cannot drift apart.
        EXPECT_GE(label.diameter, mt::MarbleNumbers::kNumberPixels);
        EXPECT_FLOAT_EQ(label.alpha, mt::MarbleNumbers::NumberAlpha(label.diameter));
        texts.insert(label.text);
    }
    EXPECT_EQ(texts, (std::set<std::string>{"1", "2"})) << "both numbers of the part, lit and dark";
    // This is an upper bound only, because hidden marbles are in the list too and carry no number.
    const std::size_t uncoloured = Part(0)->MarblesList.size();
    EXPECT_LE(atSixty, uncoloured);

    // Only the chosen part's uncoloured, unhidden marbles: claim a labelled one and it loses its number.
    const glm::vec2 first = Labels().front().center;
    int labelled = -1;
    // Labels do not tell which marble they belong to, so the id is found by position. The two y
    // axes run in opposite directions: a marble at y 1000 matches a label at y 280. Half a pixel
    // of tolerance absorbs rounding.
    for (int id = 0; id < static_cast<int>(uncoloured); ++id) {
        const glm::vec2 at = WindowPos(*Part(0)->MarbleAt(id));
        if (glm::distance(glm::vec2(at.x, 1280.0f - at.y), first) < 0.5f) labelled = id;
    }
    // Without this guard a failed search would pass -1 on as a marble id.
    ASSERT_GE(labelled, 0);
    Part(0)->UnOnClickMarble(labelled);
    Frames(1);
    // Exactly one label goes: claiming a marble must not cost its neighbours their numbers.
    EXPECT_EQ(Labels().size(), atSixty - 1);
}

struct FadeCase {
    float diameter;
    float alpha;
};

TEST(MarbleNumbersFade, OpacityRisesFromFaintAtEighteenToFullAtThirtyTwo) {
    // The values sit on both sides of each limit. At 17.9 the result is 0, so the number appears
    // at its faintest opacity instead of growing from nothing. 25 is halfway between 18 and 32,
    // where 0.625 fits a straight ramp from 0.25 to 1, and 200 shows that opacity stays capped at
    // 1.
    for (const FadeCase c : {FadeCase{17.9f, 0.0f}, FadeCase{18.0f, mt::MarbleNumbers::kFaintest},
                             FadeCase{25.0f, 0.625f}, FadeCase{32.0f, 1.0f}, FadeCase{200.0f, 1.0f}})
        EXPECT_NEAR(mt::MarbleNumbers::NumberAlpha(c.diameter), c.alpha, 1e-4f) << c.diameter;
}

TEST_F(ViewAidsTest, MarblesDrawnSmallOrHiddenCarryNoNumber) {
    OpenHeart();
    // Part 0 of the heart has a second row behind the first (z = 1): seen straight on, its
    // marbles sit behind the front row's.
    Frames(1);
    for (const auto& label : Labels())
        EXPECT_GE(label.diameter, 18.0f);
    const std::size_t front = Labels().size();
    EXPECT_LT(front, Part(0)->MarblesList.size()) << "the hidden row gets none";
    // Far away the marbles shrink under 18 pixels: no numbers at all.
    Play().transformModel->GetTransform().SetLocalScale(glm::vec3(0.1f));
    Frames(1);
    EXPECT_TRUE(Labels().empty());
}

TEST_F(ViewAidsTest, TheNumbersSettingTurnsThemOffAndIsStored) {
    OpenHeart();
    ASSERT_FALSE(Labels().empty());
    ASSERT_TRUE(Press(mt::ViewAidSettings::kNumbersButton));
    EXPECT_TRUE(Labels().empty());
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(prefs->GetInt(ViewAidPrefs::kNumbersKey, -1), 0);
    Launch();
    EXPECT_FALSE(ViewAidPrefs::NumbersOn()) << "kept across runs";
}

TEST_F(ViewAidsTest, SymbolsGoOnEveryShownBucketAndOnTheLitMarbles) {
    OpenHeart();
    ASSERT_TRUE(Press(mt::ViewAidSettings::kColourAidButton));
    EXPECT_EQ(ViewAidPrefs::GetColourAid(), ColourAid::Symbols);
    Frames(1);
    // The assertion on null has to come before the sprite is read, since SymbolOn returns null for
    // a bucket without a symbol.
    for (int i = 0; i < 2; ++i) {
        const engine::Image* symbol = SymbolOn(*Bucket(i));
        ASSERT_NE(symbol, nullptr) << "bucket " << i;
        EXPECT_EQ(symbol->GetSprite(), mt::SymbolArt::Symbol(Bucket(i)->Number));
    }
    // If both numbers shared one sprite, the loop above would still pass; this line rules that
    // out.
    EXPECT_NE(mt::SymbolArt::Symbol(1), mt::SymbolArt::Symbol(2));
    const int lit = Play().itemColorBucketChoose->Number;
    // Counting the symbol labels keeps the loop from passing merely because no label carries a
    // symbol.
    int symbols = 0;
    for (const auto& label : Labels())
        if (label.symbol) {
            ++symbols;
            EXPECT_EQ(label.text, std::to_string(lit)) << "only the lit number's marbles";
        }
    EXPECT_GT(symbols, 0);
    // The next choice is a palette: the symbols go.
    ASSERT_TRUE(Press(mt::ViewAidSettings::kColourAidButton));
    Frames(1);
    EXPECT_EQ(SymbolOn(*Bucket(0)), nullptr);
}

TEST_F(ViewAidsTest, APaletteRecoloursBucketsAndColouredMarblesButNeverTheRecord) {
    OpenHeart();
    input->Tap(kOffModel, world->GetClock().Now());
    Seconds(1.2);
    const auto& record = Record(TypeModel::Heart)->DataPartTheModel.at(mt::TypePart::Part_1)->listIdMarblesFillColor;
    // The record must hold a marble by now, because its first id picks the coloured marble
    // followed through the rest of the test.
    ASSERT_FALSE(record.empty());
    // A copy is needed: record refers to the live list, and comparing that with itself would prove
    // nothing.
    const std::vector<int> idsBefore = record;
    const mt::Marbles* coloured = Part(0)->MarbleAt(record.front());
    const mt::DataAsset& asset = *mt::DataAsset::Shared();
    // Colours are copied before any palette is chosen, so later recolouring cannot change the
    // expected values.
    std::vector<glm::vec3> base;
    for (const auto& m : asset.listMaterials)
        base.emplace_back(m->color);

    // Each palette is set straight over the previous one while the expectation is worked out from
    // the base colours, so a palette applied on top of another would fail here.
    for (const ColourAid aid : {ColourAid::Deuteranopia, ColourAid::Protanopia, ColourAid::Tritanopia}) {
        ViewAidPrefs::SetColourAid(aid);
        Frames(1);
        const auto shown = mt::ColourBlindAid::DisplayedColours(base, aid);
        // The marble's number is also its index in listMaterials, and DisplayedColours gives its
        // results in that same order.
        const auto n = static_cast<std::size_t>(coloured->Number);
        EXPECT_EQ(glm::vec3(coloured->_renderer->SharedMaterial()->color), shown[n]);
        EXPECT_EQ(glm::vec3(Bucket(0)->imgIcon->Color()), shown[static_cast<std::size_t>(Bucket(0)->Number)]);
        // Number 2, for example, expects M02.
        EXPECT_EQ(asset.listMaterials[n]->name, fmt::format("M{:02}", n)) << "the number's material keeps its name";
    }
    ViewAidPrefs::SetColourAid(ColourAid::Off);
    Frames(1);
    EXPECT_EQ(glm::vec3(coloured->_renderer->SharedMaterial()->color),
              base[static_cast<std::size_t>(coloured->Number)]);
    EXPECT_EQ(record, idsBefore);
    Leave();
    // The saved copy is read after leaving the scene, so a palette that leaked into the save would
    // show up here.
    EXPECT_EQ(save->Load<mt::DataAllModel>("DataAllModel")
                  .Find(TypeModel::Heart)
                  ->DataPartTheModel.at(mt::TypePart::Part_1)
                  ->listIdMarblesFillColor,
              idsBefore);
}

TEST_F(ViewAidsTest, AStoredChoiceOutOfRangeReadsAsTheDefaultWithALogLine) {
    // Both values lie outside what the settings accept. Each getter is called once before the log
    // is counted, which is why one line per key is expected.
    prefs->SetInt(ViewAidPrefs::kColourAidKey, 9);
    prefs->SetInt(ViewAidPrefs::kNumbersKey, -3);
    EXPECT_EQ(ViewAidPrefs::GetColourAid(), ColourAid::Off);
    EXPECT_TRUE(ViewAidPrefs::NumbersOn());
    EXPECT_EQ(LogCount("aid_colour_blind holds 9"), 1);
    EXPECT_EQ(LogCount("aid_marble_numbers holds -3"), 1);
    OpenHeart(); // and play goes on
    EXPECT_FALSE(Labels().empty());
}

TEST(ViewAidPrefsKeys, TheNewKeysAreTheirOwn) {
    // Names already used in the same kind of store: sharing one would let two settings overwrite
    // each other.
    const std::set<std::string> taken = {"CountOpenGame",
                                         "NoAds",
                                         "FIRSTTIME",
                                         "open_ad_on_off",
                                         "offline_play_on_off",
                                         "inter_ad_capping_time",
                                         "open_ad_capping_time",
                                         "inter_ad_loop_time",
                                         "time_pause_to_show_AOA",
                                         "OPEN_AD_UNIT_ID",
                                         "NATIVE_AD_UNIT_ID",
                                         "IS_SHOW_RATE",
                                         "sound",
                                         "music",
                                         "vibration"};
    EXPECT_FALSE(taken.contains(ViewAidPrefs::kNumbersKey));
    EXPECT_FALSE(taken.contains(ViewAidPrefs::kColourAidKey));
    // Making one side a std::string compares the text of the keys, not their addresses.
    EXPECT_NE(std::string(ViewAidPrefs::kNumbersKey), ViewAidPrefs::kColourAidKey);
}

} // namespace
} // namespace mttest
