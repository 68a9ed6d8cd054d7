// The export's frames: an unseen copy played and drawn, handed to the encoder, the copy dropped at the end.
#include "view/TimelapseExport.h"

#include "catalogue/KeyES3Manager.h"
#include "core/ModelController.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/SaveStore.h"
#include "platform/media/AnimationEncoder.h"
#include "screens/ColorController.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace mt {

// Draws a model's colouring off screen, picture by picture, and feeds it to an encoder. Start puts
// a copy of the model under an inactive holder, hands it to the player with a plan, and opens the
// encoder after two trial drawings. The caller then repeats Step until Finished and reads Error.
// Release drops the copy and its holder but leaves the encoder, so progress and outcome can still
// be read.
TimelapseExport::TimelapseExport() = default;

TimelapseExport::~TimelapseExport() { Release(); }

// Scales the shorter side to shortSide and keeps the proportions: 1920 x 1080 with a short side of
// 270 becomes 480 x 270. Sides below 1 are raised to 1 first, which rules out a division by zero.
glm::ivec2 TimelapseExport::FrameSizeOf(glm::ivec2 shape, int shortSide) {
    const glm::ivec2 safe = glm::max(shape, glm::ivec2(1));
    const double scale = static_cast<double>(shortSide) / static_cast<double>(std::min(safe.x, safe.y));
    return {std::max(1, static_cast<int>(std::lround(safe.x * scale))),
            std::max(1, static_cast<int>(std::lround(safe.y * scale)))};
}

engine::ViewSettings TimelapseExport::Framing(const TimelapsePlayer& player, glm::ivec2 size, glm::vec4 background) {
    engine::ViewSettings view;
    view.width = size.x;
    view.height = size.y;
    view.fieldOfView = kFieldOfView;
    view.background = background;
    const float halfY = glm::radians(kFieldOfView) * 0.5f;
    // The field of view is vertical, so the horizontal half angle follows from the proportions: in
    // a frame twice as wide as high, its tangent is twice as large.
    const float halfX =
        std::atan(std::tan(halfY) * static_cast<float>(size.x) / static_cast<float>(std::max(size.y, 1)));
    // Turning, the model sweeps a cylinder: its sides are seen at most asin(reach / distance)
    // off the middle, and its top and bottom come a whole reach nearer the eye.
    const float distance =
        std::max(player.Reach() / std::sin(halfX), player.HalfHeight() / std::tan(halfY) + player.Reach()) * kMargin;
    // The distance is the larger of what the width and the height need, so the model fits both
    // ways as it turns.
    view.eye = player.Centre() - glm::vec3(0.0f, 0.0f, distance);
    return view;
}

std::filesystem::path TimelapseExport::TargetFile(const std::filesystem::path& pictures, const std::string& name,
                                                  const std::string& date) {
    const std::filesystem::path folder = pictures / "Marbletint";
    // The first try has no number and the next ends in -2. Both the GIF and the PNG must be free,
    // as the poster shares the stem. A lookup that fails counts as free, so an unreadable folder
    // does not keep the loop going.
    for (int n = 1;; ++n) {
        const std::string stem = n > 1 ? fmt::format("{}-{}-{}", name, date, n) : fmt::format("{}-{}", name, date);
        std::filesystem::path gif = folder / (stem + ".gif");
        std::error_code ec;
        if (!std::filesystem::exists(gif, ec) && !std::filesystem::exists(folder / (stem + ".png"), ec)) return gif;
    }
}

glm::vec4 TimelapseExport::SavedBackground() {
    const std::array<const char*, 4> keys = {KeyES3Manager::KeyColorR, KeyES3Manager::KeyColorG,
                                             KeyES3Manager::KeyColorB, KeyES3Manager::KeyColorA};
    engine::SaveStore& store = engine::SaveStore::Current();
    glm::vec4 color = ColorController::kDefaultColor;
    // Each channel falls back to its default on its own when it is not stored.
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (store.KeyExists(keys[i])) color[static_cast<int>(i)] = store.Load<float>(keys[i]);
    return color;
}

std::optional<std::string> TimelapseExport::Start(const ModelController& model, const DataModel& record,
                                                  const std::filesystem::path& gif,
                                                  std::optional<std::filesystem::path> poster,
                                                  const TimelapseSettings& settings) {
    // Drops the copy of an earlier run before a new one is made.
    Release();
    error_.reset();
    if (engine::Renderer::Current() == nullptr) return "there is nothing to draw the animation with";
    settings_ = settings;
    engine::GameObject* holder = engine::GameObject::Create("TimelapseExport");
    // Switched off before the copy is made beneath it, so the copy is never active in the scene.
    holder->SetActive(false);
    holder_ = holder;
    engine::GameObject* copy = engine::GameObject::Instantiate(model.GetGameObject(), &holder->GetTransform());
    // The copy hangs from another parent, so it is given the source's position and rotation
    // explicitly.
    copy->GetTransform().SetPosition(model.GetTransform().Position());
    copy->GetTransform().SetRotation(model.GetTransform().Rotation());
    copy_ = copy->GetComponent<ModelController>();
    // The parts come from the copy, which is the model the player then changes; the source stays
    // as it is.
    TimelapsePlan plan(TimelapsePlan::PartsOf(*copy_, record), settings.seconds);
    if (plan.MarbleCount() == 0) {
        Release();
        return "nothing of it is coloured yet";
    }
    player_.Begin(*copy_, std::move(plan));
    frameSize_ = FrameSizeOf(settings.shape, settings.shortSide);
    // 6 seconds at 15 frames a second make 90 frames, and even the shortest animation gets 2.
    frames_ = std::max(2, static_cast<int>(std::lround(settings.seconds * settings.framesPerSecond)));
    std::vector<std::vector<std::uint8_t>> samples;
    // The finished picture and the blank start serve as samples for the encoder. They also prove
    // that drawing works before the encoder is created.
    samples.push_back(Render(settings.seconds, frameSize_));
    samples.push_back(Render(0.0, frameSize_));
    if (samples[0].empty() || samples[1].empty()) {
        Release();
        return "the animation's frames cannot be drawn";
    }
    platform::AnimationEncoder::Settings encoding{gif,     frameSize_.x,     frameSize_.y, settings.framesPerSecond,
                                                  frames_, std::move(poster)};
    encoder_ = std::make_unique<platform::AnimationEncoder>(std::move(encoding), std::move(samples));
    next_ = 0;
    // With no poster size there is nothing to send, so the poster counts as sent.
    posterSent_ = !settings.posterSize;
    return std::nullopt;
}

// An empty result means the picture could not be drawn; Start and Step both test for it. The size
// is a parameter because the poster's differs from the frames'.
std::vector<std::uint8_t> TimelapseExport::Render(double t, glm::ivec2 size) {
    engine::Renderer* renderer = engine::Renderer::Current();
    ModelController* copy = copy_.Get();
    if (renderer == nullptr || copy == nullptr) return {};
    player_.Show(t);
    return renderer->RenderView(copy->GetGameObject(), Framing(player_, size, settings_.background));
}

bool TimelapseExport::Step() {
    if (!Running()) {
        // The first step after the encoder's end frees the copy, which is no longer needed for
        // drawing.
        if (encoder_ && Finished()) Release();
        return false;
    }
    if (next_ < frames_) {
        // Nothing is drawn until the encoder can take it, which keeps finished frames from piling
        // up. False tells the caller to try again later.
        if (!encoder_->HasRoom()) return false;
        std::vector<std::uint8_t> frame = Render(player_.Plan().FrameTime(next_, frames_), frameSize_);
        if (frame.empty()) {
            Fail("the animation's frames cannot be drawn");
            return false;
        }
        encoder_->PushFrame(std::move(frame));
        ++next_;
        return true;
    }
    // From here on the encoder is only finishing its work, and there is nothing left to draw.
    if (posterSent_) return false;
    const glm::ivec2 size = *settings_.posterSize;
    // Drawn at the end time, so the poster shows the finished colouring.
    std::vector<std::uint8_t> poster = Render(settings_.seconds, size);
    if (poster.empty()) {
        Fail("the poster cannot be drawn");
        return false;
    }
    encoder_->PushPoster(std::move(poster), size.x, size.y);
    posterSent_ = true;
    return true;
}

bool TimelapseExport::Finished() const { return error_.has_value() || (encoder_ != nullptr && encoder_->Finished()); }

// A failed export reads as full because no more work will follow; before the encoder exists it
// reads as 0.
float TimelapseExport::Progress() const {
    if (error_) return 1.0f;
    return encoder_ ? encoder_->Progress() : 0.0f;
}

// The encoder is asked for its error only after it has finished.
std::optional<std::string> TimelapseExport::Error() const {
    if (error_) return error_;
    return encoder_ && encoder_->Finished() ? encoder_->Error() : std::nullopt;
}

void TimelapseExport::Fail(std::string error) {
    // Once the encoder is gone, this value alone makes Finished true and ends the caller's loop.
    error_ = std::move(error);
    encoder_.reset(); // stops the worker, which removes what it wrote
    Release();
}

void TimelapseExport::Release() {
    // The player lets go of the copy before the holder, and the copy with it, is destroyed. With
    // the handles cleared, a second call finds no holder to destroy.
    player_.Restore();
    if (engine::GameObject* holder = holder_.Get()) engine::GameObject::Destroy(holder);
    holder_ = {};
    copy_ = {};
}

} // namespace mt
