// Helpers of the input tests: a frame stepper over a fresh world, log capture, a pointer-event probe.
#pragma once

#include "engine/core/Log.h"
#include "engine/input/IPointerHandler.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "support/LogCapture.h"

#include <spdlog/sinks/ostream_sink.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace input_test {

constexpr double kFrame = 1.0 / 60.0;

// A fresh world at 60 frames a second, its input system, and the 720x1280 window of the game.
class InputFixture : public ::testing::Test {
protected:
    InputFixture() { input.SetScreenSize(720, 1280); }
    void Frame() { world.Step(kFrame); }
    engine::World world;
    engine::InputSystem& input = world.GetSystem<engine::InputSystem>();
};

using mttest::LogCapture;

// Writes every pointer event it receives as "<name>.<event>" into a shared log.
class PointerProbe : public engine::Component, public engine::IPointerHandler {
public:
    PointerProbe(std::vector<std::string>& log, std::string name) : log_(&log), name_(std::move(name)) {}

    void OnPointerDown(const engine::PointerEventData& e) override { Record("Down", e); }
    void OnPointerUp(const engine::PointerEventData& e) override { Record("Up", e); }
    void OnPointerClick(const engine::PointerEventData& e) override { Record("Click", e); }
    void OnBeginDrag(const engine::PointerEventData& e) override { Record("BeginDrag", e); }
    void OnDrag(const engine::PointerEventData& e) override { Record("Drag", e); }
    void OnEndDrag(const engine::PointerEventData& e) override { Record("EndDrag", e); }

    std::vector<engine::PointerEventData> events;

private:
    void Record(const char* what, const engine::PointerEventData& e) {
        log_->push_back(name_ + "." + what);
        events.push_back(e);
    }
    std::vector<std::string>* log_;
    std::string name_;
};

} // namespace input_test
