// Building a progress bar for the tiles and the colouring screen.
#include "catalogue/ProcessController.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/GameUi.h"
#include "screens/PopupArt.h"
#include "screens/UiArt.h"

#include <fmt/format.h>

namespace mt {

using engine::UiKit;
using engine::UiPlace;

namespace {
// Builds a progress bar as a track with four fill segments and a percentage label to its right,
// and hands the parts to the ProcessController that redraws them. The segment count has to stay at
// four, since the drawing code gives each segment a quarter of the progress.
constexpr int kSegments = 4;
constexpr float kGap = 5.0f;
} // namespace

engine::GameObject* ProcessController::Node(engine::Transform* parent, const std::string& name, const UiPlace& place,
                                            bool asTemplate) {
    return asTemplate ? UiKit::TemplateNode(parent, name, place) : UiKit::Node(parent, name, place);
}

// The size in place is used as the bar's real width and height, so place needs point anchors; with
// stretching ones it would only be a difference from the parent.
ProcessController* ProcessController::Build(engine::GameObject& parent, const UiPlace& place, int fontSize,
                                            bool asTemplate) {
    engine::GameObject* root = Node(&parent.GetTransform(), "ProcessController", place, asTemplate);
    auto* bar = root->AddComponent<ProcessController>();
    // A place 300 wide with font size 20 gives the label 64 and the track 236.
    const float labelWidth = static_cast<float>(fontSize) * 3.2f; // room for "100%"
    const glm::vec2 track(place.size.x - labelWidth, place.size.y);

    engine::GameObject* trackObject = Node(&root->GetTransform(), "imgProcess",
                                           {{0.0f, 0.5f}, {0.0f, 0.5f}, {track.x * 0.5f, 0.0f}, track}, asTemplate);
    auto* trackImage = trackObject->AddComponent<engine::Image>();
    trackImage->SetSprite(PopupArt::Rounded());
    trackImage->SetType(engine::Image::Type::Sliced);
    trackImage->SetColor(GameUi::kTrack);
    trackImage->SetRaycastTarget(false);
    bar->imgProcess = trackImage;

    const float inset = 4.0f;
    // Takes the inset at both ends and the three gaps off the track: 236 - 8 - 15 leaves 213, so
    // each segment is 53.25 wide. Their centres start at 30.625 and step by 58.25, and the last
    // one ends at 232, again 4 from the edge.
    const glm::vec2 segment((track.x - 2.0f * inset - kGap * (kSegments - 1)) / kSegments, track.y - 2.0f * inset);
    for (int i = 0; i < kSegments; ++i) {
        const float x = inset + segment.x * 0.5f + static_cast<float>(i) * (segment.x + kGap);
        engine::GameObject* piece = Node(&trackObject->GetTransform(), fmt::format("Segment{}", i),
                                         {{0.0f, 0.5f}, {0.0f, 0.5f}, {x, 0.0f}, segment}, asTemplate);
        auto* fill = piece->AddComponent<engine::Image>();
        fill->SetSprite(UiArt::Pill(static_cast<int>(segment.x), static_cast<int>(segment.y)));
        fill->SetType(engine::Image::Type::Filled);
        fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
        fill->SetColor(GameUi::kMint);
        fill->SetRaycastTarget(false);
        // Starts hidden, as after ResetUI, until UpdateProcess switches it on.
        piece->SetActive(false);
        // The order matters, as the index selects the quarter: at 0.6 the third segment is filled
        // to (0.6 - 0.5) * 4 = 0.4.
        bar->listProcess.emplace_back(fill);
    }

    engine::GameObject* label =
        Node(&root->GetTransform(), "txtProcess",
             {{1.0f, 0.5f}, {1.0f, 0.5f}, {-labelWidth * 0.5f, 0.0f}, {labelWidth, place.size.y + 12.0f}}, asTemplate);
    auto* text = label->AddComponent<engine::Text>();
    text->SetText("0%");
    text->SetFontSize(fontSize);
    text->SetFontStyle(engine::FontStyle::Bold);
    text->SetAlignment(engine::TextAnchor::MiddleRight);
    text->SetColor(GameUi::kSoftInk);
    text->SetRaycastTarget(false);
    bar->txtProcess = text;
    return bar;
}

} // namespace mt
