// Colouring saves the progress tree along the way: after 100 coloured marbles or 10 s, whichever is first.
#include "game/scenes/SceneFixture.h"

#include "catalogue/KeyES3Manager.h"
#include "catalogue/PopupChooseModelController.h"
#include "core/DataAllModel.h"

using mt::PopupChooseModelController;
using mt::TypeModel;
using mt::TypePart;

namespace mttest {
namespace {

class AutosaveTest : public SceneFixture {
protected:
    // What a run killed now would find on disk for the part.
    std::size_t IdsOnDisk() const {
        save->WaitForBackgroundWrite();
        const engine::SaveStore onDisk(dir / "save.json");
        const auto tree = onDisk.Load<mt::DataAllModel>(mt::KeyES3Manager::KeyDataAllModel);
        const auto heart = tree.Find(TypeModel::Heart);
        if (!heart) return 0;
        const auto part = heart->DataPartTheModel.find(TypePart::Part_1);
        return part != heart->DataPartTheModel.end() ? part->second->listIdMarblesFillColor.size() : 0;
    }
    void Colour(int from, int count) {
        for (int id = from; id < from + count; ++id)
            Menu().AddIdColorMaskFill(TypeModel::Heart, TypePart::Part_1, id);
    }
};

TEST_F(AutosaveTest, EveryHundredColouredMarblesReachTheDisk) {
    Open(TypeModel::Heart);
    Colour(0, PopupChooseModelController::kSaveEveryLandings - 1);
    EXPECT_EQ(IdsOnDisk(), 0u);
    Colour(PopupChooseModelController::kSaveEveryLandings - 1, 1);
    EXPECT_EQ(IdsOnDisk(), static_cast<std::size_t>(PopupChooseModelController::kSaveEveryLandings));
    Colour(1000, 1);
    Colour(1000, 1); // already coloured: not a landing to count
    EXPECT_EQ(IdsOnDisk(), static_cast<std::size_t>(PopupChooseModelController::kSaveEveryLandings));
}

TEST_F(AutosaveTest, AFewMarblesReachTheDiskTenSecondsAfterTheFirst) {
    Open(TypeModel::Heart);
    Colour(0, 1);
    Seconds(PopupChooseModelController::kSaveEverySeconds - 1.0);
    Colour(1, 1);
    EXPECT_EQ(IdsOnDisk(), 0u);
    Seconds(1.0);
    Colour(2, 1);
    EXPECT_EQ(IdsOnDisk(), 3u);
}

} // namespace
} // namespace mttest
