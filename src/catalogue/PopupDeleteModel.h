// Asks before an own model is deleted: keep its file, delete the file too, or keep the model.
#pragma once

#include "core/TypeModel.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class Text;
} // namespace engine

namespace mt {

class PopupDeleteModel : public engine::Component {
public:
    engine::Handle<engine::Text> txtTitle;
    engine::Handle<engine::Button> BtnDelete;         // the model goes, its file stays
    engine::Handle<engine::Button> BtnDeleteWithFile; // the file in the own-models folder goes too
    engine::Handle<engine::Button> BtnCancel;
    TypeModel target = TypeModel::None;

    void Awake() override;
    // Shows the question for that model.
    void Show(TypeModel type);

private:
    void Delete(bool withFile);
};

} // namespace mt
