// The delete confirmation of an own model.
#include "catalogue/PopupDeleteModel.h"

#include "catalogue/PopupChooseModelController.h"
#include "core/UiSound.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"

namespace mt {

// Puts the delete question for one own model at a time and passes the answer to the selection
// screen. Show stores the model in target before the popup opens, and both delete buttons run
// Delete, differing only in the file flag. Cancelling just hides the popup.
void PopupDeleteModel::Awake() {
    engine::Handle<PopupDeleteModel> self(this);
    engine::Bind(BtnDelete, this, &PopupDeleteModel::Delete, false);
    engine::Bind(BtnDeleteWithFile, this, &PopupDeleteModel::Delete, true);
    if (engine::Button* b = BtnCancel.Get())
        b->AddListener([self] {
            UiSound::Click();
            if (self) self->GetGameObject().SetActive(false);
        });
}

void PopupDeleteModel::Show(TypeModel type) {
    target = type;
    if (engine::Text* title = txtTitle.Get()) title->SetText("Delete " + TypeModelName(type) + "?");
    GetGameObject().SetActive(true);
}

void PopupDeleteModel::Delete(bool withFile) {
    UiSound::Click();
    // Has to come before target is reset, and the popup closes whatever the call returns.
    if (PopupChooseModelController* menu = PopupChooseModelController::I()) menu->DeleteOwnModel(target, withFile);
    target = TypeModel::None;
    GetGameObject().SetActive(false);
}

} // namespace mt
