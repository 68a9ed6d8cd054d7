// The selection screen: progress tree load, first-run creation and merge, tiles and the tile tap.
#include "catalogue/PopupChooseModelController.h"

#include "ads/AdsManager.h"
#include "catalogue/KeyES3Manager.h"
#include "catalogue/ModelShapes.h"
#include "catalogue/OwnModelLibrary.h"
#include "catalogue/OwnModelTileHold.h"
#include "catalogue/PopupDeleteModel.h"
#include "catalogue/PrefabItemModel.h"
#include "catalogue/ProcessController.h"
#include "catalogue/ProgressRecordText.h"
#include "catalogue/TilePictures.h"
#include "core/GamePlayController.h"
#include "core/ModelController.h"
#include "core/UiSound.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "platform/OsBridge.h"
#include "services/AnalyticsManager.h"

#include <algorithm>

namespace mt {

namespace {
// Runs the screen where a model is picked and owns the live progress tree that tiles and play
// share. SetUp loads the catalogue, loads or creates the tree, joins the own models' records to it
// and then builds the tiles, which draw from those records. A tap loads the model's template,
// completes its record and hands both to the play screen; landings come back through
// AddIdColorMaskFill into the same tree. Immediate and batched saves both pass through
// SaveProgress, which stores catalogue and own models under separate keys.
constexpr const char* kSelectItemFirst = "Select_Item_First";

void RequestInterstitial() {
    if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowInterstitial([] {}, "", false);
}

// Counts the parts flagged as shown; a null part record counts as not shown.
int ShownParts(const DataModel& record) {
    return static_cast<int>(std::count_if(record.DataPartTheModel.begin(), record.DataPartTheModel.end(),
                                          [](const auto& entry) { return entry.second && entry.second->IsShow; }));
}
} // namespace

void PopupChooseModelController::Awake() {
    if (engine::GameObject* templ = engine::Resources::Load(kDataAssetPath)) {
        engine::GameObject* parent = ParenDataAsset.Get();
        engine::GameObject::Instantiate(*templ, parent ? &parent->GetTransform() : nullptr);
    }
    // The tip listener tests this handle before use instead of relying on a raw this.
    engine::Handle<PopupChooseModelController> self(this);
    engine::Bind(BtnBack, this, &PopupChooseModelController::OnClickButtonBack);
    if (engine::Button* tip = BtnTip.Get()) {
        tip->AddListener([self] {
            UiSound::Click();
            if (self && self->popupTuT) self->popupTuT->SetActive(true);
        });
    }
    Singleton::Awake();
}

// The record starts without parts. OnClickItemModel takes an empty part map as the sign of a first
// opening and fills it from the template.
std::shared_ptr<DataModel> PopupChooseModelController::NewModelRecord() {
    auto record = std::make_shared<DataModel>();
    record->SetDataModel({}, true, false, false);
    return record;
}

void PopupChooseModelController::SetUp() {
    Data = engine::Resources::LoadAsset<DataConfig>(kCataloguePath);
    if (!Data) {
        engine::Log::Error("PopupChooseModelController: no catalogue at '{}'", kCataloguePath);
        // An empty catalogue lets the loops below run over nothing instead of a null pointer. A
        // non-null Data also tells AddOwnModel that set-up has begun.
        Data = std::make_shared<DataConfig>();
    }
    if (engine::SaveStore::Current().KeyExists(KeyES3Manager::KeyDataAllModel)) {
        LoadDataUser();
        AddMissingModels();
    } else {
        for (const auto& [type, asset] : Data->AssetModels)
            dataUserAllModel.DataAll[type] = NewModelRecord();
        // The own models' records are not loaded yet at this point, so OwnModelProgress::Save
        // returns early and their stored key is left alone.
        SaveDataUser();
    }
    // Has to follow the loading of the tree, since LoadDataUser replaces the whole tree and would
    // drop the own models' entries. It has to precede InitModel, because the tiles read their
    // progress from the tree.
    ownModelProgress.Load(dataUserAllModel);
    InitModel();
}

void PopupChooseModelController::LoadDataUser() {
    try {
        dataUserAllModel = ProgressRecordText::Load(engine::SaveStore::Current(), KeyES3Manager::KeyDataAllModel);
    } catch (const std::exception& e) {
        // The stored tree still holds the player's progress: an empty tree saved over it would
        // lose it for good, so this run plays without saving the tree.
        engine::Log::Error("PopupChooseModelController: the stored progress cannot be read ({}); this run "
                           "starts afresh and leaves the stored progress as it is",
                           e.what());
        // AddMissingModels then fills this empty tree with new records, so tiles and taps work as
        // on a first run; the flag below makes SaveProgress return before it writes.
        dataUserAllModel = DataAllModel{};
        storedProgressUnread_ = true;
    }
}

void PopupChooseModelController::AddMissingModels() {
    // Every catalogue model gets a record, whatever the counts: a model swapped in the catalogue
    // would otherwise have no record for its tile or its tap.
    for (const auto& [type, asset] : Data->AssetModels) {
        // operator[] adds a null entry for a model the tree lacks, so one test covers both a
        // missing record and a stored null one.
        auto& record = dataUserAllModel.DataAll[type];
        if (!record) record = NewModelRecord();
    }
}

void PopupChooseModelController::InitModel() {
    if (prefabBgIcon.Get() == nullptr) {
        engine::Log::Error("PopupChooseModelController: no tile template; no tiles are built");
        return;
    }
    for (const auto& [type, asset] : Data->AssetModels)
        AddTile(type, asset);
    ShowOwnModelsHeading();
    for (const auto& entry : OwnModelLibrary::Entries())
        AddTile(entry.type, {TilePictures::AssetName(entry.type, true), TilePictures::AssetName(entry.type, false)});
}

void PopupChooseModelController::AddTile(TypeModel typeModel, const AssetModel& asset) {
    const PrefabItemModel* templ = prefabBgIcon.Get();
    if (templ == nullptr) return;
    engine::GameObject* content = transformsConten.Get();
    engine::GameObject* copy =
        engine::GameObject::Instantiate(templ->GetGameObject(), content ? &content->GetTransform() : nullptr);
    copy->SetName(TypeModelName(typeModel));
    auto* tile = copy->GetComponent<PrefabItemModel>();
    // Registered before anything is drawn: UpdateUIModel, ShowOwnModelsHeading and DeleteOwnModel
    // find tiles through this map, and AddOwnModel uses it to refuse a type that already has one.
    ListPrefabItemModels[typeModel] = tile;
    tile->SetUpPictures(typeModel, asset);
    ShowTileProgress(typeModel, *tile);
    engine::Bind(tile->Button, this, &PopupChooseModelController::OnClickItemModel, typeModel);
    // Catalogue tiles end here; only own models can be deleted, so only they get the hold
    // component.
    if (!IsOwnModel(typeModel)) return;
    const engine::Handle<PopupChooseModelController> self(this);
    auto* hold = copy->AddComponent<OwnModelTileHold>();
    hold->button = tile->Button;
    // The popup is looked up when the hold fires, not when the tile is built, and nothing happens
    // if the screen or the popup is gone.
    hold->onHold = [self, typeModel] {
        if (PopupDeleteModel* popup = self ? self->popupDeleteOwnModel.Get() : nullptr) popup->Show(typeModel);
    };
}

void PopupChooseModelController::ShowOwnModelsHeading() {
    engine::GameObject* heading = headingOwnModels.Get();
    if (heading == nullptr) return;
    heading->SetActive(!OwnModelLibrary::Entries().empty());
    // After every catalogue tile (they come first under the content) and before the first own one.
    int catalogueTiles = 0;
    // Counts only catalogue tiles, so the result is the same whether or not own tiles exist yet:
    // 12 catalogue tiles fill places 0 to 11 and the heading goes to 12.
    for (const auto& [type, tile] : ListPrefabItemModels)
        catalogueTiles += IsOwnModel(type) ? 0 : 1;
    heading->GetTransform().SetSiblingIndex(catalogueTiles);
}

void PopupChooseModelController::AddOwnModel(TypeModel typeModel) {
    // Before the screen's set-up the model needs nothing: the set-up finds it in the library.
    if (!Data || OwnModelLibrary::Find(typeModel) == nullptr || ListPrefabItemModels.count(typeModel) != 0) return;
    // Attached before the tile is made, because AddTile draws the tile from the record that this
    // puts into the tree. The tile check above also keeps Attach from running twice for one type.
    ownModelProgress.Attach(typeModel, dataUserAllModel);
    AddTile(typeModel, {TilePictures::AssetName(typeModel, true), TilePictures::AssetName(typeModel, false)});
    ShowOwnModelsHeading();
    SaveDataUser();
}

bool PopupChooseModelController::DeleteOwnModel(TypeModel typeModel, bool deleteFile) {
    if (!IsOwnModel(typeModel)) return false;
    const auto tile = ListPrefabItemModels.find(typeModel);
    if (tile == ListPrefabItemModels.end()) return false;
    // The shape key is built from the model's id, which Forget erases. Done after it, ShapeKey
    // would give a bare "own/" and the saved shape would stay behind.
    engine::SaveStore::Current().DeleteKey(ModelShapes::SaveKey(ShapeKey(typeModel)));
    if (tile->second) engine::GameObject::Destroy(&tile->second->GetGameObject());
    ListPrefabItemModels.erase(tile);
    AssetModels.erase(typeModel);
    // Drops the record, the id and the tree entry, and saves the own models' key itself, so no
    // SaveDataUser call is needed here.
    ownModelProgress.Forget(typeModel, dataUserAllModel);
    // Read while the library still has the entry, since the log line comes after its removal.
    const std::string name = TypeModelName(typeModel);
    OwnModelLibrary::Remove(typeModel, deleteFile);
    ShowOwnModelsHeading();
    engine::Log::Info("My models: {} deleted{}", name, deleteFile ? " with its file" : "; its file stays");
    return true;
}

// An own model's type value is handed out anew each run, so its key uses the lasting record id, as
// in "own/" plus the id; catalogue models use their type name.
std::string PopupChooseModelController::ShapeKey(TypeModel typeModel) const {
    return IsOwnModel(typeModel) ? "own/" + ownModelProgress.IdOf(typeModel) : TypeModelName(typeModel);
}

// Draws one of three states: in play gives a partial fill, done a full one with the plain icon
// hidden, and a record that is neither leaves the tile as it is. The icon's partial fill is added
// to what it already shows, so a redraw has to start from zero, as UpdateUIModel does.
void PopupChooseModelController::ShowTileProgress(TypeModel typeModel, PrefabItemModel& tile) {
    const auto record = dataUserAllModel.Find(typeModel);
    if (!record) return;
    ProcessController* bar = tile.ProcessController.Get();
    if (bar) bar->asksForInterstitials = false; // drawing a tile is no break in play
    engine::Image* icon = tile.ImgIcon.Get();
    if (record->IsPlay && !record->IsDone && !record->DataPartTheModel.empty()) {
        // With 4 parts a part is worth 0.25; if 3 are shown, the tile gets 0.25 * (3 - 1) = 0.5.
        tile.progressPercentageOfAPart = 1.0f / static_cast<float>(record->DataPartTheModel.size());
        // The part still being coloured is not counted.
        const float shown = tile.progressPercentageOfAPart * static_cast<float>(ShownParts(*record) - 1);
        if (bar) bar->UpdateProcess(shown);
        if (icon) icon->SetFillAmount(icon->FillAmount() + shown);
    } else if (record->IsDone) {
        if (engine::Image* plain = tile.ImgIconDefault.Get()) plain->GetGameObject().SetActive(false);
        if (icon) icon->SetFillAmount(1.0f);
        if (bar) bar->UpdateProcess(1.0f);
    }
}

void PopupChooseModelController::UpdateUIModel(TypeModel typeModel) {
    const auto it = ListPrefabItemModels.find(typeModel);
    PrefabItemModel* tile = it == ListPrefabItemModels.end() ? nullptr : it->second.Get();
    if (tile == nullptr) return;
    // Without this reset a second drawing at 0.5 would add to the first and show a full icon.
    if (engine::Image* icon = tile->ImgIcon.Get()) icon->SetFillAmount(0.0f);
    const auto record = dataUserAllModel.Find(typeModel);
    if (record && record->IsPlay && !record->IsDone)
        if (ProcessController* bar = tile->ProcessController.Get()) bar->FillAmount = 0.0f;
    ShowTileProgress(typeModel, *tile);
}

ModelController* PopupChooseModelController::LoadModelTemplate(TypeModel typeModel) {
    auto& cached = AssetModels[typeModel];
    // An empty handle is loaded again on the next call, so a failed load is not remembered as
    // final.
    if (!cached) cached = engine::Resources::Load<ModelController>(kModelPathPrefix + TypeModelName(typeModel));
    return cached.Get();
}

void PopupChooseModelController::OnClickItemModel(TypeModel typeModel) {
    UiSound::Click();
    ModelController* templ = LoadModelTemplate(typeModel);
    if (templ == nullptr) {
        engine::Log::Error("PopupChooseModelController: {} has no model template", TypeModelName(typeModel));
        return;
    }
    auto& record = dataUserAllModel.DataAll[typeModel];
    if (!record) record = NewModelRecord();
    // First opening: one blank part record is made per part of the template. Null parts are
    // skipped, and try_emplace keeps the first record if two parts share a type. The result is
    // saved at once.
    if (record->DataPartTheModel.empty()) {
        PartRecordMap parts;
        for (const auto& part : templ->PartTheModelList)
            if (part) parts.try_emplace(part->typePart, std::make_shared<DataPartTheModel>());
        record->DataPartTheModel = std::move(parts);
        SaveDataUser();
    }
    // Runs after the part map is filled, so it always gets a record with the template's parts; a
    // true result leads to another save.
    if (ModelShapes::Reconcile(ShapeKey(typeModel), *templ, *record)) SaveDataUser();
    if (auto tile = ListPrefabItemModels.find(typeModel); tile != ListPrefabItemModels.end() && tile->second)
        tile->second->progressPercentageOfAPart = 1.0f / static_cast<float>(record->DataPartTheModel.size());
    if (GamePlayController* gp = PopupGamePlay.Get()) {
        gp->GetGameObject().SetActive(true);
        // A large model is played in its template itself: no second copy of every marble, and
        // no template to destroy; its next opening builds one again.
        const bool large = templ->MarbleCount() > kKeepTemplateUpToMarbles;
        // Taken out of the resource cache before play starts on it; the same flag then goes to
        // SetUpModel, so both sides agree on whether templ is played itself or copied.
        if (large) engine::Resources::TakeTemplate(kModelPathPrefix + TypeModelName(typeModel));
        gp->SetUpModel(record, templ, 0, large);
    }
    GetGameObject().SetActive(false);
    engine::SaveStore& store = engine::SaveStore::Current();
    // No interstitial is requested on a tap until the stored tutorial flag is true.
    if (store.Load<bool>(KeyES3Manager::KeyTut, false)) RequestInterstitial();
    AnalyticsManager* analytics = AnalyticsManager::Instance.Get();
    if (!store.Load<bool>(kSelectItemFirst, false)) {
        // The flag is stored even without an analytics manager, so the checkpoint belongs to the
        // first pick alone and is not sent later.
        store.Save(kSelectItemFirst, true);
        if (analytics) analytics->LogEventCheckPoint("checkpoint_pick_item");
    }
    if (analytics) analytics->LogEvent("pick_model_" + TypeModelName(typeModel));
}

// Marks one id as coloured in a part, making the part's record if there is none. Only an id that
// AddId accepts counts towards the next save; a model without a record is ignored.
void PopupChooseModelController::AddIdColorMaskFill(TypeModel typeModel, TypePart typePart, int id) {
    const auto model = dataUserAllModel.Find(typeModel);
    if (!model) return;
    auto& part = model->DataPartTheModel[typePart];
    if (!part) part = std::make_shared<DataPartTheModel>();
    if (part->AddId(id)) CountLanding();
}

void PopupChooseModelController::CountLanding() {
    // A big part takes minutes to colour: its progress is saved along the way, not only at its end.
    const double now = engine::World::Current().GetClock().Now();
    // The clock starts at the first landing after a save. Both limits are tested only when a
    // landing arrives, so whichever is reached first triggers the write on that landing.
    if (unsavedLandings_++ == 0) firstUnsavedLandingAt_ = now;
    // Written behind the frame: on the largest model a durable save would take longer than a frame.
    if (unsavedLandings_ >= kSaveEveryLandings || now - firstUnsavedLandingAt_ >= kSaveEverySeconds) SaveProgress(true);
}

void PopupChooseModelController::SaveDataUser() { SaveProgress(false); }

void PopupChooseModelController::SaveProgress(bool inBackground) {
    engine::SaveStore& store = engine::SaveStore::Current();
    unsavedLandings_ = 0; // a failed save is tried again at the next save point, not at every landing
    // A background write can fail after the call that began it has returned, so its failure is
    // picked up and reported at the next save point.
    if (const auto failed = store.TakeBackgroundFailure()) ReportSaveFailure(*failed);
    if (storedProgressUnread_) {
        ReportSaveFailure("the stored progress could not be read");
        return;
    }
    // Own models keep their progress by content under their own key; the tree's stored form
    // holds the catalogue's models only.
    DataAllModel catalogue;
    // Copies only the shared pointers, not the records, so the filtered tree is cheap to build.
    // Own models are left out because their type values hold for one run only and would not
    // identify them in the next.
    for (const auto& [type, record] : dataUserAllModel.DataAll)
        if (!IsOwnModel(type)) catalogue.DataAll.emplace(type, record);
    // Gets the full tree, since the filtered copy no longer holds the own models' records.
    ownModelProgress.Save(dataUserAllModel, inBackground);
    const bool saved = ProgressRecordText::Save(store, KeyES3Manager::KeyDataAllModel, catalogue, inBackground);
    if (!saved) {
        ReportSaveFailure(store.LastSaveError());
    } else if (!inBackground) {
        // Cleared only by an immediate save: a background one has merely been started here, and
        // clearing the flag then would allow a new toast for each write that fails later.
        saveFailureShown_ = false;
    }
}

void PopupChooseModelController::ReportSaveFailure(const std::string& reason) {
    // Once per run of failures: every save point retries, and a toast at each would bury the game.
    engine::Log::Error("PopupChooseModelController: progress not saved: {}", reason);
    if (saveFailureShown_) return;
    saveFailureShown_ = true;
    if (platform::OsBridge* os = platform::OsBridge::Current()) os->ShowToast(kSaveFailedToast + reason);
}

// Removes only the catalogue tree's stored key; the own models' key and the tree in memory stay.
void PopupChooseModelController::BtnDeleteData() {
    engine::SaveStore::Current().DeleteKey(KeyES3Manager::KeyDataAllModel);
}

void PopupChooseModelController::OnClickButtonBack() {
    UiSound::Click();
    GetGameObject().SetActive(false);
    if (PopupWellCome) PopupWellCome->SetActive(true);
    // Unlike the tile tap, this request does not depend on the tutorial flag.
    RequestInterstitial();
}

void PopupChooseModelController::UpdateCoinUI() {
    // A store without a coin value shows 0.
    if (engine::Text* label = txtCoin.Get())
        label->SetText(std::to_string(engine::SaveStore::Current().Load<int>(KeyES3Manager::KeyCoin, 0)));
}

void PopupChooseModelController::HideTipPanel() {
    UiSound::Click();
    if (popupTuT) popupTuT->SetActive(false);
    RequestInterstitial();
}

} // namespace mt
