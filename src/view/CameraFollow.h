// The camera rig of the colouring screen: it glides to the part being coloured and frames it in the free area.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIRect.h"
#include "view/ViewFit.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <optional>

namespace engine {
class Camera;
}

namespace mt {

class ModelController;
class PartTheModel;
class ViewArea;

// The rig carries the camera; the camera's own local position holds only the sideways shift of
// zooming about a point, so the rig's moves and the zoom never undo each other.
class CameraFollow : public engine::Cloneable<CameraFollow> {
public:
    static constexpr float kMoveSeconds = 0.5f;
    // Framing is worked out at the field of view the view opens with; narrower fields zoom in
    // about the chosen part from there.
    static constexpr float kFrameFieldOfView = 60.0f;

    glm::vec3 OffSet{0.0f};    // the rig's target is (OffSet.x, height + OffSet.y, OffSet.z)
    glm::vec3 Vec3Reset{0.0f}; // the rig's rest position
    engine::Handle<engine::Camera> Camera;
    engine::Handle<mt::ViewArea> ViewArea; // where the model may be drawn; the whole screen without it

    // Glides the carried camera's own transform to the followed height y (0.5 s, world space).
    void MoveCameraFollowPart(float y);
    // Puts the rig at its rest position at once, then tweens its local position there (0.5 s).
    // Ends any framing and zoom shift.
    void ResetDefault();

    // Where the rig goes to follow the height y.
    glm::vec3 FollowTarget(float y) const { return {OffSet.x, OffSet.y + y, OffSet.z}; }

    // Glides (0.5 s) to show the part at its rest place, centred in the free area and as big as
    // the model's width and the part's height allow; a flat part is seen from a little above.
    // The returned move completes when the rig arrives (at once when there is nothing to show);
    // framing again before then completes it early.
    engine::TweenHandle FramePart(const ModelController& model, const PartTheModel& part);
    // Glides (0.5 s) to show the whole model, standing in its opening pose, in the free area of
    // the finished view.
    engine::TweenHandle FrameModel(const ModelController& model, glm::vec3 openingEulerAngles);
    // The next change of the field of view keeps the point seen at this screen pixel where it
    // is (pinch zoom); without it, changes keep the framed part's centre in place.
    void ZoomAbout(glm::vec2 screenPixel);
    // Drops the zoom shift: the framed part's centre goes back to the free area's centre.
    void RecentreZoom();
    // For the next seconds the field of view changes with the camera left where it is: a view
    // planned for a given camera place and field (the find hint's) must not be shifted under it.
    void ZoomInPlaceFor(float seconds);

    // The world point being framed (a part's centre or the model's), if any.
    std::optional<glm::vec3> Focus() const;
    // The free area now, in screen pixels from the bottom left.
    engine::UIRect FreeArea() const;
    // While held, the free area stays what it is now, whatever controls hide or show: a replay
    // hides the finished view's controls and must be framed as the finished view is.
    void HoldFreeArea(bool hold);

    void Start() override;
    void LateUpdate() override;

private:
    struct Framing {
        glm::vec3 focus;
        ViewFit::Box fit;
        float pitch;
        bool finished;
    };
    engine::TweenHandle Retarget();
    engine::TweenHandle Arrived();
    void FollowZoom();
    float FocusDepth() const;

    std::optional<Framing> framing_;
    std::optional<glm::vec2> zoomPixel_;
    engine::UIRect lastArea_{};
    glm::vec2 lastScreen_{0.0f};
    float lastFieldOfView_ = kFrameFieldOfView;
    double zoomInPlaceUntil_ = -1.0;
    std::optional<engine::UIRect> heldArea_;
};

} // namespace mt
