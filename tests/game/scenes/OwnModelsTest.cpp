// The player's own models in the game: the My models row, progress kept by content, a changed file, refusals, deleting.
#include "game/scenes/SceneFixture.h"

#include "catalogue/ModelGrid.h"
#include "catalogue/ModelShapes.h"
#include "catalogue/OwnModelArrival.h"
#include "catalogue/OwnModelLibrary.h"
#include "catalogue/OwnModelProgress.h"
#include "catalogue/PopupChooseModelController.h"
#include "catalogue/PopupDeleteModel.h"
#include "catalogue/PrefabItemModel.h"
#include "core/DataAllModel.h"
#include "core/GamePlayController.h"
#include "core/Marbles.h"
#include "core/ModelController.h"
#include "core/PartTheModel.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/resources/VoxFile.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "support/FixtureCatalogue.h"

#include <gmock/gmock.h>

#include <fstream>
#include <numeric>
#include <set>

namespace mttest {
namespace {

namespace fs = std::filesystem;
using engine::VoxVoxel;
using mt::OwnModelLibrary;
using mt::TypePart;

using Cells = std::set<std::tuple<int, int, int>>;

// Each test writes .vox files into a folder of its own and calls Launch, which makes the game read
// that folder again. A type value belongs to the launch that produced it, so the tests ask Only
// for a new one after each restart. Colours and grid cells are chosen so that marbles can be
// followed by place across two contents of the same file.
class OwnModelsTest : public SceneFixture {
protected:
    // The base goes first because the models folder lies inside its directory. The library is
    // pointed there before any Launch, so the tests read no other folder.
    void SetUp() override {
        SceneFixture::SetUp();
        models = dir / "models";
        OwnModelLibrary::SetFolder(models);
        fs::create_directories(models);
    }
    // The library's folder is static and would outlive the test, so it is cleared once the scene
    // that uses it is down.
    void TearDown() override {
        SceneFixture::TearDown();
        OwnModelLibrary::SetFolder({});
    }

    // The .vox palette entry n is the game's colour number n, so colours map to themselves.
    engine::VoxScene SceneOf(std::vector<engine::VoxModel> parts) const {
        // Voxel colour indices are written straight from game colour numbers, which works only
        // because the palette built here has the same order.
        engine::VoxScene scene;
        scene.models = std::move(parts);
        scene.palette = engine::VoxFile::DefaultPalette();
        const auto colours = OwnModelLibrary::PaletteColours();
        // Starts at 1 because a .vox voxel never uses index 0, which stands for an empty place.
        for (std::size_t n = 1; n < colours.size(); ++n) {
            const std::uint32_t rgb = colours[n];
            // The game's colour is 0xRRGGBB while the palette entry is 0xAABBGGRR, so red and blue
            // change places and alpha is full: 0x112233 becomes 0xFF332211.
            scene.palette[n] = 0xFF000000u | (rgb & 0xFFu) << 16 | (rgb & 0xFF00u) | (rgb >> 16 & 0xFFu);
        }
        return scene;
    }

    // A failed assertion leaves this helper but not the test that called it. The function has to
    // return void for ASSERT_TRUE to compile.
    void Write(const std::string& name, const engine::VoxScene& scene) {
        ASSERT_TRUE(engine::VoxFile::WriteFile(models / name, scene, nullptr));
    }

    // Uses EXPECT because ASSERT cannot return a value. An empty library gives None, so front() is
    // never called on an empty list.
    mt::TypeModel Only() const {
        EXPECT_EQ(OwnModelLibrary::Entries().size(), 1u);
        return OwnModelLibrary::Entries().empty() ? mt::TypeModel::None : OwnModelLibrary::Entries().front().type;
    }

    // Grid cells of a part's coloured marbles in the opened model.
    Cells ColouredCells(int partIndex) const {
        // The cells come from the grid's own layout, where the position in a part's list is the
        // marble's id. MarblesList is indexed by the same id, so the two can be read side by side.
        const mt::ModelGrid* grid = Model()->GetGameObject().GetComponent<mt::ModelGrid>();
        const auto layout = grid->LayoutOf(*Model());
        const mt::PartTheModel* part = Part(partIndex);
        const auto& cells = layout.at(part->typePart);
        Cells out;
        for (std::size_t id = 0; id < part->MarblesList.size(); ++id)
            if (part->MarblesList[id]->IsColored()) {
                // Places are returned instead of ids, because ids may be dealt out anew when the
                // file changes while a place keeps its meaning.
                const glm::ivec3 p = cells[id].position;
                out.insert({p.x, p.y, p.z});
            }
        return out;
    }

    // The whole save as text, for comparing before and after. A save that does not exist yet reads
    // as an empty string, so that state can be compared as well.
    std::string Stored() const {
        std::ifstream in(dir / "save.json");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path models;
};

// The bottom part: a wall 10 wide and 10 high in the front layer of a 10 x 2 x 12 box (the
// box stays the same in both versions, so the file keeps its placement). The top part: a
// 10 x 3 wall well above it.
engine::VoxModel BottomPart(bool changed) {
    // Unchanged, this gives 100 voxels of colour 1. Changed, it gives 100 - 30 + 50 = 120, of
    // which 10 have the same place but another colour.
    std::vector<VoxVoxel> voxels;
    for (int z = 0; z < 10; ++z)
        for (int x = 0; x < 10; ++x) {
            // Rows 7, 8 and 9 are left out, 10 voxels each. Half of them lie at x < 5, the side
            // that the first test colours.
            if (changed && z >= 7) continue;                   // 30 removed
            const bool recoloured = changed && x < 5 && z < 2; // 10 recoloured
            voxels.push_back({std::uint8_t(x), 0, std::uint8_t(z), std::uint8_t(recoloured ? 2 : 1)});
        }
    // The additions stand in the second layer, at y = 1, where the old version had nothing, so
    // none can be taken for a surviving marble.
    if (changed)
        for (int z = 0; z < 5; ++z)
            for (int x = 0; x < 10; ++x)
                voxels.push_back({std::uint8_t(x), 1, std::uint8_t(z), 3}); // 50 added
    engine::VoxModel model;
    // The size is given by hand and not taken from the voxels: cells are centred on the box, so a
    // box that shrank with the removed rows would shift every cell and no marble would match.
    model.size = {10, 2, 12};
    model.voxels = voxels;
    return model;
}

// Thirty voxels of colour 4, the same in both versions of the file. The translation lifts them
// clear of the wall so that they form a second part.
engine::VoxModel TopPart() {
    std::vector<VoxVoxel> voxels;
    for (int z = 0; z < 3; ++z)
        for (int x = 0; x < 10; ++x)
            voxels.push_back({std::uint8_t(x), 0, std::uint8_t(z), 4});
    engine::VoxModel model;
    model.size = {10, 1, 3};
    model.translation = {0, 0, 30};
    model.voxels = voxels;
    return model;
}

// Grid cell of the bottom part's front voxel (x, z): MagicaVoxel centres the 10 x 2 x 12 box.
std::tuple<int, int, int> Front(int x, int z) { return {x - 5, z - 6, -1}; }

TEST_F(OwnModelsTest, AChangedFileKeepsExactlyTheSurvivingColouredMarblesAndThePartStillCompletes) {
    Write("wall.vox", SceneOf({BottomPart(false), TopPart()}));
    Launch();
    const mt::TypeModel type = Only();
    Open(type);
    ASSERT_EQ(Part(0)->MarblesList.size(), 100u);
    Leave();
    // Colour the left half of the bottom part (x < 5): 50 marbles.
    const mt::ModelController* templ = Menu().LoadModelTemplate(type);
    const auto layout = templ->GetGameObject().GetComponent<mt::ModelGrid>()->LayoutOf(*templ);
    std::vector<int> ids;
    // The box is 10 wide and centred, so x from 0 to 4 in the file becomes -5 to -1 in the grid.
    // That is 5 columns by 10 rows, 50 ids.
    for (std::size_t id = 0; id < layout.at(TypePart::Part_1).size(); ++id)
        if (layout.at(TypePart::Part_1)[id].position.x < 0) ids.push_back(int(id));
    ASSERT_EQ(ids.size(), 50u);
    Seed(type, {{TypePart::Part_1, {ids, true}}, {TypePart::Part_2, {{}, false}}});
    Open(type);
    Cells before;
    for (int z = 0; z < 10; ++z)
        for (int x = 0; x < 5; ++x)
            before.insert(Front(x, z));
    // Confirms that the stored ids light the intended places before the file changes; otherwise
    // the comparison afterwards would have no firm start.
    ASSERT_EQ(ColouredCells(0), before);
    Leave();

    // Add 50, remove 30 (15 of them coloured), recolour 10 coloured ones.
    Write("wall.vox", SceneOf({BottomPart(true), TopPart()}));
    // A restart makes the library read the folder again and see the new content under the old
    // name.
    Launch();
    Open(mt::TypeModel(Only()));
    // Counts the shared part of the message, so a second rebuild with other figures would show up
    // as well.
    EXPECT_EQ(LogCount("coloured marbles kept, "), 1);
    // Of the 50 coloured marbles, 15 were removed and 10 recoloured, which leaves 25. A recoloured
    // marble counts as dropped but not as added, so added stays at 50.
    EXPECT_EQ(LogCount("25 coloured marbles kept, 50 marbles added, 25 coloured marbles dropped"), 1);
    Cells survivors;
    // Rows 0 and 1 were recoloured and rows 7 to 9 removed, so rows 2 to 6 of the left half
    // survive: 5 by 5, 25 places.
    for (int z = 2; z < 7; ++z)
        for (int x = 0; x < 5; ++x)
            survivors.insert(Front(x, z));
    ASSERT_EQ(Part(0)->MarblesList.size(), 120u);
    EXPECT_EQ(ColouredCells(0), survivors);
    // 120 marbles now, less the 25 kept.
    EXPECT_EQ(Part(0)->quantityMarblesUncolor, 95);
    EXPECT_EQ(Play().dataPartChoose->IndexPartChoose, 0);
    const auto record = Record(Only());
    EXPECT_EQ(record->DataPartTheModel.at(TypePart::Part_1)->listIdMarblesFillColor.size(), 25u);
    EXPECT_FALSE(record->IsDone);

    // The rest colours as any part does, and the next part follows.
    Seconds(1.0);         // the part at rest
    // The two flags start the automatic filling, which must find all 95 marbles left, both the
    // added ones and those that lost their colour.
    Play().isTest = true; // what the automatic-fill reward sets
    Play().isAutoFill = true;
    ASSERT_TRUE(StepUntil([&] { return Play().dataPartChoose && Play().dataPartChoose->IndexPartChoose == 1; }, 120.0));
    EXPECT_EQ(Part(0)->quantityMarblesUncolor, 0);
    EXPECT_EQ(record->DataPartTheModel.at(TypePart::Part_1)->listIdMarblesFillColor.size(), 120u);

    // Opening it again changes nothing more: the new shape was kept.
    Leave();
    Launch();
    Open(Only());
    // Log counts carry on across launches, so 1 is still the first rebuild. A 2 would mean that
    // the old shape had been compared again.
    EXPECT_EQ(LogCount("coloured marbles kept, "), 1) << "no second rebuild";
    EXPECT_EQ(Part(0)->quantityMarblesUncolor, 0);
}

// A finished model whose lower part gained marbles: that part is to colour again, the upper
// part keeps all its marbles coloured, and reaching it completes it and the model at once.
TEST_F(OwnModelsTest, APartKeptWholeAboveAChangedOneCompletesWhenReached) {
    Write("wall.vox", SceneOf({BottomPart(false), TopPart()}));
    Launch();
    const mt::TypeModel type = Only();
    Open(type);
    Leave();
    // Every id of both parts, 0 to 99 and 0 to 29, as a finished model would have stored them.
    std::vector<int> bottom(100), top(30);
    std::iota(bottom.begin(), bottom.end(), 0);
    std::iota(top.begin(), top.end(), 0);
    // The last argument stores the model as done, and the rebuild has to take that back.
    Seed(type, {{TypePart::Part_1, {bottom, true}}, {TypePart::Part_2, {top, true}}}, true);

    Write("wall.vox", SceneOf({BottomPart(true), TopPart()}));
    Launch();
    Open(Only());
    // The wall keeps 100 - 30 - 10 = 60 and the top part all 30, together 90. The 40 dropped are
    // the 30 removed and the 10 recoloured.
    EXPECT_EQ(LogCount("90 coloured marbles kept, 50 marbles added, 40 coloured marbles dropped"), 1);
    const auto record = Record(Only());
    EXPECT_FALSE(record->IsDone);
    // Whether a part is reached is separate from its marbles: this one is fully coloured yet
    // hidden, because the part below it is open again.
    EXPECT_FALSE(record->DataPartTheModel.at(TypePart::Part_2)->IsShow);
    // Of the 120 marbles in the changed wall, 60 are kept, so 60 are left.
    EXPECT_EQ(Part(0)->quantityMarblesUncolor, 60);
    EXPECT_EQ(Part(1)->quantityMarblesUncolor, 0);
    Seconds(1.0);
    Play().isTest = true;
    Play().isAutoFill = true;
    // The upper part has no marble left to land, so its completion cannot wait for a landing. If
    // it did, this wait would run out.
    ASSERT_TRUE(StepUntil([&] { return record->IsDone; }, 120.0));
    EXPECT_TRUE(record->DataPartTheModel.at(TypePart::Part_2)->IsShow);
    EXPECT_EQ(record->DataPartTheModel.at(TypePart::Part_2)->listIdMarblesFillColor.size(), 30u);
}

TEST_F(OwnModelsTest, RebuildRecomputesReachedPartsAndTheDoneFlag) {
    // Two parts of two marbles; every marble was coloured. One marble of the first moved away.
    using Cell = mt::ModelGrid::Cell;
    // The rebuild is called directly, without a scene. A cell's index in its list is the marble's
    // id, so the order of the cells matters here.
    const mt::ModelShape before{"old",
                                {{TypePart::Part_1, {Cell{{0, 0, 0}, 1}, Cell{{1, 0, 0}, 1}}},
                                 {TypePart::Part_2, {Cell{{0, 5, 0}, 2}, Cell{{1, 5, 0}, 2}}}}};
    // In the first part the cell at x = 1 is gone and one at x = 2 is new. In the second the two
    // cells are the same but listed the other way round.
    const mt::ModelGrid::Layout now = {{TypePart::Part_1, {Cell{{0, 0, 0}, 1}, Cell{{2, 0, 0}, 1}}},
                                       {TypePart::Part_2, {Cell{{1, 5, 0}, 2}, Cell{{0, 5, 0}, 2}}}};
    mt::DataModel record;
    // Each slot gets a record object of its own. One shared pointer in both slots would make a
    // change to one part show in the other.
    for (TypePart slot : {TypePart::Part_1, TypePart::Part_2}) {
        auto part = std::make_shared<mt::DataPartTheModel>();
        part->SetDataPartTheModel({0, 1}, true);
        record.DataPartTheModel[slot] = part;
    }
    record.SetDataModel(record.DataPartTheModel, false, true, true);
    const mt::ShapeChange change = mt::ModelShapes::Rebuild(before, now, {TypePart::Part_1, TypePart::Part_2}, record);
    // One marble survives in the first part and two in the second. The marble that moved counts
    // once as dropped and once as added.
    EXPECT_EQ(change.kept, 3);
    EXPECT_EQ(change.dropped, 1);
    EXPECT_EQ(change.added, 1);
    // One marble of the first part now lacks colour, so the model cannot be done, whatever was
    // stored.
    EXPECT_FALSE(record.IsDone);
    EXPECT_TRUE(record.IsPlay);
    EXPECT_EQ(record.DataPartTheModel.at(TypePart::Part_1)->listIdMarblesFillColor, std::vector<int>{0});
    EXPECT_TRUE(record.DataPartTheModel.at(TypePart::Part_1)->IsShow) << "the part being coloured stays reached";
    // The second part's marbles swapped ids: each keeps its colour by place.
    EXPECT_EQ(record.DataPartTheModel.at(TypePart::Part_2)->listIdMarblesFillColor, (std::vector<int>{1, 0}));
    EXPECT_FALSE(record.DataPartTheModel.at(TypePart::Part_2)->IsShow) << "not reached before the first is done";
}

TEST_F(OwnModelsTest, OwnModelsShowInTheirRowAndKeepProgressByContentUnderTheirOwnKey) {
    Write("tower.vox", SceneOf({BottomPart(false), TopPart()}));
    Launch();
    const mt::TypeModel type = Only();
    const std::string name = mt::TypeModelName(type);
    EXPECT_EQ(name, "tower");
    ASSERT_TRUE(Menu().headingOwnModels->ActiveSelf());
    const auto& content = Menu().transformsConten->GetTransform();
    const int catalogue = static_cast<int>(mt::FixtureCatalogue::Models().size());
    // Sibling indices start at 0, so the catalogue's tiles take 0 to n - 1, the heading n and the
    // one own tile n + 1. That makes n + 2 children in all.
    EXPECT_EQ(Menu().headingOwnModels->GetTransform().GetSiblingIndex(), catalogue) << "after the catalogue's tiles";
    EXPECT_EQ(Menu().ListPrefabItemModels.at(type)->GetTransform().GetSiblingIndex(), catalogue + 1);
    EXPECT_EQ(content.Children().size(), std::size_t(catalogue + 2));

    Open(type);
    Seed(type, {{TypePart::Part_1, {{0, 1, 2}, true}}, {TypePart::Part_2, {{}, false}}});
    const engine::SaveStore& stored = *save;
    // The number of entries equals the catalogue alone, so the own model's record was not mixed
    // into it.
    EXPECT_EQ(stored.Load<mt::DataAllModel>("DataAllModel").DataAll.size(), std::size_t(catalogue))
        << "the catalogue's tree keeps its shape";
    // The own model's progress is read from its separate key, which is where it must be found if
    // the catalogue's data stays untouched.
    const auto records = stored.Load<mt::OwnModelRecords>(mt::OwnModelProgress::kSaveKey);
    ASSERT_EQ(records.models.size(), 1u);
    EXPECT_EQ(records.models.begin()->second.progress->DataPartTheModel.at(TypePart::Part_1)->listIdMarblesFillColor,
              (std::vector<int>{0, 1, 2}));

    // Renamed: the same content, the same progress.
    fs::rename(models / "tower.vox", models / "castle.vox");
    // The name is all that changed, so progress found again after this restart cannot have been
    // looked up by name.
    Launch();
    const mt::TypeModel renamed = Only();
    EXPECT_EQ(mt::TypeModelName(renamed), "castle");
    EXPECT_EQ(Record(renamed)->DataPartTheModel.at(TypePart::Part_1)->listIdMarblesFillColor,
              (std::vector<int>{0, 1, 2}));

    // The same file brought again is the model already there.
    const fs::path outside = dir / "copy.vox";
    fs::copy_file(models / "castle.vox", outside);
    // Receiving a known content counts as success although nothing is added: there is still one
    // entry and no second copy in the folder.
    EXPECT_TRUE(mt::OwnModelArrival::Receive(outside));
    EXPECT_EQ(OwnModelLibrary::Entries().size(), 1u);
    EXPECT_FALSE(fs::exists(models / "copy.vox"));
    EXPECT_EQ(LogCount("is already in My models as castle"), 1);

    // --autoplay and tiles find it by its name.
    EXPECT_EQ(mt::TypeModelFromName("castle"), renamed);
}

// Horizontal sheets two voxels apart, so no voxel hides another: exactly `voxels` marbles.
engine::VoxModel Sheets(int voxels) {
    // One sheet takes 250 * 250 = 62500 voxels, and coordinates stay below 256 to fit in a byte.
    // The height leaves a gap between sheets: 62500 voxels need height 1, while 62501 need a
    // second sheet at z = 2 and height 3.
    engine::VoxModel model;
    model.size = {250, 250, 1 + 2 * ((voxels - 1) / (250 * 250))};
    // The index is split into column, row and sheet: 62751 gives x = 1, y = 1, z = 2. Colours run
    // in bands of 50 columns, from 1 to 5.
    for (int i = 0; i < voxels; ++i)
        model.voxels.push_back({std::uint8_t(i % 250), std::uint8_t(i / 250 % 250), std::uint8_t(2 * (i / (250 * 250))),
                                std::uint8_t(1 + i % 250 / 50)});
    return model;
}

TEST_F(OwnModelsTest, ALargeModelKeepsNoTemplateWhilePlayedAndOpensAgain) {
    // One marble above the limit, the smallest model whose template is not kept.
    constexpr int kMarbles = mt::PopupChooseModelController::kKeepTemplateUpToMarbles + 1;
    Write("large.vox", SceneOf({Sheets(kMarbles)}));
    Launch();
    const mt::TypeModel type = Only();
    const std::string path = mt::PopupChooseModelController::kModelPathPrefix + mt::TypeModelName(type);
    // The second round matters most: with the template gone, opening has to build the model again
    // and still give every marble.
    for (int opening = 0; opening < 2; ++opening) {
        // Adds the round's number to any failure message, since both rounds run the same checks.
        SCOPED_TRACE(opening);
        Open(type);
        ASSERT_NE(Model(), nullptr);
        EXPECT_EQ(Model()->MarbleCount(), kMarbles);
        // Ids run from 0, so this is the last one; a model cut short would fail here.
        EXPECT_NE(Part(0)->MarbleAt(kMarbles - 1), nullptr);
        Frames(1);
        // Checked while the model is on show: the playable copy must work without the template
        // that it was made from.
        EXPECT_FALSE(engine::Resources::IsLoaded(path));
        // Taken with the model still open, so it includes the marbles of the copy in play.
        const std::size_t whilePlayed = engine::ObjectTable::LiveCount();
        Leave();
        Frames(1);
        // Nothing could spawn the copy again, so it does not idle in the pool.
        EXPECT_LT(engine::ObjectTable::LiveCount() + kMarbles, whilePlayed);
    }
}

TEST_F(OwnModelsTest, ASmallModelKeepsItsTemplateAndItsCopyIsReused) {
    Write("tower.vox", SceneOf({BottomPart(false), TopPart()}));
    Launch();
    const mt::TypeModel type = Only();
    Open(type);
    ASSERT_NE(Model(), nullptr);
    // The address identifies the copy. It is compared but never followed after the model has been
    // left.
    const engine::GameObject* played = &Model()->GetGameObject();
    Frames(1);
    EXPECT_TRUE(
        engine::Resources::IsLoaded(mt::PopupChooseModelController::kModelPathPrefix + mt::TypeModelName(type)));
    Leave();
    Frames(5);
    Open(type);
    ASSERT_NE(Model(), nullptr);
    // The same object comes back, so leaving returned the copy for reuse and did not destroy it.
    EXPECT_EQ(&Model()->GetGameObject(), played);
    // 100 marbles in the wall and 30 in the top part; the reused copy must neither lose nor double
    // any.
    EXPECT_EQ(Model()->MarbleCount(), 130);
}

TEST_F(OwnModelsTest, ARefusedFileAddsNothingAndChangesNothing) {
    Launch();
    // The save and the tile count are noted after the launch, so whatever the start itself writes
    // is not blamed on the refused file.
    const std::string before = Stored();
    const std::size_t tiles = Menu().ListPrefabItemModels.size();
    // The file lies beside the own-models folder, not in it, so the folder must still be empty
    // afterwards.
    const fs::path bad = dir / "bad.vox";
    std::ofstream(bad, std::ios::binary) << "NOT A VOX FILE";
    EXPECT_FALSE(mt::OwnModelArrival::Receive(bad));
    EXPECT_EQ(LogCount("bad magic at byte 0: not a .vox file (expected 'VOX '); nothing was added"), 1);
    EXPECT_TRUE(OwnModelLibrary::Entries().empty());
    EXPECT_EQ(Menu().ListPrefabItemModels.size(), tiles);
    EXPECT_FALSE(Menu().headingOwnModels->ActiveSelf());
    EXPECT_TRUE(fs::is_empty(models));
    // The save is compared as text, so even a harmless-looking extra entry would fail.
    EXPECT_EQ(Stored(), before);
}

TEST_F(OwnModelsTest, ADroppedFileGetsItsTileAtOnceAndDeletingKeepsTheFileUnlessAsked) {
    Launch();
    const fs::path outside = dir / "gift.vox";
    ASSERT_TRUE(engine::VoxFile::WriteFile(outside, SceneOf({TopPart()}), nullptr));
    // No restart follows: receiving the file must itself update the library, the row and its
    // heading.
    ASSERT_TRUE(mt::OwnModelArrival::Receive(outside));
    const mt::TypeModel type = Only();
    EXPECT_TRUE(fs::exists(models / "gift.vox")) << "a copy goes into the own-models folder";
    ASSERT_EQ(Menu().ListPrefabItemModels.count(type), 1u);
    EXPECT_TRUE(Menu().headingOwnModels->ActiveSelf());
    Open(type);
    EXPECT_TRUE(Play().GetGameObject().ActiveSelf()) << "it opens like any model";
    Leave();

    // The second argument decides about the file. With false the tile and the progress go and the
    // .vox stays.
    ASSERT_TRUE(Menu().DeleteOwnModel(type, false));
    Frames(1);
    EXPECT_EQ(Menu().ListPrefabItemModels.count(type), 0u);
    // It was the only own model, so the heading goes with it and does not stand over an empty row.
    EXPECT_FALSE(Menu().headingOwnModels->ActiveSelf());
    EXPECT_TRUE(fs::exists(models / "gift.vox"));
    EXPECT_TRUE(save->Load<mt::OwnModelRecords>(mt::OwnModelProgress::kSaveKey).models.empty());
    // The type is no longer known, so a second deletion reports false and does nothing.
    EXPECT_FALSE(Menu().DeleteOwnModel(type, false)) << "gone";

    Launch(); // the file is still there, so the model comes back, fresh
    const mt::TypeModel again = Only();
    // With true the file goes as well, so nothing is left to bring the model back at the next
    // start.
    ASSERT_TRUE(Menu().DeleteOwnModel(again, true));
    EXPECT_FALSE(fs::exists(models / "gift.vox"));
    EXPECT_FALSE(Menu().DeleteOwnModel(mt::FixtureCatalogue::Models().front(), false)) << "catalogue models stay";
}

TEST_F(OwnModelsTest, ALongPressOnItsTileAsksBeforeDeletingAndOpensNothing) {
    Write("gift.vox", SceneOf({TopPart()}));
    Launch();
    const mt::TypeModel type = Only();
    ASSERT_TRUE(Press("BtnClose")); // the day's gift covers the tiles on a first start
    Frames(2);                      // the grid lays the tiles out
    const auto rect = engine::UISystem::Current().ScreenRectOf(Menu().ListPrefabItemModels.at(type)->GetGameObject());
    // The tile must have a place on screen before the rectangle is read, hence an assertion.
    ASSERT_TRUE(rect);
    const glm::vec2 centre = rect->Center();
    // The rectangle counts y from the bottom and the input from the top, so y is turned round.
    const glm::vec2 window(centre.x, static_cast<float>(engine::Input::ScreenHeight()) - centre.y);
    // The finger is down for 1.0 second and 1.3 are stepped, so the release has also been handled
    // when the checks run.
    input->Hold(window, world->GetClock().Now(), 1.0);
    Seconds(1.3);
    ASSERT_TRUE(Menu().popupDeleteOwnModel->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Play().GetGameObject().ActiveSelf()) << "the hold's release opens nothing";
    EXPECT_EQ(Menu().popupDeleteOwnModel->txtTitle->GetText(), "Delete gift?");

    ASSERT_TRUE(Press("BtnKeepModel"));
    EXPECT_FALSE(Menu().popupDeleteOwnModel->GetGameObject().ActiveSelf());
    EXPECT_EQ(Menu().ListPrefabItemModels.count(type), 1u);
    // The press that was swallowed by the long hold must not leave the tile deaf to the next
    // click.
    ASSERT_TRUE(Menu().ListPrefabItemModels.at(type)->Button->Click()) << "a tap opens it again";
    Frames(1);
    EXPECT_TRUE(Play().GetGameObject().ActiveSelf());
    Leave();

    // The question is opened directly this time, since the long press has been shown to work
    // above.
    Menu().popupDeleteOwnModel->Show(type);
    ASSERT_TRUE(Press("BtnDeleteModel"));
    EXPECT_EQ(Menu().ListPrefabItemModels.count(type), 0u);
    // Deleting through the popup removes the tile but keeps the player's file.
    EXPECT_TRUE(fs::exists(models / "gift.vox"));
}

} // namespace
} // namespace mttest
