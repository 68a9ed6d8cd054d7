// The selection screen: owns the live progress tree, builds one tile per model and opens the tapped one.
#pragma once

#include "catalogue/DataConfig.h"
#include "catalogue/OwnModelProgress.h"
#include "core/DataAllModel.h"
#include "core/TypeModel.h"
#include "core/TypePart.h"
#include "engine/core/Handle.h"
#include "util/Singleton.h"

#include <map>
#include <memory>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace engine

namespace mt {

class GamePlayController;
class ModelController;
class PopupDeleteModel;
class PrefabItemModel;

class PopupChooseModelController : public Singleton<PopupChooseModelController> {
public:
    static constexpr int kSortingOrder = 0;
    static constexpr float kHeaderHeight = 210.0f;

    // The screen (shown) with its header, scroll area and tips panel, the unlock popup and the
    // daily gift popup; the tile template comes from the templates.
    static PopupChooseModelController* Build();

    static constexpr const char* kDataAssetPath = "Data/DataAsset";
    static constexpr const char* kCataloguePath = "Data/DataModel";
    static constexpr const char* kModelPathPrefix = "PrefabModel/";
    static constexpr const char* kSaveFailedToast = "Progress could not be saved: ";
    // Colouring saves the tree after this many coloured marbles or this many seconds of game
    // time since the first unsaved one, whichever comes first.
    static constexpr int kSaveEveryLandings = 100;
    static constexpr double kSaveEverySeconds = 10.0;
    // A model of more marbles than this keeps no template while it is played: the template
    // itself is played, and its next opening builds one again.
    static constexpr int kKeepTemplateUpToMarbles = 50000;

    DataAllModel dataUserAllModel; // the live progress tree
    engine::Handle<engine::GameObject> transformsConten;
    engine::Handle<PrefabItemModel> prefabBgIcon; // tile template
    engine::Handle<GamePlayController> PopupGamePlay;
    engine::Handle<engine::GameObject> PopupUnLock;
    std::map<TypeModel, engine::Handle<PrefabItemModel>> ListPrefabItemModels;
    engine::Handle<engine::Button> BtnBack;
    engine::Handle<engine::GameObject> PopupWellCome;
    engine::Handle<engine::Text> txtCoin; // the gold balance on show
    engine::Handle<engine::Image> prefabIconModel;
    engine::Handle<engine::GameObject> ParenDataAsset;
    std::shared_ptr<DataConfig> Data;
    std::map<TypeModel, engine::Handle<ModelController>> AssetModels; // templates loaded this run
    engine::Handle<engine::GameObject> popupTuT;
    engine::Handle<engine::Button> BtnTip;
    // The "My models" heading of the grid: shown, and put after the catalogue's tiles, while
    // the player has models of their own.
    engine::Handle<engine::GameObject> headingOwnModels;
    OwnModelProgress ownModelProgress;                    // own models' records, by content
    engine::Handle<PopupDeleteModel> popupDeleteOwnModel; // asked on a long press or right click

    void Awake() override;
    void Start() override { SetUp(); }
    void OnEnable() override { UpdateCoinUI(); }
    void OnApplicationQuit() override { SaveDataUser(); }

    void SetUp();
    void InitModel();
    void UpdateUIModel(TypeModel typeModel);
    // Records a coloured marble in the live tree; every so often (see kSaveEveryLandings) it saves.
    void AddIdColorMaskFill(TypeModel typeModel, TypePart typePart, int id);
    // Saves the live tree whole. A failure is shown to the player once (until a save succeeds
    // again) and the next save point tries again, since the store keeps the tree in memory.
    void SaveDataUser();
    void BtnDeleteData();
    void OnClickButtonBack();
    void HideTipPanel();
    // Shows the stored gold balance (none stored reads as 0).
    void UpdateCoinUI();
    // The tile tap handler of a model.
    void OnClickItemModel(TypeModel typeModel);

    // The template of a model, loaded on first use this run; nullptr (logged) when none exists.
    ModelController* LoadModelTemplate(TypeModel typeModel);

    // A model just added to the own-model library: its record and its tile in the "My models" row.
    void AddOwnModel(TypeModel typeModel);
    // Takes an own model off the screen and forgets its progress; its file is deleted only when
    // asked. False for a catalogue model or one not on the screen.
    bool DeleteOwnModel(TypeModel typeModel, bool deleteFile);

private:
    void LoadDataUser();
    void AddMissingModels();
    void ShowTileProgress(TypeModel typeModel, PrefabItemModel& tile);
    void ReportSaveFailure(const std::string& reason);
    void AddTile(TypeModel typeModel, const AssetModel& asset);
    void ShowOwnModelsHeading();
    // The key under which the model's shape is kept (see ModelShapes).
    std::string ShapeKey(TypeModel typeModel) const;
    void CountLanding();
    void SaveProgress(bool inBackground);
    static std::shared_ptr<DataModel> NewModelRecord();

    bool storedProgressUnread_ = false; // the stored tree exists but could not be read this run
    bool saveFailureShown_ = false;
    int unsavedLandings_ = 0;
    double firstUnsavedLandingAt_ = 0.0;
};

} // namespace mt
