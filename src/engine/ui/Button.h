// A button control: whether it takes presses, its press tint, and the click handlers it runs.
#pragma once

#include "engine/input/IPointerHandler.h"
#include "engine/scene/Component.h"

#include <glm/vec4.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Handlers are code wired when a screen wakes, so a copy made from a template starts without
// any: its own screen adds them. A pointer press darkens the button's graphic while it is held
// (the tint multiplies the graphic's colour) and a click runs the handlers; a button that is not
// interactable is drawn faded and still swallows presses, so nothing behind it gets them.
class Button : public Component, public IPointerHandler {
public:
    bool interactable = true;
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    void AddListener(std::function<void()> handler) { onClick_.push_back(std::move(handler)); }
    void RemoveAllListeners() { onClick_.clear(); }
    // A click: the handlers run in the order they were added, only while the button is active,
    // enabled and interactable. Returns whether it reacted.
    bool Click();
    // Presses the button on the first active object of that name, as a script does; false when
    // there is no such button or it does not react.
    static bool Press(const std::string& objectName);

    bool IsPressed() const { return pressed_; }
    // What the button's graphic is multiplied by now.
    glm::vec4 Tint() const;

    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override { pressed_ = false; }
    void OnPointerClick(const PointerEventData&) override { Click(); }
    void OnDisable() override { pressed_ = false; }

    std::unique_ptr<Component> Clone() const override;

private:
    std::vector<std::function<void()>> onClick_;
    bool pressed_ = false;
};

} // namespace engine
