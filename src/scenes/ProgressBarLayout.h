// The look of a progress bar: a pale track, four quarter segments that fill in turn, and the percentage beside them.
#pragma once

#include "engine/ui/UiKit.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace mt {

class ProcessController;

class ProgressBarLayout {
public:
    // The bar's object is named "ProcessController"; built as template objects when asTemplate.
    // place.size is the whole bar's size (track and label); fontSize sizes the label.
    static ProcessController* Build(engine::GameObject& parent, const engine::UiPlace& place, int fontSize,
                                    bool asTemplate);
    // An element with a rect transform, a template object or a scene object.
    static engine::GameObject* Node(engine::Transform* parent, const std::string& name, const engine::UiPlace& place,
                                    bool asTemplate);
};

} // namespace mt
