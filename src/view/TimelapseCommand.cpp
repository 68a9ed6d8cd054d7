// Finding the model and its record, then running the export to its end without a screen.
#include "view/TimelapseCommand.h"

#include "catalogue/KeyES3Manager.h"
#include "catalogue/PopupChooseModelController.h"
#include "core/DataAllModel.h"
#include "core/ModelController.h"
#include "engine/resources/Resources.h"
#include "engine/storage/SaveStore.h"

#include <chrono>
#include <ostream>
#include <thread>

namespace mt {

namespace {
// Runs a timelapse export from start to end in one blocking call. The model is loaded by name, its
// record is looked up in the save by the model's type, and the job is then stepped until it
// finishes or fails. A missing record ends the run with the same message as a model without
// coloured marbles.
std::shared_ptr<DataModel> StoredRecord(const ModelController& model, std::ostream& err) {
    engine::SaveStore& store = engine::SaveStore::Current();
    if (!store.KeyExists(KeyES3Manager::KeyDataAllModel)) return nullptr;
    try {
        return store.Load<DataAllModel>(KeyES3Manager::KeyDataAllModel).Find(model.type);
    } catch (const std::exception& e) {
        // An unreadable save is reported here and then counts as no record, so Run still ends with
        // status 1.
        err << "marbletint: the saved progress cannot be read (" << e.what() << ")\n";
        return nullptr;
    }
}
} // namespace

int TimelapseCommand::Run(const std::string& model, const std::filesystem::path& gif, const TimelapseSettings& settings,
                          std::ostream& out, std::ostream& err) {
    const ModelController* templ =
        engine::Resources::Load<ModelController>(PopupChooseModelController::kModelPathPrefix + model);
    if (templ == nullptr) {
        err << "marbletint: there is no model '" << model << "'\n";
        return 2;
    }
    const auto record = StoredRecord(*templ, err);
    TimelapseExport job;
    std::optional<std::string> error = record ? job.Start(*templ, *record, gif, std::nullopt, settings)
                                              : std::optional<std::string>("nothing of it is coloured yet");
    // Step also returns false while the encoder has no room or is finishing its work, so the loop
    // sleeps a millisecond instead of spinning.
    while (!error && !job.Finished())
        if (!job.Step()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // A job that started can still fail later, and its own error is asked for only once the loop
    // is over.
    if (!error) error = job.Error();
    if (error) {
        err << "marbletint: cannot write the timelapse of " << model << " to '" << gif.string() << "': " << *error
            << "\n";
        return 1;
    }
    out << "Wrote " << gif.string() << ": " << job.FrameCount() << " frames of " << job.FrameSize().x << " x "
        << job.FrameSize().y << "\n";
    return 0;
}

} // namespace mt
