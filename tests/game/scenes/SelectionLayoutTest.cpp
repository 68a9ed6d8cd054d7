// The selection screen as drawn: tiles with their pictures (or stand-ins), names and bars; the tips panel's two ways
// out.
#include "game/scenes/SceneFixture.h"

#include "audio/SoundController.h"
#include "catalogue/PopupChooseModelController.h"
#include "catalogue/PrefabItemModel.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/GameScene.h"
#include "support/FixtureCatalogue.h"

using mt::TypeModel;

namespace mttest {
namespace {

class SelectionLayoutTest : public SceneFixture {
protected:
    mt::PrefabItemModel& Tile(TypeModel type) const { return *Menu().ListPrefabItemModels.at(type).Get(); }
    int Clicks() const { return Scene().sound->soundSource->OneShotCount(); }
};

// Headless there is no renderer to draw pictures: each tile shows soft colours of its own, the
// full-colour one filled from the bottom as the model progresses.
TEST_F(SelectionLayoutTest, WithoutARendererTilesShowTheirOwnStandInColoursAndTheirNames) {
    std::vector<glm::vec4> seen;
    for (TypeModel type : mt::FixtureCatalogue::Models()) {
        const mt::PrefabItemModel& tile = Tile(type);
        EXPECT_FALSE(tile.ImgIcon->GetSprite());
        EXPECT_NE(tile.ImgIcon->Color(), glm::vec4(1.0f));
        EXPECT_NE(tile.ImgIconDefault->Color(), tile.ImgIcon->Color()) << "pale under, stronger over";
        EXPECT_EQ(tile.ImgIcon->GetType(), engine::Image::Type::Filled);
        EXPECT_EQ(tile.ImgIcon->GetFillMethod(), engine::Image::FillMethod::Vertical);
        EXPECT_EQ(std::find(seen.begin(), seen.end(), tile.ImgIcon->Color()), seen.end()) << "one colour per model";
        seen.push_back(tile.ImgIcon->Color());
        EXPECT_EQ(tile.TxtName->GetText(), mt::TypeModelName(type));
        EXPECT_FALSE(tile.ImgLock->GetGameObject().ActiveSelf()) << "every tile opens its model";
    }
}

TEST_F(SelectionLayoutTest, TipsPanelClosesByGotItOrByItsCross) {
    for (const char* close : {"BtnGotIt", "BtnCloseTip"}) {
        const int clicks = Clicks();
        ASSERT_TRUE(Press("BtnTip"));
        EXPECT_TRUE(Menu().popupTuT->ActiveSelf());
        EXPECT_EQ(Clicks(), clicks + 1);
        ASSERT_TRUE(Press(close)) << close;
        EXPECT_FALSE(Menu().popupTuT->ActiveSelf()) << close;
        EXPECT_TRUE(Menu().GetGameObject().ActiveSelf()) << "only the panel goes";
    }
}

} // namespace
} // namespace mttest
