// The root of a model template: its parts in colouring order, set up from the model's progress record.
#pragma once

#include "core/DataModel.h"
#include "core/PartTheModel.h"
#include "core/TypeModel.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace engine {
class GameObject;
}

namespace mt {

class ProcessController;

class ModelController : public engine::Cloneable<ModelController> {
public:
    // Parts at or above this local height keep the rest position stored in the template; a part
    // waiting to be shown is raised to it.
    static constexpr float kRaisedHeight = 0.5f;
    static constexpr const char* kMiddleToRotatePath = "MiddleToRotate";

    TypeModel type = TypeModel::None;
    engine::Handle<ProcessController> process;
    std::vector<engine::Handle<PartTheModel>> PartTheModelList; // lowest part first
    float progressPercentageOfAPart = 0.0f;
    bool isDone = false;
    engine::Handle<engine::GameObject> MiddleToRotate; // the pivot marker under the model

    // Play-time operations.
    void SetProcess(ProcessController* processController);
    void SetUp(const std::shared_ptr<DataModel>& data, bool isUI);
    void UpdataProcess();
    glm::vec3 GetPositionMiddleModelShow(glm::vec3 vec3PartChoose);

    // Brings a stored record into step with this model before it is shown: a slot without a
    // record gets a new empty one, bad ids are dropped, and a record whose parts are all coloured
    // but which was never marked done is marked done (and every part shown). Returns whether it
    // changed anything worth saving.
    bool PrepareRecord(DataModel& data) const;
    PartTheModel* PartAt(int index) const;
    int PartCount() const { return static_cast<int>(PartTheModelList.size()); }
    // All marbles of all parts.
    int MarbleCount() const;

    // Preparation operations (templates carry their results). False (logged) when a marble of
    // the model carries no colour number.
    bool SetUpCompoment();
    void Clear();

    void OnCloned(const engine::CloneMap& map) override;

private:
    void SetUpPart(int index, const DataModel& data);
    void ChooseFirstIncompletePart();
};

} // namespace mt
