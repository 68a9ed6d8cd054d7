// One part of a model: its marbles by colour number, its saved colouring, and the hand-over when it is done.
#pragma once

#include "core/DataPartChoose.h"
#include "core/DataPartTheModel.h"
#include "core/Marbles.h"
#include "core/TypePart.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace mt {

class ModelController;

class PartTheModel : public engine::Cloneable<PartTheModel> {
public:
    static constexpr float kSlideSeconds = 0.6f;

    std::vector<MarblesHandle> MarblesList;     // play order; a marble's position is its id
    int quantityMarblesUncolor = 0;             // marbles whose flight has not landed
    int Index = 0;                              // position in the model's part list
    std::shared_ptr<DataPartTheModel> _data;    // the live tree's own record
    TypePart typePart = TypePart::Part_1;       // slot: child position in the template
    std::shared_ptr<MarbleGroups> marbleValues; // number -> ids uncoloured at set-up
    std::vector<int> listKey;                   // the part's numbers, ascending: bucket order
    glm::vec3 resetVector3{0.0f};               // rest position in the model's local space
    std::function<void()> _actionUpdateProgress;

    // Play-time operations.
    void SetUp(std::function<void()> actionUpdateProgress, std::shared_ptr<DataPartTheModel> data, int index, bool isUI,
               ModelController* modelController);
    void SetPartChoose();
    // False (logged) when an id lies outside the marble list; marbles lit before it stay lit.
    bool ChangeColorFollowBucket(const std::vector<int>& listIndex);
    void UnOnClickMarble(int id);
    void ChangeColorMarble(int id);
    void ChangeColorAllList(bool isUI);
    void SaveDataPartTheModel();

    // The marble at that id, or nullptr when the id is outside the list.
    Marbles* MarbleAt(int id) const;
    // The first marble in list order that is free and of that number, or nullptr. Marbles are
    // only ever claimed, never freed, so a cursor per number makes repeated searches cheap.
    Marbles* FirstFreeMarble(int number);
    // Whether the record lists every marble of the part.
    bool IsRecordComplete(const DataPartTheModel& data) const;
    // Drops ids outside the marble list and repeats from a stored record, with a log line.
    void CleanRecord(DataPartTheModel& data) const;

    // Preparation operations (templates carry their results).
    bool SetUpCompoment();
    void SetPostion();
    void SetY();
    void Clear();

    // Moves the part in its model's local space to its rest position over 0.6 s.
    void SlideToRest(std::function<void()> onArrived);

    void OnCloned(const engine::CloneMap& map) override;

private:
    void CompletePart();
    void ApplySiblingOrder();

    std::map<int, std::size_t> freeCursor_; // number -> position in its group to search from
};

} // namespace mt
