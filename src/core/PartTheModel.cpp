// One part of a model: set-up from its record, lighting by bucket, landings and the hand-over.
#include "core/PartTheModel.h"

#include "core/GamePlayController.h"
#include "core/ModelController.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "view/FindCenteroidPoint.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace mt {

namespace {

using MarbleHandle = MarblesHandle;

glm::vec3 LocalOf(const MarbleHandle& marble) {
    const Marbles* m = marble.Get();
    return m ? m->GetTransform().LocalPosition() : glm::vec3(0.0f);
}

// Lower y first; for equal y, higher z first; for equal z, lower x first.
bool ComparisonA(glm::vec3 pa, glm::vec3 pb) {
    if (pa.y != pb.y) return pa.y < pb.y;
    if (pa.z != pb.z) return pa.z > pb.z;
    return pa.x < pb.x;
}

// Lower z first; for equal z, higher x first; y is not looked at.
bool ComparisonB(glm::vec3 pa, glm::vec3 pb) {
    if (pa.z != pb.z) return pa.z < pb.z;
    return pa.x > pb.x;
}

// Lower y first; for equal y, lower z first; for equal z, higher x first.
bool ComparisonY(glm::vec3 pa, glm::vec3 pb) {
    if (pa.y != pb.y) return pa.y < pb.y;
    if (pa.z != pb.z) return pa.z < pb.z;
    return pa.x > pb.x;
}

// Stably sorts the marbles by their local positions, each read once. A part built from voxels
// comes in the order preparation wants already, and is then left as it is: a stable sort of
// sorted marbles moves none.
void SortByPosition(std::vector<MarbleHandle>& marbles, bool (*before)(glm::vec3, glm::vec3)) {
    std::vector<glm::vec3> at;
    at.reserve(marbles.size());
    for (const MarbleHandle& marble : marbles)
        at.push_back(LocalOf(marble));
    if (std::is_sorted(at.begin(), at.end(), before)) return;
    std::vector<std::size_t> order(marbles.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return before(at[a], at[b]); });
    std::vector<MarbleHandle> sorted;
    sorted.reserve(marbles.size());
    for (const std::size_t i : order)
        sorted.push_back(marbles[i]);
    marbles = std::move(sorted);
}

// A model turned half-way round reads back a hair off 180 once its rotation has been through a
// quaternion; anything closer than this is the half turn the template was made with.
constexpr float kHalfTurnTolerance = 1e-3f;

FindCenteroidPoint* CentreMarker() {
    GamePlayController* gp = GamePlayController::I();
    return gp ? gp->FindCenteroidPoint.Get() : nullptr;
}

} // namespace

Marbles* PartTheModel::MarbleAt(int id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= MarblesList.size()) return nullptr;
    return MarblesList[static_cast<std::size_t>(id)].Get();
}

void PartTheModel::CleanRecord(DataPartTheModel& data) const {
    const std::size_t count = MarblesList.size();
    std::vector<char> seen(count, 0);
    std::vector<int> kept;
    kept.reserve(data.listIdMarblesFillColor.size());
    int outside = 0;
    int repeated = 0;
    for (int id : data.listIdMarblesFillColor) {
        if (id < 0 || static_cast<std::size_t>(id) >= count) {
            ++outside;
        } else if (seen[static_cast<std::size_t>(id)]) {
            ++repeated;
        } else {
            seen[static_cast<std::size_t>(id)] = 1;
            kept.push_back(id);
        }
    }
    if (outside == 0 && repeated == 0) return;
    engine::Log::Warn("Progress record of {}: dropped {} ids outside its {} marbles and {} repeated ids",
                      TypePartName(typePart), outside, count, repeated);
    data.listIdMarblesFillColor = std::move(kept);
}

bool PartTheModel::IsRecordComplete(const DataPartTheModel& data) const {
    return data.listIdMarblesFillColor.size() >= MarblesList.size();
}

void PartTheModel::SetUp(std::function<void()> actionUpdateProgress, std::shared_ptr<DataPartTheModel> data, int index,
                         bool, ModelController*) {
    _actionUpdateProgress = std::move(actionUpdateProgress);
    _data = data ? std::move(data) : std::make_shared<DataPartTheModel>();
    Index = index;
    quantityMarblesUncolor = static_cast<int>(MarblesList.size());
    CleanRecord(*_data);

    std::vector<char> stored(MarblesList.size(), 0);
    for (int id : _data->listIdMarblesFillColor)
        stored[static_cast<std::size_t>(id)] = 1;
    marbleValues = std::make_shared<MarbleGroups>();
    listKey.clear();
    freeCursor_.clear();
    for (std::size_t i = 0; i < MarblesList.size(); ++i) {
        Marbles* marble = MarblesList[i].Get();
        if (marble == nullptr) continue;
        marble->SetUp(static_cast<int>(i));
        marble->Uncolor();
        auto [group, added] = marbleValues->try_emplace(marble->Number);
        if (added) listKey.push_back(marble->Number);
        if (!stored[i]) group->second.push_back(static_cast<int>(i));
    }
    std::sort(listKey.begin(), listKey.end());

    GamePlayController* gp = GamePlayController::I();
    engine::GameObject& object = GetGameObject();
    // Stored marbles are left out of the groups, so they are left out of the count too, even in
    // a part not reached yet (a model whose content changed can colour marbles ahead): its count
    // must still reach 0 when its free marbles are coloured.
    quantityMarblesUncolor -= static_cast<int>(_data->listIdMarblesFillColor.size());
    if (_data->IsShow) {
        GetTransform().SetLocalPosition(resetVector3);
        object.SetActive(true);
        if (quantityMarblesUncolor <= 0) {
            if (_actionUpdateProgress) _actionUpdateProgress();
        } else if (gp) {
            gp->SetPartChoose(Index);
        }
        if (FindCenteroidPoint* marker = CentreMarker()) {
            if (index == 0) marker->SetPostionPart0(&object);
            else marker->SetPostionPartN(&object);
        }
    } else if (index == 0) {
        if (gp) gp->SetPartChoose(Index);
        engine::Handle<engine::GameObject> self(&object);
        SlideToRest([self] {
            if (FindCenteroidPoint* marker = CentreMarker(); marker && self) marker->SetPostionPart0(self.Get());
        });
    }
    ChangeColorAllList(false);
}

void PartTheModel::SlideToRest(std::function<void()> onArrived) {
    engine::Tweens::LocalMove(GetTransform(), resetVector3, kSlideSeconds).OnComplete(std::move(onArrived)).Detach();
}

void PartTheModel::SetPartChoose() {
    if (_data) _data->IsShow = true;
    GetGameObject().SetActive(true);
}

bool PartTheModel::ChangeColorFollowBucket(const std::vector<int>& listIndex) {
    const DataAsset* asset = DataAsset::Shared();
    for (const auto& marble : MarblesList)
        if (Marbles* m = marble.Get()) m->ChangeColorDefault(asset);
    for (int id : listIndex) {
        Marbles* m = MarbleAt(id);
        if (m == nullptr) {
            engine::Log::Error("PartTheModel: bucket id {} is outside the {} marbles of {}", id, MarblesList.size(),
                               TypePartName(typePart));
            return false;
        }
        m->ChangeColorChoose(asset);
    }
    return true;
}

void PartTheModel::UnOnClickMarble(int id) {
    if (Marbles* m = MarbleAt(id)) m->UnOnClick();
}

Marbles* PartTheModel::FirstFreeMarble(int number) {
    if (!marbleValues) return nullptr;
    const auto group = marbleValues->find(number);
    if (group == marbleValues->end()) return nullptr;
    std::size_t& cursor = freeCursor_[number];
    const std::vector<int>& ids = group->second;
    for (; cursor < ids.size(); ++cursor) {
        Marbles* m = MarbleAt(ids[cursor]);
        if (m && !m->isFillColor) return m;
    }
    return nullptr;
}

void PartTheModel::ChangeColorMarble(int id) {
    if (quantityMarblesUncolor == 0) return;
    Marbles* marble = MarbleAt(id);
    if (marble == nullptr || marble->IsColored()) return;
    marble->ChangeColor(false);
    --quantityMarblesUncolor;
    if (quantityMarblesUncolor > 0) {
        SaveDataPartTheModel();
        return;
    }
    CompletePart();
    SaveDataPartTheModel();
    // A finished part is worth keeping even if the program dies before the screen is left.
    if (GamePlayController* gp = GamePlayController::I()) gp->SaveDataUser();
}

void PartTheModel::CompletePart() {
    if (_actionUpdateProgress) _actionUpdateProgress();
    if (_data) _data->IsShow = true;
    GamePlayController* gp = GamePlayController::I();
    ModelController* current = gp ? gp->model.Get() : nullptr;
    PartTheModel* next = current ? current->PartAt(Index + 1) : nullptr;
    if (next != nullptr) {
        gp->SetPartChoose(Index + 1);
        engine::Handle<engine::GameObject> self(&GetGameObject());
        next->SlideToRest([self] {
            GamePlayController* controller = GamePlayController::I();
            if (FindCenteroidPoint* marker = CentreMarker(); marker && self) marker->SetPostionPartN(self.Get());
            if (controller && (engine::Input::TouchCount() >= 1 || controller->isTest)) controller->isAutoFill = true;
        });
        // Nothing left to colour there (its marbles were all kept through a content change):
        // it is complete as soon as it is reached.
        if (next->quantityMarblesUncolor <= 0) next->CompletePart();
        return;
    }
    if (gp) gp->isLockButton = true;
    if (_actionUpdateProgress) _actionUpdateProgress();
    if (gp) StartCoroutine(gp->DoneGame());
}

void PartTheModel::ChangeColorAllList(bool isUI) {
    if (isUI || !_data) return;
    const DataAsset* asset = DataAsset::Shared();
    for (int id : _data->listIdMarblesFillColor)
        if (Marbles* m = MarbleAt(id)) m->ChangeColor(asset);
}

void PartTheModel::SaveDataPartTheModel() {
    if (GamePlayController* gp = GamePlayController::I()) gp->SetDataPartTheModel(typePart, _data);
}

bool PartTheModel::SetUpCompoment() {
    resetVector3 = GetTransform().LocalPosition();
    if (MarblesList.empty()) {
        // Children are copied first: adding components never reorders them, but be plain about it.
        const std::vector<engine::Transform*> children = GetTransform().Children();
        DataAsset* asset = DataAsset::Shared();
        MarblesList.reserve(children.size());
        for (engine::Transform* child : children) {
            auto* marble = child->GetGameObject().AddComponent<Marbles>();
            MarblesList.emplace_back(marble);
            if (!marble->SetUpCompoment(asset)) {
                engine::Log::Error("PartTheModel: preparation of '{}' stopped at marble {}", GetGameObject().Name(),
                                   MarblesList.size() - 1);
                return false;
            }
        }
    }
    SetPostion();
    GetGameObject().SetActive(false);
    return true;
}

void PartTheModel::SetPostion() {
    // Stable, so marbles that compare equal keep the template's own order: saved ids must mean
    // the same marbles on every run and every machine.
    const engine::Transform* parent = GetTransform().Parent();
    const float yaw = parent ? parent->LocalEulerAngles().y : 0.0f;
    if (std::abs(yaw - 180.0f) < kHalfTurnTolerance) {
        SortByPosition(MarblesList, ComparisonA);
    } else {
        SortByPosition(MarblesList, ComparisonB);
    }
    ApplySiblingOrder();
}

void PartTheModel::SetY() {
    SortByPosition(MarblesList, ComparisonY);
    ApplySiblingOrder();
}

void PartTheModel::ApplySiblingOrder() {
    std::vector<engine::Transform*> order;
    order.reserve(MarblesList.size());
    for (const auto& marble : MarblesList)
        if (Marbles* m = marble.Get()) order.push_back(&m->GetTransform());
    GetTransform().OrderChildren(order);
}

void PartTheModel::Clear() {
    for (const auto& marble : MarblesList)
        if (Marbles* m = marble.Get()) m->Clear();
    engine::GameObject::DestroyImmediate(this);
}

void PartTheModel::OnCloned(const engine::CloneMap& map) {
    for (auto& marble : MarblesList)
        marble = marble.Remapped(map);
}

} // namespace mt
