// The root of a model: set-up of its parts from the record, progress steps, pivot and preparation.
#include "core/ModelController.h"

#include "catalogue/ProcessController.h"
#include "core/GamePlayController.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "view/FindCenteroidPoint.h"

#include <algorithm>

namespace mt {

// Holds a model's parts in order and sets them up from the saved record. SetUp first lets
// PrepareRecord repair the record, then passes each part its share through SetUpPart, and falls
// back to ChooseFirstIncompletePart if no part was chosen on the way. SetUpCompoment builds the
// part list and pivot marker from a template, and Clear undoes that. PartAt returns null for an
// index out of range, which callers use for the neighbour of the first part.
PartTheModel* ModelController::PartAt(int index) const {
    if (index < 0 || index >= PartCount()) return nullptr;
    return PartTheModelList[static_cast<std::size_t>(index)].Get();
}

int ModelController::MarbleCount() const {
    int count = 0;
    for (const auto& part : PartTheModelList)
        if (const PartTheModel* p = part.Get()) count += static_cast<int>(p->MarblesList.size());
    return count;
}

// A null argument keeps the bar already held, which is still reset.
void ModelController::SetProcess(ProcessController* processController) {
    if (processController) process = processController;
    if (ProcessController* bar = process.Get()) bar->ResetUI();
}

void ModelController::UpdataProcess() {
    if (ProcessController* bar = process.Get()) bar->UpdateProcess(progressPercentageOfAPart);
}

// Changes the record, not the model, and returns whether anything was altered.
bool ModelController::PrepareRecord(DataModel& data) const {
    bool changed = false;
    // Starts false for a model without parts, which would otherwise count as complete.
    bool allComplete = !PartTheModelList.empty();
    for (const auto& handle : PartTheModelList) {
        const PartTheModel* part = handle.Get();
        if (part == nullptr) continue;
        // The lookup inserts an empty entry for an unknown part and the reference lets the code
        // below fill it. After the loop every live part has a record, which the finishing loop and
        // SetUpPart rely on.
        auto& record = data.DataPartTheModel[part->typePart];
        if (!record) {
            // Content gained a part after this record was saved: the new part starts uncoloured.
            engine::Log::Warn("Progress record of {}: no record for {}; it starts empty", TypeModelName(type),
                              TypePartName(part->typePart));
            record = std::make_shared<DataPartTheModel>();
            changed = true;
        }
        // Cleaning is noticed by the length of the list, compared before and after.
        const std::size_t before = record->listIdMarblesFillColor.size();
        part->CleanRecord(*record);
        changed = changed || before != record->listIdMarblesFillColor.size();
        allComplete = allComplete && part->IsRecordComplete(*record);
    }
    if (!data.IsDone && allComplete) {
        // The program ended between the last landing and the finish: finish it now.
        engine::Log::Warn("Progress record of {}: every part is coloured; the model is finished", TypeModelName(type));
        for (const auto& handle : PartTheModelList)
            if (const PartTheModel* part = handle.Get()) data.DataPartTheModel[part->typePart]->IsShow = true;
        data.IsDone = true;
        changed = true;
    }
    return changed;
}

void ModelController::SetUp(const std::shared_ptr<DataModel>& data, bool) {
    if (!data || PartTheModelList.empty()) {
        engine::Log::Error("ModelController: {} cannot be set up ({})", TypeModelName(type),
                           data ? "it has no parts" : "no record");
        return;
    }
    // Must run before isDone is read, because it can finish a record whose parts are all coloured.
    PrepareRecord(*data);
    isDone = data->IsDone;
    // Each part is worth an equal share of the bar: four parts give 0.25 each. The check above
    // rules out a division by zero.
    progressPercentageOfAPart = 1.0f / static_cast<float>(PartCount());
    GamePlayController* gp = GamePlayController::I();
    // Remembered so that the code after the loop can tell whether setting up the parts has chosen
    // one.
    const auto chosenBefore = gp ? gp->dataPartChoose : nullptr;
    for (int i = 0; i < PartCount(); ++i)
        SetUpPart(i, *data);
    if (gp && !isDone && gp->dataPartChoose == chosenBefore) ChooseFirstIncompletePart();
    if (gp) {
        if (isDone) gp->SetUpUIWinGame();
        gp->UnLock();
    }
}

void ModelController::SetUpPart(int index, const DataModel& data) {
    PartTheModel* part = PartAt(index);
    if (part == nullptr) return;
    engine::Transform& t = part->GetTransform();
    const glm::vec3 local = t.LocalPosition();
    // The rest position is taken only while the part is below the raised height. On a repeated
    // set-up the part may still be raised, and storing that height would lose its real resting
    // place.
    if (local.y < kRaisedHeight) part->resetVector3 = local;
    // Parts of an unfinished model start hidden and raised; those of a finished one stay where
    // they are.
    if (!isDone) {
        part->GetGameObject().SetActive(false);
        t.SetLocalPosition({local.x, kRaisedHeight, local.z});
    }
    engine::Handle<ModelController> self(this);
    const auto record = data.DataPartTheModel.find(part->typePart);
    part->SetUp(
        [self] {
            if (self) self->UpdataProcess();
        },
        record->second, index, false, this);
}

// Takes the lowest part in the list that still has uncoloured marbles. The caller has already
// checked that the play controller exists, so it is used here without a test.
void ModelController::ChooseFirstIncompletePart() {
    for (int i = 0; i < PartCount(); ++i) {
        PartTheModel* part = PartAt(i);
        if (part == nullptr || part->quantityMarblesUncolor <= 0) continue;
        engine::Log::Warn("ModelController: {} opened with no part chosen; choosing part {}", TypeModelName(type), i);
        GamePlayController::I()->SetPartChoose(i);
        // For the first part the index is -1 and PartAt returns null, so the marker is then placed
        // by the part itself instead of the one before it.
        PartTheModel* previous = PartAt(i - 1);
        // Handles, because the slide's callback may run after either object has been destroyed.
        engine::Handle<engine::GameObject> before(previous ? &previous->GetGameObject() : nullptr);
        engine::Handle<engine::GameObject> self(&part->GetGameObject());
        part->SlideToRest([before, self] {
            GamePlayController* gp = GamePlayController::I();
            FindCenteroidPoint* marker = gp ? gp->FindCenteroidPoint.Get() : nullptr;
            if (marker == nullptr) return;
            if (before) marker->SetPostionPartN(before.Get());
            else if (self) marker->SetPostionPart0(self.Get());
        });
        return;
    }
}

glm::vec3 ModelController::GetPositionMiddleModelShow(glm::vec3 vec3PartChoose) {
    engine::GameObject* marker = MiddleToRotate.Get();
    if (marker == nullptr) return GetTransform().Position();
    const PartTheModel* first = PartAt(0);
    const float h = ((first ? first->resetVector3.y : 0.0f) + vec3PartChoose.y) * 0.5f;
    marker->GetTransform().SetLocalPosition({0.0f, h, 0.0f});
    return marker->GetTransform().Position();
}

bool ModelController::SetUpCompoment() {
    PartTheModelList.clear();
    const std::vector<engine::Transform*> children = GetTransform().Children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        // A child without children is skipped but still uses up its index: if child 1 is empty,
        // children 0 and 2 get slots 0 and 2.
        if (children[i]->ChildCount() == 0) continue;
        const auto slot = TypePartFromValue(static_cast<long long>(i));
        if (!slot) {
            engine::Log::Error("ModelController: '{}' has more children than part slots", GetGameObject().Name());
            return false;
        }
        auto* part = children[i]->GetGameObject().AddComponent<PartTheModel>();
        // Listed before it is prepared, so Clear also reaches a part whose preparation fails.
        PartTheModelList.emplace_back(part);
        part->typePart = *slot;
        if (!part->SetUpCompoment()) return false;
    }
    // Stable, so parts of equal height keep their template order on every run.
    std::stable_sort(PartTheModelList.begin(), PartTheModelList.end(), [](const auto& a, const auto& b) {
        return a->GetTransform().LocalPosition().y < b->GetTransform().LocalPosition().y;
    });
    // Makes the sibling order match the sorted list. The slot in typePart was fixed before the
    // sort and still follows the template's child order.
    for (std::size_t i = 0; i < PartTheModelList.size(); ++i)
        PartTheModelList[i]->GetTransform().SetSiblingIndex(static_cast<int>(i));
    engine::GameObject* templ = engine::Resources::Load(kMiddleToRotatePath);
    if (templ == nullptr) {
        engine::Log::Error("ModelController: '{}' gets no pivot marker", GetGameObject().Name());
        return false;
    }
    // Created after the children were read, so the marker is not taken for a part in this run.
    engine::GameObject* marker = engine::GameObject::Instantiate(*templ, &GetTransform());
    marker->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    marker->GetTransform().SetLocalScale(glm::vec3(1.0f));
    MiddleToRotate = marker;
    return true;
}

// The component destroys itself last, since the list and the marker handle are its own members.
void ModelController::Clear() {
    for (const auto& part : PartTheModelList)
        if (PartTheModel* p = part.Get()) p->Clear();
    PartTheModelList.clear();
    if (engine::GameObject* marker = MiddleToRotate.Get()) engine::GameObject::DestroyImmediate(marker);
    engine::GameObject::DestroyImmediate(this);
}

// Points a copied model at its own parts and marker; without this the handles would still refer to
// the source model's objects.
void ModelController::OnCloned(const engine::CloneMap& map) {
    for (auto& part : PartTheModelList)
        part = map.Remap(part);
    MiddleToRotate = map.Remap(MiddleToRotate);
}

} // namespace mt
